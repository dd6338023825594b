// Matching of typed names and clock times, and the field-by-field check of a ChartInput.
// Names fold with FoldText; only where two names fold alike does the tone mark decide.

#include "chart/input_names.h"

#include <algorithm>
#include <span>
#include <type_traits>
#include <vector>

#include "chart/text_fold.h"

namespace orvan {

namespace {

// Each value's names: the engine's, its Vietnamese spelling (glossary) and another spelling
// in common use, "" where there is none.
struct NameRow { std::string_view engine, vietnamese, variant; };

// clang-format off
constexpr std::array<NameRow, kStemCount> kStemRows{{
    {"Giap", "Giáp",  ""},
    {"At",   "Ất",    ""},
    {"Binh", "Bính",  ""},
    {"Dinh", "Đinh",  ""},
    {"Mau",  "Mậu",   ""},
    {"Ky",   "Kỷ",    ""},
    {"Canh", "Canh",  ""},
    {"Tan",  "Tân",   ""},
    {"Nham", "Nhâm",  ""},
    {"Qui",  "Quý",   ""},
}};

constexpr std::array<NameRow, kBranchCount> kBranchRows{{
    {"Ti",   "Tý",    "Tí"},
    {"Suu",  "Sửu",   ""},
    {"Dan",  "Dần",   ""},
    {"Mao",  "Mão",   ""},
    {"Thin", "Thìn",  ""},
    {"Ty",   "Tỵ",    "Tị"},
    {"Ngo",  "Ngọ",   ""},
    {"Mui",  "Mùi",   ""},
    {"Than", "Thân",  ""},
    {"Dau",  "Dậu",   ""},
    {"Tuat", "Tuất",  ""},
    {"Hoi",  "Hợi",   ""},
}};

constexpr std::array<NameRow, 2> kSexRows{{
    {"Nam",  "Nam",   ""},
    {"Nu",   "Nữ",    ""},
}};
// clang-format on

constexpr bool SameEngineNames(std::span<const NameRow> rows, std::span<const std::string_view> names) {
    if (rows.size() != names.size()) return false;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].engine != names[i]) return false;
    return true;
}
static_assert(SameEngineNames(kStemRows, kStemNames) && SameEngineNames(kBranchRows, kBranchNames) &&
              SameEngineNames(kSexRows, kSexNames));

// The tone a written name carries, as composed letters of i and y (the only vowels of the
// names that fold alike), as combining marks, or as VIQR.
enum class Tone : std::uint8_t { None, Acute, Grave, Hook, Tilde, DotBelow, Mixed };
struct ToneMark { std::string_view bytes; Tone tone; };
// clang-format off
constexpr std::array<ToneMark, 30> kToneMarks{{
    {"í", Tone::Acute},    {"Í", Tone::Acute},    {"ý", Tone::Acute},    {"Ý", Tone::Acute},
    {"ì", Tone::Grave},    {"Ì", Tone::Grave},    {"ỳ", Tone::Grave},    {"Ỳ", Tone::Grave},
    {"ỉ", Tone::Hook},     {"Ỉ", Tone::Hook},     {"ỷ", Tone::Hook},     {"Ỷ", Tone::Hook},
    {"ĩ", Tone::Tilde},    {"Ĩ", Tone::Tilde},    {"ỹ", Tone::Tilde},    {"Ỹ", Tone::Tilde},
    {"ị", Tone::DotBelow}, {"Ị", Tone::DotBelow}, {"ỵ", Tone::DotBelow}, {"Ỵ", Tone::DotBelow},
    {"\u0301", Tone::Acute}, {"\u0300", Tone::Grave}, {"\u0309", Tone::Hook},
    {"\u0303", Tone::Tilde}, {"\u0323", Tone::DotBelow},
    {"'", Tone::Acute},    {"`", Tone::Grave},    {"?", Tone::Hook},     {"~", Tone::Tilde},
    {".", Tone::DotBelow},
}};
// clang-format on

// One mark gives its tone; none gives None; two or more are no single tone.
Tone ToneOf(std::string_view text) {
    Tone found = Tone::None;
    int count = 0;
    for (const ToneMark& mark : kToneMarks) {
        for (std::size_t at = text.find(mark.bytes); at != std::string_view::npos;
             at = text.find(mark.bytes, at + mark.bytes.size())) {
            found = mark.tone;
            ++count;
        }
    }
    return count > 1 ? Tone::Mixed : found;
}

struct Spelling { std::string folded; Tone tone; int value; };

std::vector<Spelling> SpellingsOf(std::span<const NameRow> rows) {
    std::vector<Spelling> all;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::string_view text : {rows[i].engine, rows[i].vietnamese, rows[i].variant}) {
            if (!text.empty()) all.push_back({FoldText(text, FoldSpaces::Drop), ToneOf(text), static_cast<int>(i)});
        }
    }
    return all;
}

