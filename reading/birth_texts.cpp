// The phrase book of a birth moment's sentences, and the matcher that fills its slots.

#include "reading/birth_texts.h"

#include <array>
#include <optional>
#include <vector>

#include "chart/vocabulary.h"
#include "reading/spelling.h"

namespace orvan::reading {
namespace {

// Every sentence the birth code writes: the resolver's refusals, the refusals of a typed
// request (flags or keys), the time-zone database's, the explanation steps, the warnings.
// clang-format off
constexpr std::array<BirthTextRow, 50> kBirthTexts{{
    // English                                    Vietnamese
    // refusals of the moment
    {"{iso} is not a date",                       "ngày {iso} không có thật"},
    {"the time must lie within 00:00..23:59",     "giờ phải nằm trong khoảng 00:00..23:59"},
    {"unknown place \"{text}\"; closest: {text}; --longitude, --latitude and --zone give any other place",
                                                  "không tìm thấy nơi sinh \"{text}\"; tên gần nhất: {text}; nơi khác thì "
                                                  "nhập kinh độ, vĩ độ và múi giờ (--longitude, --latitude, --zone)"},
    {"unknown place \"{text}\"; closest: {text}; longitude, latitude and zone give any other place",
                                                  "không tìm thấy nơi sinh \"{text}\"; tên gần nhất: {text}; nơi khác thì "
                                                  "nhập kinh độ, vĩ độ và múi giờ"},
    {"unknown place \"{text}\"; --longitude, --latitude and --zone give any other place",
                                                  "không tìm thấy nơi sinh \"{text}\"; nơi khác thì nhập kinh độ, vĩ độ "
                                                  "và múi giờ (--longitude, --latitude, --zone)"},
    {"unknown place \"{text}\"; longitude, latitude and zone give any other place",
                                                  "không tìm thấy nơi sinh \"{text}\"; nơi khác thì nhập kinh độ, vĩ độ "
                                                  "và múi giờ"},
    {"unknown place \"{text}\"",                  "không tìm thấy nơi sinh \"{text}\""},
    {"no place: give a place name, or longitude, latitude and zone",
                                                  "chưa có nơi sinh: hãy nhập tên nơi sinh, hoặc kinh độ, vĩ độ và múi giờ"},
    {"longitude and latitude go together",        "kinh độ và vĩ độ phải nhập cả hai"},
    {"latitude must lie within -90..90 and longitude within -180..180",
                                                  "vĩ độ phải nằm trong khoảng -90..90 và kinh độ trong khoảng -180..180"},
    {"coordinates without a place need a time zone",
                                                  "tọa độ không kèm nơi sinh thì cần có múi giờ"},
    {"\"{text}\" joins land north and south of the 17th parallel, whose clocks and calendars differed "
     "before {date}: name the old province",
                                                  "\"{text}\" gồm đất ở cả hai phía vĩ tuyến 17, nơi đồng hồ và lịch còn "
                                                  "khác nhau trước ngày {date}: hãy nhập tên tỉnh cũ"},
    {"{time} on {date} never happened in {place}: the clocks jumped from {utc} to {utc}",
                                                  "giờ {time} ngày {date} không có ở {place}: đồng hồ nhảy từ {utc} lên {utc}"},
    {"the date lies outside the calendar tables", "ngày này nằm ngoài bảng lịch"},
    {"unknown time zone '{text}'",                "không biết múi giờ '{text}'"},
    {"time-zone database: {text}: no such folder (is tzdata installed?)",
                                                  "cơ sở dữ liệu múi giờ: {text}: không có thư mục này (đã cài tzdata chưa?)"},
    {"time-zone database: {text}",                "cơ sở dữ liệu múi giờ: {text}"},
    // refusals of the typed texts
    {"{field} is needed ({text})",                "cần nhập {field} ({text})"},
    {"--now replaces --date and --time",          "--now thay cho --date và --time"},
    {"{field} must be YYYY-MM-DD, got '{text}'",  "{field} phải có dạng YYYY-MM-DD, không phải '{text}'"},
    {"{field} must be a clock time 00:00 to 23:59 (7:30, 07:30, 19h45, 7h), got '{text}'",
                                                  "{field} phải là giờ từ 00:00 đến 23:59 (7:30, 07:30, 19h45, 7h), không "
                                                  "phải '{text}'"},
    {"{field} must be degrees east, got '{text}'",
                                                  "{field} phải là số độ về phía đông, không phải '{text}'"},
    {"{field} must be degrees north, got '{text}'",
                                                  "{field} phải là số độ về phía bắc, không phải '{text}'"},
    {"{field} must be like +08:00, got '{text}'", "{field} phải có dạng như +08:00, không phải '{text}'"},
    {"{field} must be standard, clock or solar, got '{text}'",
                                                  "{field} phải là standard, clock hoặc solar, không phải '{text}'"},
    {"{field} must be next-day or same-day, got '{text}'",
                                                  "{field} phải là next-day hoặc same-day, không phải '{text}'"},
    {"{field} must be printed, vn or cn, got '{text}'",
                                                  "{field} phải là printed, vn hoặc cn, không phải '{text}'"},
    {"{field} must be same or split, got '{text}'",
                                                  "{field} phải là same hoặc split, không phải '{text}'"},
    // the clocks
    {"clocks in {place} on {date}: {utc} (as given)",
                                                  "đồng hồ ở {place} ngày {date}: {utc} (như đã nhập)"},
    {"clocks in {place} on {date}: {utc} (daylight saving) (the first of two: the clocks went back)",
                                                  "đồng hồ ở {place} ngày {date}: {utc} (giờ mùa hè) (lần thứ nhất trong "
                                                  "hai lần: đồng hồ lùi lại)"},
    {"clocks in {place} on {date}: {utc} (daylight saving)",
                                                  "đồng hồ ở {place} ngày {date}: {utc} (giờ mùa hè)"},
    {"clocks in {place} on {date}: {utc} (the first of two: the clocks went back)",
                                                  "đồng hồ ở {place} ngày {date}: {utc} (lần thứ nhất trong hai lần: đồng "
                                                  "hồ lùi lại)"},
    {"clocks in {place} on {date}: {utc}",        "đồng hồ ở {place} ngày {date}: {utc}"},
    // the hour and the day
    {"{basis} time {time}: the {branch} hour",    "giờ {basis} {time}: giờ {branch}"},
    {"{basis} time {time} on {date}: the {branch} hour",
                                                  "giờ {basis} {time} ngày {date}: giờ {branch}"},
    {"23:00-23:59 counts as the next day: {date}", "23:00-23:59 tính sang ngày hôm sau: {date}"},
    {"23:00-23:59 stays on its day: {date}",      "23:00-23:59 vẫn thuộc ngày đó: {date}"},
    // the calendar
    {"calendar chosen (vn): {utc}",               "lịch theo lựa chọn: {utc}"},
    {"calendar chosen (cn): {utc}",               "lịch theo lựa chọn: {utc}"},
    {"calendar as printed before 1968: {utc}",    "lịch in trước năm 1968: {utc}"},
    {"calendar as printed in the South: {utc}",   "lịch in ở miền Nam: {utc}"},
    {"calendar as printed in the North: {utc}",   "lịch in ở miền Bắc: {utc}"},
    {"calendar as printed in Vietnam: {utc}",     "lịch in ở Việt Nam: {utc}"},
    // the lunar date
    {"lunar date: day {n} of month {n}, year {stem} {branch}",
                                                  "âm lịch: ngày {n} tháng {n} năm {stem} {branch}"},
    {"lunar date: day {n} of the leap month {n}, year {stem} {branch}",
                                                  "âm lịch: ngày {n} tháng {n} nhuận năm {stem} {branch}"},
    {"lunar date: day {n} of the leap month {n}; day 16 or later of a leap month counts as the next month: "
     "month {n}, year {stem} {branch}",
                                                  "âm lịch: ngày {n} tháng {n} nhuận; từ ngày 16 của tháng nhuận tính "
                                                  "sang tháng sau: tháng {n}, năm {stem} {branch}"},
    // warnings
    {"{time} happened twice that night in {place} (the clocks went back); the first was taken",
                                                  "giờ {time} có hai lần trong đêm đó ở {place} (đồng hồ lùi lại); đã lấy "
                                                  "lần thứ nhất"},
    {"the time-zone database does not know the North's clocks before 1955; give the clocks' offset if "
     "they ran otherwise",
                                                  "cơ sở dữ liệu múi giờ không biết giờ đồng hồ miền Bắc trước năm 1955; "
                                                  "nếu đồng hồ khi đó chạy khác, hãy nhập độ lệch UTC của đồng hồ"},
    {"the time-zone database gives no standard offsets ({text}); {utc} is a guess: the nearest offset without "
     "daylight saving",
                                                  "cơ sở dữ liệu múi giờ không cho giờ chuẩn ({text}); {utc} là ước đoán: "
                                                  "độ lệch gần nhất không có giờ mùa hè"},
    {"the clock ({time}, {branch}), standard ({time}, {branch}) and solar ({time}, {branch}) times fall in "
     "different hours; the {basis} time decides",
                                                  "giờ đồng hồ ({time}, {branch}), giờ chuẩn ({time}, {branch}) và giờ "
                                                  "mặt trời ({time}, {branch}) thuộc những giờ khác nhau; tính theo giờ "
                                                  "{basis}"},
}};

struct WordRow {
    std::string_view english;
    std::string_view vietnamese;
};
// The time that decides the hour, as the option words name it.
constexpr std::array<WordRow, 3> kBases{{
    {"standard", "chuẩn"}, {"clock", "đồng hồ"}, {"solar", "mặt trời"}}};
// The fields a typed request names, as keys and as flags.
constexpr std::array<WordRow, 18> kFields{{
    {"\"date\"",      "ngày sinh"},      {"--date",       "ngày sinh"},
    {"\"time\"",      "giờ sinh"},       {"--time",       "giờ sinh"},
    {"\"longitude\"", "kinh độ"},        {"--longitude",  "kinh độ"},
    {"\"latitude\"",  "vĩ độ"},          {"--latitude",   "vĩ độ"},
    {"\"utcOffset\"", "độ lệch UTC"},    {"--utc-offset", "độ lệch UTC"},
    {"\"hourBasis\"", "cách tính giờ"},  {"--hour-basis", "cách tính giờ"},
    {"\"lateTi\"",    "giờ Tý muộn"},    {"--late-ti",    "giờ Tý muộn"},
    {"\"calendar\"",  "lịch"},           {"--calendar",   "lịch"},
    {"\"leap\"",      "tháng nhuận"},    {"--leap",       "tháng nhuận"}}};
// clang-format on
constexpr std::array<std::string_view, 12> kMonthAbbrev{
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 11> kSlotKinds{
    "place", "text", "time", "utc", "n", "date", "iso", "stem", "branch", "basis", "field"};

// How many slots of `kind` the pattern has; kind "" counts them all.
constexpr std::size_t SlotCount(std::string_view pattern, std::string_view kind) {
    std::size_t count = 0;
    for (std::size_t open = pattern.find('{'); open != std::string_view::npos; open = pattern.find('{', open + 1)) {
        const std::size_t close = pattern.find('}', open);
        if (kind.empty() || pattern.substr(open + 1, close - open - 1) == kind) ++count;
    }
    return count;
}

// Both columns of a row carry the same slots, and only known ones; no row is left empty
// (an array longer than its rows would add one that matches the empty text).
constexpr bool SlotsAgree() {
    for (const BirthTextRow& row : kBirthTexts) {
        if (row.english.empty() || row.vietnamese.empty()) return false;
        std::size_t known = 0;
        for (const std::string_view kind : kSlotKinds) {
            if (SlotCount(row.english, kind) != SlotCount(row.vietnamese, kind)) return false;
            known += SlotCount(row.english, kind);
        }
        if (known != SlotCount(row.english, "") || known != SlotCount(row.vietnamese, "")) return false;
    }
    return true;
}
static_assert(SlotsAgree());

bool AllDigits(std::string_view text, std::size_t least, std::size_t most) {
    if (text.size() < least || text.size() > most) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// "0970" as "970", "02" as "2".
std::string_view Unpadded(std::string_view digits) {
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    return digits;
}

std::optional<std::string> Word(std::span<const WordRow> table, std::string_view english) {
    for (const WordRow& row : table)
        if (row.english == english) return std::string(row.vietnamese);
    return std::nullopt;
}

// "31 Dec 1959" as "31/12/1959".
std::optional<std::string> DayMonthYear(std::string_view text) {
    const std::size_t first = text.find(' ');
    const std::size_t second = first == std::string_view::npos ? first : text.find(' ', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const std::string_view day = text.substr(0, first);
    const std::string_view month = text.substr(first + 1, second - first - 1);
    const std::string_view year = text.substr(second + 1);
    if (!AllDigits(day, 1, 2) || !AllDigits(year, 1, 5)) return std::nullopt;
    for (std::size_t m = 0; m < kMonthAbbrev.size(); ++m)
        if (kMonthAbbrev[m] == month) return std::string(day) + "/" + std::to_string(m + 1) + "/" + std::string(year);
    return std::nullopt;
}

// "1970-02-30" as "30/2/1970".
std::optional<std::string> IsoDate(std::string_view text) {
    if (text.size() < 8 || text[text.size() - 3] != '-' || text[text.size() - 6] != '-') return std::nullopt;
    const std::string_view year = text.substr(0, text.size() - 6);
    const std::string_view month = text.substr(text.size() - 5, 2);
    const std::string_view day = text.substr(text.size() - 2);
    if (!AllDigits(year, 4, 4) || !AllDigits(month, 2, 2) || !AllDigits(day, 2, 2)) return std::nullopt;
    return std::string(Unpadded(day)) + "/" + std::string(Unpadded(month)) + "/" + std::string(Unpadded(year));
}

// "UTC+7", "UTC-3:30".
bool IsUtcOffset(std::string_view text) {
    if (!text.starts_with("UTC+") && !text.starts_with("UTC-")) return false;
    text.remove_prefix(4);
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return AllDigits(text, 1, 2);
    return AllDigits(text.substr(0, colon), 1, 2) && AllDigits(text.substr(colon + 1), 2, 2);
}

// The Vietnamese of one slot's text, or nothing when the text is not of the slot's kind.
std::optional<std::string> SlotText(std::string_view kind, std::string_view text) {
    if (kind == "place" || kind == "text") return std::string(text);
    if (kind == "time") {
        if (text.size() == 5 && text[2] == ':' && AllDigits(text.substr(0, 2), 2, 2) && AllDigits(text.substr(3), 2, 2))
            return std::string(text);
        return std::nullopt;
    }
    if (kind == "utc") return IsUtcOffset(text) ? std::optional<std::string>(text) : std::nullopt;
    if (kind == "n") return AllDigits(text, 1, 5) ? std::optional<std::string>(text) : std::nullopt;
    if (kind == "date") return DayMonthYear(text);
    if (kind == "iso") return IsoDate(text);
    if (kind == "stem") return FindStem(text) ? std::optional<std::string>(ToVietnamese(text)) : std::nullopt;
    if (kind == "branch") return FindBranch(text) ? std::optional<std::string>(ToVietnamese(text)) : std::nullopt;
    if (kind == "basis") return Word(kBases, text);
    if (kind == "field") return Word(kFields, text);
    return std::nullopt;
}

struct Slot {
    std::string_view kind;
    std::string text;  // already in Vietnamese
};

// `text` against the rest of an English pattern: literals exactly, each slot the shortest
// text of its kind that lets the rest match too.
bool Match(std::string_view pattern, std::string_view text, std::vector<Slot>& slots) {
    if (pattern.empty()) return text.empty();
    if (pattern.front() != '{') {
        const std::string_view literal = pattern.substr(0, pattern.find('{'));
        return text.starts_with(literal) && Match(pattern.substr(literal.size()), text.substr(literal.size()), slots);
    }
    const std::size_t close = pattern.find('}');
    const std::string_view kind = pattern.substr(1, close - 1);
    const std::string_view rest = pattern.substr(close + 1);
    const std::string_view next = rest.substr(0, rest.find('{'));  // the literal after the slot
    for (std::size_t end = 1; end <= text.size(); ++end) {
        if (rest.empty()) end = text.size();
        else if (!next.empty() && (end = text.find(next, end)) == std::string_view::npos) return false;
        std::optional<std::string> filled = SlotText(kind, text.substr(0, end));
        if (!filled) continue;
        slots.push_back({kind, std::move(*filled)});
        if (Match(rest, text.substr(end), slots)) return true;
        slots.pop_back();
    }
    return false;
}

// The Vietnamese pattern with the n-th slot of each kind filled by the n-th matched.
std::string Fill(std::string_view pattern, const std::vector<Slot>& slots) {
    std::string out;
    std::vector<std::string_view> used;
    while (!pattern.empty()) {
        const std::size_t open = pattern.find('{');
        out += pattern.substr(0, open);
        if (open == std::string_view::npos) break;
        const std::size_t close = pattern.find('}', open);
        const std::string_view kind = pattern.substr(open + 1, close - open - 1);
        std::size_t nth = 0;
        for (const std::string_view u : used) nth += u == kind ? 1 : 0;
        used.push_back(kind);
        for (const Slot& slot : slots) {
            if (slot.kind != kind) continue;
            if (nth-- == 0) {
                out += slot.text;
                break;
            }
        }
        pattern.remove_prefix(close + 1);
    }
    return out;
}

}  // namespace

std::span<const BirthTextRow> BirthTextRows() { return kBirthTexts; }

std::string BirthTextInVietnamese(std::string_view english) {
    std::vector<Slot> slots;
    for (const BirthTextRow& row : kBirthTexts) {
        slots.clear();
        if (Match(row.english, english, slots)) return Fill(row.vietnamese, slots);
    }
    return std::string(english);
}

}  // namespace orvan::reading
