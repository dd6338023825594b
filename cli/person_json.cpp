#include "cli/person_json.h"

#include <chrono>
#include <cstdio>

#include "store/person_lines.h"

namespace orvan::cli {

std::string FormatTime(store::Millis millis) {
    using namespace std::chrono;
    const sys_time<milliseconds> t{milliseconds(millis)};
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> hms{floor<seconds>(t - day)};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return text;
}

void AppendPersonJson(std::string& out, const store::Person& p) {
    store::AppendPersonLine(out, p);
    out.pop_back();  // the closing brace
    out += ",\"created\":\"" + FormatTime(p.created) + "\",\"changed\":\"" + FormatTime(p.changed) + "\"";
    if (p.lastOpened) out += ",\"lastOpened\":\"" + FormatTime(*p.lastOpened) + "\"";
    out += '}';
}

}  // namespace orvan::cli