// The value whose spellings fold like the typed text; when spellings of different values
// do, the one with the typed text's tone. -1 when no single value fits.
int MatchName(const std::vector<Spelling>& spellings, std::string_view typed) {
    const std::string key = FoldText(typed, FoldSpaces::Drop);
    if (key.empty()) return -1;
    int value = -1;
    bool ambiguous = false;
    for (const Spelling& s : spellings) {
        if (s.folded != key) continue;
        if (value >= 0 && value != s.value) ambiguous = true;
        value = s.value;
    }
    if (!ambiguous) return value;
    const Tone tone = ToneOf(typed);
    value = -1;
    for (const Spelling& s : spellings) {
        if (s.folded == key && s.tone == tone) value = s.value;
    }
    return value;
}

template <typename T>
std::optional<T> As(int value) {
    if (value < 0) return std::nullopt;
    return static_cast<T>(value);
}

// The two-hour period of each hour item, read from its text "HH:MM - H:MM (Name)".
struct Period { int first, last; };  // minutes of the day, both inside the period

constexpr int DigitsAt(std::string_view text, std::size_t& i) {
    int value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    return value;
}
constexpr int MinuteAt(std::string_view text, std::size_t& i) {
    const int hours = DigitsAt(text, i);
    ++i;  // ':'
    return hours * 60 + DigitsAt(text, i);
}
constexpr std::array<Period, kBranchCount> kPeriods = [] {
    std::array<Period, kBranchCount> periods{};
    for (std::size_t b = 0; b < periods.size(); ++b) {
        std::size_t i = 0;
        periods[b].first = MinuteAt(kHourItems[b], i);
        i += 3;  // " - "
        periods[b].last = MinuteAt(kHourItems[b], i);
    }
    return periods;
}();

constexpr int kMinutesPerDay = 24 * 60;
constexpr int MinutesFrom(int from, int to) { return ((to - from) % kMinutesPerDay + kMinutesPerDay) % kMinutesPerDay; }

// The periods follow each other round the whole day, each two hours long.
constexpr bool PeriodsTileTheDay() {
    for (std::size_t b = 0; b < kPeriods.size(); ++b) {
        const Period next = kPeriods[(b + 1) % kPeriods.size()];
        if (MinutesFrom(kPeriods[b].first, kPeriods[b].last) != 119) return false;
        if (MinutesFrom(kPeriods[b].last, next.first) != 1) return false;
    }
    return true;
}
static_assert(PeriodsTileTheDay());

std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A whole decimal number from low to high, leading zeros allowed.
std::optional<int> NumberIn(std::string_view typed, int low, int high) {
    std::string_view digits = TrimBlanks(typed);
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    if (!AllDigits(digits) || digits.size() > 2) return std::nullopt;
    std::size_t i = 0;
    const int value = DigitsAt(digits, i);
    if (value < low || value > high) return std::nullopt;
    return value;
}

// The typed text as a reason quotes it: on one line, and short.
std::string Quoted(std::string_view typed) {
    constexpr std::size_t kLongest = 40;
    std::string out = "\"";
    std::size_t end = std::min(typed.size(), kLongest);
    while (end < typed.size() && end > 0 && (static_cast<unsigned char>(typed[end]) & 0xC0) == 0x80) --end;
    for (const char c : typed.substr(0, end)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            constexpr std::string_view kHex = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    if (end < typed.size()) out += "...";
    out += '"';
    return out;
}

std::string JoinNames(std::span<const std::string_view> names) {
    std::string out = "one of";
    for (std::string_view name : names) {
        out += ' ';
        out += name;
    }
    return out;
}

// An hour that names no branch would chart as Ti with every hour star missing.
bool CheckHour(std::string& hour) {
    std::optional<Branch> branch;
    if (const std::optional<int> minute = ParseClockTime(hour)) {
        branch = HourOfClock(*minute);
    } else {
        branch = MatchBranch(hour);
    }
    if (branch) {
        hour = kHourItems[static_cast<std::size_t>(Value(*branch))];
        return true;
    }
    return BranchNamesIn(hour) != 0;
}

// Writes the engine's spelling of a matched value into `text`; false when nothing matched.
template <typename T>
bool WriteBack(std::string& text, const std::optional<T>& value) {
    if (!value) return false;
    if constexpr (std::is_same_v<T, int>) {
        text = std::to_string(*value);
    } else {
        text = Name(*value);
    }
    return true;
}

bool CheckField(ChartInput& in, InputField field) {
    switch (field) {
        case InputField::Sex: return WriteBack(in.sex, MatchSex(in.sex));
        case InputField::LunarDay: return WriteBack(in.lunarDay, NumberIn(in.lunarDay, 1, 30));
        case InputField::LunarMonth: return WriteBack(in.lunarMonth, NumberIn(in.lunarMonth, 1, 12));
        case InputField::YearStem: return WriteBack(in.yearStem, MatchStem(in.yearStem));
        case InputField::YearBranch: return WriteBack(in.yearBranch, MatchBranch(in.yearBranch));
        case InputField::Hour: return CheckHour(in.hour);
    }
    return false;
}

constexpr std::array<InputField, 6> kCheckOrder{InputField::Sex,      InputField::LunarDay,   InputField::LunarMonth,
                                                 InputField::YearStem, InputField::YearBranch, InputField::Hour};

}  // namespace

