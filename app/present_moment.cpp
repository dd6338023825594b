#include "app/present_moment.h"

#include <string>

namespace orvan {

ClockReading ReadingAtOffset(std::chrono::system_clock::time_point utc, int offsetMinutes) {
    using namespace std::chrono;
    const auto local = floor<minutes>(utc) + minutes(offsetMinutes);
    const auto day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss<minutes> time{local - day};
    ClockReading out;
    out.local.year = static_cast<int>(date.year());
    out.local.month = static_cast<int>(static_cast<unsigned>(date.month()));
    out.local.day = static_cast<int>(static_cast<unsigned>(date.day()));
    out.local.hour = static_cast<int>(time.hours().count());
    out.local.minute = static_cast<int>(time.minutes().count());
    out.offsetMinutes = offsetMinutes;
    return out;
}

Outcome<ClockReading> PresentMoment::InZone(std::string_view zone) {
    if (!zones_) zones_.emplace();
    std::string error;
    const int id = zones_->Zone(zone, &error);
    if (id < 0) return Refusal{"zone", std::string(zone), "an IANA time zone such as Asia/Bangkok", error};
    const auto utc = Now();
    const Seconds at = std::chrono::duration_cast<std::chrono::seconds>(utc.time_since_epoch()).count();
    const std::vector<ZoneClock::Span> spans = zones_->Search(id, at, at + 1);
    const int offsetSeconds = spans.empty() ? 0 : spans.front().offset;
    return ReadingAtOffset(utc, offsetSeconds / 60);
}

}  // namespace orvan
