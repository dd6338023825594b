// The window's kept last input on arbitrary settings-file bytes: whatever the file holds
// reads to inputs the chart command can check and cast, a picture name that stays in its
// folder, and a person whose window fields come back unchanged from the inputs.

#include <QDir>
#include <QFile>
#include <QSettings>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "app/person_input.h"
#include "app/picture_name.h"
#include "app/window_store.h"
#include "chart/input_names.h"
#include "fuzz/check.h"

namespace {

using orvan::store::Person;

void CheckKept(const Person& kept) {
    const orvan::PersonInput input = orvan::InputOf(kept);
    Person again;
    orvan::FillPerson(input, again);
    ORVAN_FUZZ_CHECK(again.name == kept.name && again.sex == kept.sex && again.hour == kept.hour);
    ORVAN_FUZZ_CHECK(again.lunarDay == kept.lunarDay && again.lunarMonth == kept.lunarMonth);
    ORVAN_FUZZ_CHECK(again.yearStem == kept.yearStem && again.yearBranch == kept.yearBranch);
    ORVAN_FUZZ_CHECK(again.time == kept.time && again.place == kept.place && again.leap == kept.leap);
    ORVAN_FUZZ_CHECK(again.date.empty() || again.date.size() == 10);
    if (kept.longitude && std::isfinite(*kept.longitude)) ORVAN_FUZZ_CHECK(again.longitude == kept.longitude);

    const QString picture = orvan::PictureFileName(input.chart, QStringLiteral("png"));
    ORVAN_FUZZ_CHECK(picture.endsWith(QStringLiteral(".png")) && !picture.startsWith(QLatin1Char('.')));
    ORVAN_FUZZ_CHECK(!picture.contains(QLatin1Char('/')));

    orvan::ChartInput chart = input.chart;
    if (!orvan::CheckChartInput(chart)) {
        orvan::ChartSheet sheet;
        orvan::BuildChart(chart, sheet);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A new name each time: QSettings caches a file by its name.
    static int count = 0;
    const QString file = QDir::temp().filePath(QStringLiteral("orvan_fuzz_window_%1_%2.conf").arg(::getpid()).arg(++count));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly)) return 0;
        out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    {
        QSettings settings(file, QSettings::IniFormat);
        if (const std::optional<orvan::LastInput> last = orvan::ReadLastInput(settings)) {
            CheckKept(last->typed);
            if (last->charted) CheckKept(*last->charted);
        }
    }
    QFile::remove(file);
    return 0;
}
