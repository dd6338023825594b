#include "cli/layers_view.h"

// The "layers" object: stable ASCII keys only, positions as RingPos 1..12 or null, so no
// program has to read a display text.

#include <charconv>

namespace orvan::cli {
namespace {

using namespace reading;

void AppendNumber(std::string& out, long long value) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

void AppendKey(std::string& out, std::string_view key) {
    out += '"';
    out += key;
    out += "\":";
}

void AppendPos(std::string& out, RingPos pos) {
    if (pos == kNoPos)
        out += "null";
    else
        AppendNumber(out, pos);
}

void AppendKeyOrNull(std::string& out, std::string_view key) {
    if (key.empty())
        out += "null";
    else
        AppendJsonString(out, key);
}

void AppendPillar(std::string& out, const std::optional<Pillar>& pillar) {
    if (!pillar) {
        out += "null";
        return;
    }
    out += '"';
    out += Name(pillar->stem);
    out += ' ';
    out += Name(pillar->branch);
    out += '"';
}

void AppendTwoDigits(std::string& out, int value) {
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

void AppendPalaceStems(std::string& out, const Layers& layers) {
    AppendKey(out, "palaceStems");
    if (!layers.palaceStems) {
        out += "null";
        return;
    }
    out += '[';
    for (std::size_t i = 0; i < layers.palaceStems->size(); ++i) {
        if (i > 0) out += ',';
        AppendJsonString(out, Name((*layers.palaceStems)[i]));
    }
    out += ']';
}

void AppendBrightness(std::string& out, const Layers& layers) {
    AppendKey(out, "brightnessTable");
    AppendJsonString(out, NameOf(layers.brightnessTable));
    out += ',';
    AppendKey(out, "brightness");
    out += '[';
    for (std::size_t p = 0; p < layers.brightness.size(); ++p) {
        if (p > 0) out += ',';
        out += '[';
        bool first = true;
        for (const RatedLine& rated : layers.brightness[p]) {
            if (!first) out += ',';
            first = false;
            out += R"({"key":")";
            out += rated.key;
            out += R"(","level":")";
            out += LevelLetter(rated.level);
            out += R"("})";
        }
        out += ']';
    }
    out += ']';
}

void AppendCentre(std::string& out, const CentreLayer& c) {
    AppendKey(out, "centre");
    out += '{';
    AppendKey(out, "solarDate");
    if (c.solarDate) {
        out += '"';
        AppendTwoDigits(out, c.solarDate->year / 100);  // years 1..9999, as four digits
        AppendTwoDigits(out, c.solarDate->year % 100);
        out += '-';
        AppendTwoDigits(out, c.solarDate->month);
        out += '-';
        AppendTwoDigits(out, c.solarDate->day);
        out += '"';
    } else {
        out += "null";
    }
    out += ',';
    AppendKey(out, "solarTime");
    if (c.clockTime) {
        out += '"';
        AppendTwoDigits(out, c.clockTime->hour);
        out += ':';
        AppendTwoDigits(out, c.clockTime->minute);
        out += '"';
    } else {
        out += "null";
    }
    out += ',';
    AppendKey(out, "lunarDay");
    AppendPos(out, c.lunarDay);
    out += ',';
    AppendKey(out, "lunarMonth");
    AppendPos(out, c.lunarMonth);
    out += ',';
    AppendKey(out, "leapMonth");
    out += c.leapMonth ? "true" : "false";
    const std::pair<std::string_view, const std::optional<Pillar>*> pillars[] = {
        {"yearPillar", &c.year}, {"monthPillar", &c.month}, {"dayPillar", &c.day}, {"hourPillar", &c.hour}};
    for (const auto& [key, pillar] : pillars) {
        out += ',';
        AppendKey(out, key);
        AppendPillar(out, *pillar);
    }
    out += ',';
    AppendKey(out, "napAm");
    AppendKeyOrNull(out, c.napAm != nullptr ? c.napAm->key : std::string_view{});
    const std::pair<std::string_view, const KeyedText*> facts[] = {
        {"lifeLord", &c.lifeLord},
        {"bodyLord", &c.bodyLord},
        {"destinyBureau", &c.destinyBureau},
        {"yinYangHarmony", &c.yinYangHarmony}};
    for (const auto& [key, fact] : facts) {
        out += ',';
        AppendKey(out, key);
        AppendKeyOrNull(out, fact->key);
    }
    out += '}';
}

}  // namespace

void AppendViewingYearJson(std::string& out, const ViewingYearLayer& v) {
    out += '{';
    AppendKey(out, "year");
    AppendNumber(out, v.year);
    out += ',';
    AppendKey(out, "stem");
    AppendJsonString(out, Name(v.pillar.stem));
    out += ',';
    AppendKey(out, "branch");
    AppendJsonString(out, Name(v.pillar.branch));
    out += ',';
    AppendKey(out, "age");
    if (v.age)
        AppendNumber(out, *v.age);
    else
        out += "null";
    out += ',';
    AppendKey(out, "decadePalace");
    AppendPos(out, v.decadePos);
    out += ',';
    AppendKey(out, "smallLimitPalace");
    AppendPos(out, v.smallLimitPos);
    out += ',';
    AppendKey(out, "stars");
    out += '[';
    for (std::size_t i = 0; i < v.stars.size(); ++i) {
        if (i > 0) out += ',';
        out += R"({"key":")";
        out += v.stars[i].key;
        out += R"(","palace":)";
        AppendPos(out, v.stars[i].pos);
        out += '}';
    }
    out += "],";
    AppendKey(out, "transformations");
    out += '[';
    for (std::size_t i = 0; i < v.marks.size(); ++i) {
        if (i > 0) out += ',';
        out += R"({"key":")";
        out += v.marks[i].key;
        out += R"(","star":")";
        out += v.marks[i].starKey;
        out += R"(","palace":)";
        AppendPos(out, v.marks[i].pos);
        out += '}';
    }
    out += "]}";
}

void AppendLayersJson(std::string& out, const Layers* layers) {
    out += ',';
    AppendKey(out, "layers");
    if (layers == nullptr) {
        out += "null";
        return;
    }
    out += '{';
    AppendPalaceStems(out, *layers);
    out += ',';
    AppendBrightness(out, *layers);
    out += ',';
    AppendCentre(out, layers->centre);
    out += ',';
    AppendKey(out, "viewingYear");
    AppendViewingYearJson(out, layers->viewingYear);
    out += '}';
}

void AppendChartJsonWithLayers(std::string& out, ChartResult result, const ChartSheet& sheet,
                               const Layers* layers, TextConverter convert) {
    AppendChartJson(out, result, sheet, convert);
    out.pop_back();  // the chart object's closing brace
    AppendLayersJson(out, result == ChartResult::Accepted ? layers : nullptr);
    out += '}';
}

}  // namespace orvan::cli
