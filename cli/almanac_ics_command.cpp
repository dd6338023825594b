// orvan-cli almanac --ics: an iCalendar file of Tết, the lunar holidays and the paid public
// holidays over a range of years, with the anniversaries of a people book when one is given.

#include <array>
#include <memory>
#include <ostream>
#include <vector>

#include "cli/anniversary_feed.h"
#include "cli/commands.h"
#include "cli/options.h"

namespace orvan::cli {

namespace {

constexpr std::string_view kCommand = "orvan-cli almanac";

constexpr std::string_view kAbout =
    "Usage: orvan-cli almanac --ics --from YEAR [--to YEAR] [--db FILE] [OPTIONS] > lunar.ics\n\n"
    "Writes an iCalendar file (RFC 5545) of the solar years given: Tết and the days kept by\n"
    "the lunar calendar (Rằm tháng Giêng, Hàn Thực, Giỗ Tổ Hùng Vương, Phật Đản, Đoan Ngọ, Vu\n"
    "Lan, Trung Thu, Ông Công Ông Táo, Trừ Tịch), each in the ordinary month on the UTC+7\n"
    "calendar, and the paid public holidays of the Labour Code 2019, Article 112 (the days off\n"
    "around Tết and beside 2 September are fixed each year and are not in the file). Every\n"
    "event is a whole day, with no time zone.\n"
    "\n"
    "With --db FILE the giỗ and lunar birthdays of that people book are added, as 'orvan-cli\n"
    "people anniversaries' gives them; without it the file holds no one's dates, so it can be\n"
    "shared. UIDs keep the holiday's key or the person's id, the rite and the year: importing a\n"
    "newer file updates the events. DTSTAMP is now, or SOURCE_DATE_EPOCH when it is set.\n\n";

// Built by the command that uses them, not at every start of the program.
std::vector<OptionDef> Options() {
    std::vector<OptionDef> defs{{"ics", "", "write the iCalendar file (required)"},
                                {"db", "FILE", "add the anniversaries of this people book"}};
    defs.insert(defs.end(), FeedOptions().begin(), FeedOptions().end());
    return defs;
}

}  // namespace

int RunAlmanacIcs(std::span<const std::string_view> args, Streams io) {
    ParsedArgs parsed;
    static const std::vector<OptionDef> kOptions = Options();
    if (const std::optional<int> status = ParseCommandLine(args, kOptions, kCommand, kAbout, io, parsed))
        return *status;
    if (!parsed.Has("ics")) return UsageError(kCommand, "needs --ics (the only output of this build)", io);
    std::string error;
    const std::optional<store::AnniversaryRange> range = FeedRange(parsed, error);
    if (!range) return UsageError(kCommand, error, io);
    std::unique_ptr<store::PeopleBook> book;
    if (const auto db = parsed.Get("db")) {
        if (db->empty()) return UsageError(kCommand, "--db needs a file name", io);
        if (const store::BookStatus status = store::PeopleBook::Open(std::string(*db), book); !status.ok()) {
            io.err << kCommand << ": " << status.message << '\n';
            return 1;
        }
    }
    Outcome<store::AnniversaryReport> report = BuildFeed(parsed, *range, book.get(), true);
    if (!report) {
        io.err << kCommand << ": " << report.refusal().reason << '\n';
        return 2;
    }
    for (const std::string& warning : report->warnings) io.err << kCommand << ": " << warning << '\n';
    return WriteFeed(parsed, kCommand, store::AnniversariesIcs(*report, FeedStamp()), io);
}

}  // namespace orvan::cli
