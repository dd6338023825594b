#include "cast/timeline_json.h"

#include <charconv>

namespace orvan::cast {
namespace {

using namespace reading;

void Number(std::string& out, long long value) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void Pos(std::string& out, RingPos pos) {
    if (pos == kNoPos)
        out += "null";
    else
        Number(out, pos);
}

void Marks(std::string& out, const std::vector<StemMark>& marks) {
    out += '[';
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (i > 0) out += ',';
        out += R"({"key":")";
        out += kMarkKeys[static_cast<std::size_t>(marks[i].mark)];
        out += R"(","star":")";
        out += marks[i].starKey;
        out += R"(","palace":)";
        Pos(out, marks[i].pos);
        out += '}';
    }
    out += ']';
}

void Decade(std::string& out, const DecadeLayer& d) {
    out += R"({"number":)";
    Number(out, d.number);
    out += R"(,"palace":)";
    Pos(out, d.pos);
    out += R"(,"stem":)";
    if (d.stem) {
        out += '"';
        out += Name(*d.stem);
        out += '"';
    } else {
        out += "null";
    }
    out += R"(,"ages":[)";
    Number(out, d.fromAge);
    out += ',';
    Number(out, d.toAge);
    out += R"(],"transformations":)";
    Marks(out, d.transformations);
    out += '}';
}

void Year(std::string& out, const TimelineYear& y) {
    out += R"({"year":)";
    Number(out, y.year);
    out += R"(,"stem":")";
    out += Name(y.pillar.stem);
    out += R"(","branch":")";
    out += Name(y.pillar.branch);
    out += R"(","age":)";
    Number(out, y.age);
    out += R"(,"decadePalace":)";
    Pos(out, y.decadePos);
    out += R"(,"smallLimitPalace":)";
    Pos(out, y.smallLimitPos);
    out += R"(,"yearPalace":)";
    Pos(out, y.yearPos);
    out += R"(,"transformations":)";
    Marks(out, y.transformations);
    out += '}';
}

}  // namespace

void AppendTimelineJson(std::string& out, const Timeline& timeline) {
    out += R"({"decades":[)";
    for (std::size_t i = 0; i < timeline.decades.size(); ++i) {
        if (i > 0) out += ',';
        Decade(out, timeline.decades[i]);
    }
    out += R"(],"years":[)";
    for (std::size_t i = 0; i < timeline.years.size(); ++i) {
        if (i > 0) out += ',';
        Year(out, timeline.years[i]);
    }
    out += "]}";
}

}  // namespace orvan::cast
