// The last input is kept field by field under the keys of the people book's lines, so the
// entry reads like an exported person and takes new fields without a format change.
#include "app/window_store.h"

#include <QSettings>
#include <QStandardPaths>

#include "store/people_book.h"

namespace orvan {

namespace {

using store::Person;

constexpr const char* kTypedGroup = "typed";
constexpr const char* kChartedGroup = "charted";

QString Key(std::string_view key) { return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())); }

void WritePerson(QSettings& settings, const char* group, const Person& person) {
    settings.beginGroup(QLatin1String(group));
    settings.remove(QString());  // fields of an earlier entry that this one leaves empty
    settings.setValue(QStringLiteral("id"), static_cast<qlonglong>(person.id));
    for (const store::TextField& f : store::kTextFields) settings.setValue(Key(f.key), QString::fromStdString(person.*f.field));
    for (const store::NumberField& f : store::kNumberFields) {
        if (person.*f.field) settings.setValue(Key(f.key), *(person.*f.field));
    }
    settings.endGroup();
}

std::optional<Person> ReadPerson(QSettings& settings, const char* group) {
    settings.beginGroup(QLatin1String(group));
    std::optional<Person> person;
    if (settings.contains(QStringLiteral("id"))) {
        Person& p = person.emplace();
        p.id = settings.value(QStringLiteral("id")).toLongLong();
        for (const store::TextField& f : store::kTextFields) p.*f.field = settings.value(Key(f.key)).toString().toStdString();
        for (const store::NumberField& f : store::kNumberFields) {
            bool ok = false;
            const double value = settings.value(Key(f.key)).toDouble(&ok);
            if (ok) p.*f.field = value;
        }
    }
    settings.endGroup();
    return person;
}

}  // namespace

WindowStore DefaultWindowStore() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return {store::DefaultBookPath(), true, config.isEmpty() ? QString() : config + QStringLiteral("/orvan/window.conf")};
}

void WriteLastInput(QSettings& settings, const LastInput& last) {
    WritePerson(settings, kTypedGroup, last.typed);
    if (last.charted) WritePerson(settings, kChartedGroup, *last.charted);
    else settings.remove(QLatin1String(kChartedGroup));
    settings.sync();
}

std::optional<LastInput> ReadLastInput(QSettings& settings) {
    std::optional<Person> typed = ReadPerson(settings, kTypedGroup);
    if (!typed) return std::nullopt;
    return LastInput{std::move(*typed), ReadPerson(settings, kChartedGroup)};
}

}  // namespace orvan
