#include "reading/layer_texts.h"

// The layer texts as a drawing shows them.

namespace orvan::reading {
namespace {

// Captions of the centre lines, in VIQR.
constexpr std::string_view kSolarCaption = "Du*o*ng li.ch: ";
constexpr std::string_view kLunarCaption = "A^m li.ch: nga`y ";
constexpr std::string_view kMonthCaption = " tha'ng ";
constexpr std::string_view kLeapMark = " (nhua^.n)";
constexpr std::string_view kPillarsCaption = "Tu*' tru.: ";
constexpr std::string_view kNapAmCaption = "Na.p a^m: ";
constexpr std::string_view kLifeLordCaption = "Me^.nh chu?: ";
constexpr std::string_view kBodyLordCaption = "  Tha^n chu?: ";
constexpr std::string_view kViewingCaption = "Na(m xem: ";
constexpr std::string_view kAgeCaption = "  Tuo^?i: ";
constexpr std::string_view kDecadeMark = "-Da.i ha.n";
constexpr std::string_view kSmallLimitMark = "Tie^?u ha.n";
constexpr std::string_view kUnknown = "-";

class Shower {
public:
    explicit Shower(TextConverter convert) : convert_(convert) {}
    std::string operator()(std::string_view viqr) const {
        return convert_ != nullptr ? convert_(viqr) : std::string(viqr);
    }

private:
    TextConverter convert_;
};

std::string TwoDigits(int value) {
    return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

std::string PillarShown(const std::optional<Pillar>& pillar, const Shower& show) {
    if (!pillar) return std::string(kUnknown);
    return show(Name(pillar->stem)) + " " + show(Name(pillar->branch));
}

std::vector<std::string> CentreLines(const Layers& layers, const Shower& show) {
    const CentreLayer& c = layers.centre;
    std::vector<std::string> lines;
    if (c.solarDate) {
        std::string line = show(kSolarCaption) + std::to_string(c.solarDate->year) + "-" +
                           TwoDigits(c.solarDate->month) + "-" + TwoDigits(c.solarDate->day);
        if (c.clockTime) line += " " + TwoDigits(c.clockTime->hour) + ":" + TwoDigits(c.clockTime->minute);
        lines.push_back(std::move(line));
    }
    if (c.lunarDay != 0 && c.lunarMonth != 0)
        lines.push_back(show(kLunarCaption) + std::to_string(c.lunarDay) + show(kMonthCaption) +
                        std::to_string(c.lunarMonth) + (c.leapMonth ? show(kLeapMark) : ""));
    lines.push_back(show(kPillarsCaption) + PillarShown(c.year, show) + " / " + PillarShown(c.month, show) +
                    " / " + PillarShown(c.day, show) + " / " + PillarShown(c.hour, show));
    if (c.napAm != nullptr) lines.push_back(show(kNapAmCaption) + show(c.napAm->text));
    lines.push_back(show(kLifeLordCaption) + (c.lifeLord.Known() ? show(c.lifeLord.text) : std::string(kUnknown)) +
                    show(kBodyLordCaption) + (c.bodyLord.Known() ? show(c.bodyLord.text) : std::string(kUnknown)));
    if (c.destinyBureau.Known()) lines.push_back(show(c.destinyBureau.text));
    if (c.yinYangHarmony.Known()) lines.push_back(show(c.yinYangHarmony.text));
    const ViewingYearLayer& v = layers.viewingYear;
    std::string year = show(kViewingCaption) + std::to_string(v.year) + " " +
                       PillarShown(Pillar{v.pillar}, show);
    if (v.age) year += show(kAgeCaption) + std::to_string(*v.age);
    lines.push_back(std::move(year));
    return lines;
}

void AddMore(ChartExtras& extras, RingPos pos, std::string text, std::string_view kind) {
    if (pos < 1 || pos > kPalaceCount) return;
    extras.palaces[static_cast<std::size_t>(pos - 1)].moreLines.push_back({std::move(text), kind});
}

}  // namespace

ChartExtras LayerExtras(const Layers& layers, const ChartSheet& sheet, TextConverter convert) {
    const Shower show(convert);
    ChartExtras extras;
    for (std::size_t p = 0; p < kPalaceCount; ++p) {
        PalaceExtras& palace = extras.palaces[p];
        if (layers.palaceStems) palace.heading = show(Name((*layers.palaceStems)[p]));
        palace.lineSuffixes.resize(sheet.palaces[p].Size());
        for (const RatedLine& rated : layers.brightness[p])
            palace.lineSuffixes[rated.line] = " " + show("(" + std::string(LevelText(rated.level)) + ")");
    }
    const ViewingYearLayer& v = layers.viewingYear;
    for (const FlowingStar& star : v.stars) AddMore(extras, star.pos, show(star.text), "flowing");
    for (const YearMark& mark : v.marks) AddMore(extras, mark.pos, show(mark.text), "mark");
    const std::string year = " " + std::to_string(v.year) + "]";
    AddMore(extras, v.decadePos, "[" + show(kDecadeMark) + year, "mark");
    AddMore(extras, v.smallLimitPos, "[" + show(kSmallLimitMark) + year, "mark");
    extras.centreLines = CentreLines(layers, show);
    return extras;
}

}  // namespace orvan::reading