std::optional<Stem> MatchStem(std::string_view typed) {
    static const std::vector<Spelling> spellings = SpellingsOf(kStemRows);
    return As<Stem>(MatchName(spellings, typed));
}
std::optional<Branch> MatchBranch(std::string_view typed) {
    static const std::vector<Spelling> spellings = SpellingsOf(kBranchRows);
    return As<Branch>(MatchName(spellings, typed));
}
std::optional<Sex> MatchSex(std::string_view typed) {
    static const std::vector<Spelling> spellings = SpellingsOf(kSexRows);
    return As<Sex>(MatchName(spellings, typed));
}

std::optional<int> ParseClockTime(std::string_view typed) {
    const std::string_view text = TrimBlanks(typed);
    const std::size_t mark = text.find_first_of(":hH");
    if (mark == std::string_view::npos) return std::nullopt;
    const std::string_view hours = text.substr(0, mark);
    const std::string_view minutes = text.substr(mark + 1);
    const bool wholeHour = minutes.empty() && text[mark] != ':';
    if (!AllDigits(hours) || hours.size() > 2 || (!wholeHour && (!AllDigits(minutes) || minutes.size() != 2)))
        return std::nullopt;
    std::size_t i = 0;
    const int h = DigitsAt(hours, i);
    i = 0;
    const int m = wholeHour ? 0 : DigitsAt(minutes, i);
    if (h > 23 || m > 59) return std::nullopt;
    return h * 60 + m;
}

Branch HourOfClock(int minuteOfDay) {
    for (std::size_t b = 0; b < kPeriods.size(); ++b) {
        if (MinutesFrom(kPeriods[b].first, minuteOfDay) <= MinutesFrom(kPeriods[b].first, kPeriods[b].last))
            return static_cast<Branch>(b);
    }
    return Branch::Ti;  // not reached: the periods cover the day
}

std::string ChartInput::*MemberOf(InputField field) {
    switch (field) {
        case InputField::Sex: return &ChartInput::sex;
        case InputField::LunarDay: return &ChartInput::lunarDay;
        case InputField::LunarMonth: return &ChartInput::lunarMonth;
        case InputField::YearStem: return &ChartInput::yearStem;
        case InputField::YearBranch: return &ChartInput::yearBranch;
        case InputField::Hour: break;
    }
    return &ChartInput::hour;
}

std::string_view FieldName(InputField field) {
    switch (field) {
        case InputField::Sex: return "sex";
        case InputField::LunarDay: return "lunar day";
        case InputField::LunarMonth: return "lunar month";
        case InputField::YearStem: return "year stem";
        case InputField::YearBranch: return "year branch";
        case InputField::Hour: break;
    }
    return "hour";
}

std::string_view AcceptedValues(InputField field) {
    static const std::string stems = JoinNames(kStemNames);
    static const std::string branches = JoinNames(kBranchNames);
    switch (field) {
        case InputField::Sex: return "Nam or Nu";
        case InputField::LunarDay: return "a number from 1 to 30";
        case InputField::LunarMonth: return "a number from 1 to 12";
        case InputField::YearStem: return stems;
        case InputField::YearBranch: return branches;
        case InputField::Hour: break;
    }
    return "a clock time such as 7:30 or 19h45, or a text naming a branch (Ti ... Hoi)";
}

std::optional<InputProblem> CheckChartInput(ChartInput& input) {
    ChartInput checked = input;
    for (const InputField field : kCheckOrder) {
        if (CheckField(checked, field)) continue;
        std::string reason(FieldName(field));
        reason += ' ';
        reason += Quoted(input.*MemberOf(field));
        reason += ": not ";
        reason += AcceptedValues(field);
        return InputProblem{field, std::move(reason)};
    }
    input = std::move(checked);
    return std::nullopt;
}

std::optional<Refusal> CheckYearParity(const ChartInput& input) {
    const std::optional<Stem> stem = MatchStem(input.yearStem);
    const std::optional<Branch> branch = MatchBranch(input.yearBranch);
    if (!stem || !branch || IsYang(*stem) == IsYang(*branch)) return std::nullopt;

    const bool yang = IsYang(*stem);
    std::string accepted = yang ? "a yang branch:" : "a yin branch:";
    for (std::size_t b = yang ? 0 : 1; b < kBranchNames.size(); b += 2) {
        accepted += b < 2 ? " " : ", ";
        accepted += kBranchNames[b];
    }
    std::string reason = "year branch " + Quoted(input.yearBranch) + " is " + std::string(Name(*branch));
    // Ti and Ty fold to the same letters: say which animal was meant.
    if (*branch == Branch::Ty) reason += ", the snake";
    if (*branch == Branch::Ti) reason += ", the rat";
    reason += IsYang(*branch) ? ", a yang branch" : ", a yin branch";
    if (*branch == Branch::Ty) reason += " (the rat is Ti)";
    if (*branch == Branch::Ti) reason += " (the snake is Ty)";
    reason += "; " + std::string(Name(*stem)) + (yang ? " is a yang stem and needs " : " is a yin stem and needs ") +
              accepted;
    return Refusal{"yearBranch", input.yearBranch, std::move(accepted), std::move(reason)};
}

}  // namespace orvan
