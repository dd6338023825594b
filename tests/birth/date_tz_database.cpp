// Howard Hinnant's date/tz over the machine's zoneinfo: the second reader the tests hold
// the TZif reader to. Its reading of the system files stops at the last change a file
// lists (summer time in Paris would end after 2037), so the programs do not use it.

#include <date/tz.h>

#include <exception>
#include <vector>

#include "tests/birth/date_tz_database.h"

namespace orvan {
namespace {

Seconds Count(date::sys_seconds t) { return t.time_since_epoch().count(); }

class DateTz final : public ZoneDatabase {
public:
    int Find(const std::string& name, std::string& error) override {
        try {
            zones_.push_back(date::locate_zone(name));
        } catch (const std::exception& e) {
            const std::string what = e.what();
            // An unknown name, or no database at all.
            error = what.find("not found") != std::string::npos ? "unknown time zone '" + name + "'"
                                                                : "time-zone database: " + what;
            return -1;
        }
        return static_cast<int>(zones_.size() - 1);
    }

    ZonePeriod PeriodAt(int zone, Seconds utc) const override {
        const date::sys_info info =
            zones_.at(static_cast<std::size_t>(zone))->get_info(date::sys_seconds{std::chrono::seconds{utc}});
        ZonePeriod p;
        p.begin = Count(info.begin) <= kFarPast ? kTimeBegins : Count(info.begin);
        p.end = Count(info.end) >= kFarFuture ? kTimeEnds : Count(info.end);
        p.offset = static_cast<int>(info.offset.count());
        // From the system database save is only a flag (0 or 1 minute), never the amount.
        p.daylight = info.save != std::chrono::minutes{0};
        return p;
    }

private:
    std::vector<const date::time_zone*> zones_;
};

}  // namespace

std::unique_ptr<ZoneDatabase> DateTzDatabase() { return std::make_unique<DateTz>(); }

}  // namespace orvan
