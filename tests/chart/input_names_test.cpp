/*
 * Checks the path from typed text to the engine's own names. MatchStem, MatchBranch, MatchSex and
 * ParseClockTime each read one piece of text and return an empty optional when it does not fit;
 * HourOfClock maps a minute of the day to its two-hour branch. CheckChartInput applies such rules
 * to the whole input, rewriting the fields in place if all of them pass and otherwise reporting
 * the first bad one. It takes fields one at a time, so a stem and branch that do not pair are left
 * to CheckYearParity, which is compared with BuildChart at the end.
 */
#include "chart/input_names.h"

#include <gtest/gtest.h>

#include <string>

namespace orvan {
namespace {

// Vietnamese spellings from the glossary of the facts file, typed as people type them.
TEST(MatchStem, WithoutCaseAndMarks) {
    struct Case { const char* typed; std::optional<Stem> stem; };
    const Case kCases[] = {
        {"Giap", Stem::Giap},   {"giap", Stem::Giap},  {"GIAP", Stem::Giap},     {"Giáp", Stem::Giap},
        {"Gia'p", Stem::Giap},  {" giap ", Stem::Giap}, {"Ất", Stem::At},         {"at", Stem::At},
        {"Bi\u0301nh", Stem::Binh},                     {"Đinh", Stem::Dinh},     {"-Dinh", Stem::Dinh},
        {"Mậu", Stem::Mau},     {"Kỷ", Stem::Ky},      {"Canh", Stem::Canh},     {"Tân", Stem::Tan},
        {"NHÂM", Stem::Nham},   {"Quý", Stem::Qui},    {"quy", Stem::Qui},       {"Qui", Stem::Qui},
        {"", std::nullopt},     {"Gia", std::nullopt}, {"Giapp", std::nullopt},  {"Ti", std::nullopt},
        {"Kim", std::nullopt},  {"Giap1", std::nullopt},
    };
    for (const Case& c : kCases) EXPECT_EQ(MatchStem(c.typed), c.stem) << "'" << c.typed << "'";
}

// Tý (rat) and Tỵ (snake) fold alike; Tị folds like the engine's Ti. The mark decides, and
// the unmarked "ty" is the engine's Ty.
TEST(MatchBranch, ToneDecidesBetweenTiAndTy) {
    struct Case { const char* typed; std::optional<Branch> branch; };
    // An acute mark gives Ti and a dot below gives Ty, whichever vowel was typed; with no mark the
    // letter decides. Other tones, two different marks or the same mark twice fit neither branch
    // and are refused rather than guessed.
    const Case kCases[] = {
        {"Ti", Branch::Ti},         {"ti", Branch::Ti},          {"TI", Branch::Ti},
        {"Tý", Branch::Ti},         {"TÝ", Branch::Ti},          {"tý", Branch::Ti},
        {"Ty\u0301", Branch::Ti},   {"Ty'", Branch::Ti},         {"Tí", Branch::Ti},
        {"Ty", Branch::Ty},         {"ty", Branch::Ty},          {"TY", Branch::Ty},
        {"Tỵ", Branch::Ty},         {"TỴ", Branch::Ty},          {"Tị", Branch::Ty},
        {"TỊ", Branch::Ty},         {"Ty\u0323", Branch::Ty},    {"Ti\u0323", Branch::Ty},
        {"Ty.", Branch::Ty},        {" Ty ", Branch::Ty},
        {"Tỳ", std::nullopt},       {"Tỷ", std::nullopt},        {"Tý.", std::nullopt},
        {"Ty''", std::nullopt},     {"Tĩ", std::nullopt},
    };
    for (const Case& c : kCases) EXPECT_EQ(MatchBranch(c.typed), c.branch) << "'" << c.typed << "'";
}

TEST(MatchBranch, EveryBranchBySpelling) {
    struct Case { const char* typed; std::optional<Branch> branch; };
    // Ti and Ty are missing here because the test above covers them. "Thinh" shows that a longer
    // word beginning with a branch name is no match.
    const Case kCases[] = {
        {"Sửu", Branch::Suu},  {"suu", Branch::Suu},   {"Dần", Branch::Dan},  {"Mão", Branch::Mao},
        {"Thìn", Branch::Thin}, {"THIN", Branch::Thin}, {"Ngọ", Branch::Ngo},  {"Mùi", Branch::Mui},
        {"Thân", Branch::Than}, {"Dậu", Branch::Dau},   {"Tuất", Branch::Tuat}, {"Hợi", Branch::Hoi},
        {"hoi", Branch::Hoi},   {"Ho*.i", Branch::Hoi},
        {"", std::nullopt},     {"Thinh", std::nullopt}, {"Dan Mao", std::nullopt}, {"Giap", std::nullopt},
    };
    for (const Case& c : kCases) EXPECT_EQ(MatchBranch(c.typed), c.branch) << "'" << c.typed << "'";
}

TEST(MatchSex, NamAndNu) {
    struct Case { const char* typed; std::optional<Sex> sex; };
    // Just the two Vietnamese words count, with or without marks; a translation or a shortened
    // form is refused.
    const Case kCases[] = {
        {"Nam", Sex::Nam}, {"nam", Sex::Nam}, {"NAM", Sex::Nam}, {"Nu", Sex::Nu},
        {"nữ", Sex::Nu},   {"Nữ", Sex::Nu},   {"NỮ", Sex::Nu},   {"Nu*~", Sex::Nu},
        {"", std::nullopt}, {"x", std::nullopt}, {"male", std::nullopt}, {"Na", std::nullopt},
    };
    for (const Case& c : kCases) EXPECT_EQ(MatchSex(c.typed), c.sex) << "'" << c.typed << "'";
}

TEST(ParseClockTime, ColonOrH) {
    // The result is minutes since midnight: 19h45 is 19 * 60 + 45 = 1185. The hour has one or two
    // digits and the minutes exactly two. They may be left out after "h", so "7h" is 420, but not
    // after a colon.
    struct Case { const char* typed; std::optional<int> minute; };
    const Case kCases[] = {
        {"7:30", 450},   {"07:30", 450},  {" 7:30 ", 450}, {"19h45", 1185}, {"19H45", 1185},
        {"23:15", 1395}, {"0:10", 10},    {"00:00", 0},    {"23:59", 1439}, {"7h", 420},
        {"24:00", std::nullopt}, {"7:60", std::nullopt}, {"7:5", std::nullopt},  {"730", std::nullopt},
        {"7:30pm", std::nullopt}, {"", std::nullopt},    {":30", std::nullopt},  {"123:00", std::nullopt},
        {"h", std::nullopt},     {"7h5", std::nullopt},  {"7:", std::nullopt},   {"-1:00", std::nullopt},
        {"7:30:00", std::nullopt},
    };
    for (const Case& c : kCases) EXPECT_EQ(ParseClockTime(c.typed), c.minute) << "'" << c.typed << "'";
}

// The two-hour periods: Ti 23:00-0:59, Suu 1:00-2:59, ... Hoi 21:00-22:59.
TEST(HourOfClock, FirstAndLastMinuteOfEachPeriod) {
    // Both hours are inclusive. Ti starts at 23 and ends at 0, so firstHour can be greater than
    // lastHour and the pair cannot be used as a plain numeric range.
    struct Case { Branch branch; int firstHour; int lastHour; };
    constexpr Case kPeriods[] = {
        {Branch::Ti, 23, 0},    {Branch::Suu, 1, 2},   {Branch::Dan, 3, 4},    {Branch::Mao, 5, 6},
        {Branch::Thin, 7, 8},   {Branch::Ty, 9, 10},   {Branch::Ngo, 11, 12},  {Branch::Mui, 13, 14},
        {Branch::Than, 15, 16}, {Branch::Dau, 17, 18}, {Branch::Tuat, 19, 20}, {Branch::Hoi, 21, 22},
    };
    for (const Case& c : kPeriods) {
        SCOPED_TRACE(std::string(Name(c.branch)));
        // The edges of a period are where an off-by-one would show. For Ti they are minutes 1380
        // and 59, on either side of midnight.
        EXPECT_EQ(HourOfClock(c.firstHour * 60), c.branch);
        EXPECT_EQ(HourOfClock(c.lastHour * 60 + 59), c.branch);
    }
    EXPECT_EQ(HourOfClock(0), Branch::Ti);
}

// A field in each row typed so; accepted fields come back in the engine's spelling.
struct FieldCase {
    InputField field;
    const char* typed;
    const char* written;  // nullptr: refused
};
// Hour accepts three kinds of text. A clock time or a bare branch name becomes the window's item
// for that period, while a longer text that names a branch stays as typed, even when its times
// belong to another branch. Numbers lose a leading zero, so "05" is written back as "5".
const FieldCase kFieldCases[] = {
    {InputField::Sex, "nữ", "Nu"},
    {InputField::Sex, "NAM", "Nam"},
    {InputField::Sex, "", nullptr},
    {InputField::Sex, "male", nullptr},
    {InputField::LunarDay, "30", "30"},
    {InputField::LunarDay, "05", "5"},
    {InputField::LunarDay, " 7 ", "7"},
    {InputField::LunarDay, "31", nullptr},
    {InputField::LunarDay, "0", nullptr},
    {InputField::LunarDay, "", nullptr},
    {InputField::LunarDay, "1a", nullptr},
    {InputField::LunarDay, "-1", nullptr},
    {InputField::LunarMonth, "12", "12"},
    {InputField::LunarMonth, "13", nullptr},
    {InputField::LunarMonth, "0", nullptr},
    {InputField::LunarMonth, "ab", nullptr},
    {InputField::YearStem, "giap", "Giap"},
    {InputField::YearStem, "Quý", "Qui"},
    {InputField::YearStem, "Kim", nullptr},
    {InputField::YearBranch, "Tý", "Ti"},
    {InputField::YearBranch, "Tị", "Ty"},
    {InputField::YearBranch, "ty", "Ty"},
    {InputField::YearBranch, "Tỳ", nullptr},
    {InputField::YearBranch, "", nullptr},
    {InputField::Hour, "7:30", "07:00 - 08:59 (Thin)"},
    {InputField::Hour, "07:30", "07:00 - 08:59 (Thin)"},
    {InputField::Hour, "19h45", "19:00 - 20:59 (Tuat)"},
    {InputField::Hour, "23:15", "23:00 - 0:59 (Ti)"},
    {InputField::Hour, "0:10", "23:00 - 0:59 (Ti)"},
    {InputField::Hour, "11:30", "11:00 - 12:59 (Ngo)"},
    {InputField::Hour, "Ngọ", "11:00 - 12:59 (Ngo)"},
    {InputField::Hour, "dau", "17:00 - 18:59 (Dau)"},
    {InputField::Hour, "11:00 - 12:59 (Ti)", "11:00 - 12:59 (Ti)"},  // names a branch: as typed
    {InputField::Hour, "gio Hoi", "gio Hoi"},
    {InputField::Hour, "abc", nullptr},
    {InputField::Hour, "", nullptr},
    {InputField::Hour, "25:00", nullptr},
    {InputField::Hour, "7:30 pm", nullptr},
};

// MemberOf returns a pointer to member, so the table can name a field by its enum value and the
// test can both set and read it through this reference.
std::string& FieldOf(ChartInput& in, InputField field) { return in.*MemberOf(field); }

TEST(CheckChartInput, EachFieldAcceptedOrRefused) {
    for (const FieldCase& c : kFieldCases) {
        SCOPED_TRACE(std::string(FieldName(c.field)) + " '" + c.typed + "'");
        ChartInput in;
        in.yearBranch = "Suu";  // so that every stem of the table pairs: a yin branch,
        in.yearStem = "At";     // and a yin stem, neither written back
        // Comes after the stem and branch above, so a row for one of those fields replaces the
        // preset value.
        FieldOf(in, c.field) = c.typed;
        // A copy, since CheckChartInput works on the input in place and the refusal branch below
        // compares against the text from before the call.
        const std::string typed = FieldOf(in, c.field);
        const std::optional<InputProblem> problem = CheckChartInput(in);
        if (c.written != nullptr) {
            // The streamed part is evaluated only when the expectation fails, that is when there
            // is a problem to read the reason from.
            EXPECT_FALSE(problem) << problem->reason;
            EXPECT_EQ(FieldOf(in, c.field), c.written);
            continue;
        }
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->field, c.field);
        // The reason quotes the text as typed, not a folded form, and ends with the list of what
        // the field takes.
        EXPECT_EQ(problem->reason, std::string(FieldName(c.field)) + " \"" + c.typed + "\": not " +
                                       std::string(AcceptedValues(c.field)));
        EXPECT_EQ(FieldOf(in, c.field), typed) << "left as it was";
    }
}

TEST(CheckChartInput, FirstBadFieldInWindowOrderAndInputUnchanged) {
    ChartInput in;
    in.sex = "nữ";
    // Two fields are bad, and the month is set after the stem here, yet the month is reported: the
    // order of checking is fixed and does not depend on how the input was filled.
    in.yearStem = "xyz";
    in.lunarMonth = "13";
    const std::optional<InputProblem> problem = CheckChartInput(in);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->field, InputField::LunarMonth);
    // Sex is valid and would become "Nu" on success. Fields that passed before the bad one was met
    // must not be rewritten either.
    EXPECT_EQ(in.sex, "nữ") << "nothing written back on a refusal";
}

TEST(CheckChartInput, AcceptedValuesNameTheEngineNames) {
    EXPECT_EQ(AcceptedValues(InputField::YearStem), "one of Giap At Binh Dinh Mau Ky Canh Tan Nham Qui");
    // This list starts at Ti, the order of the year cycle, whereas palace positions (RingPos)
    // start at Dan.
    EXPECT_EQ(AcceptedValues(InputField::YearBranch), "one of Ti Suu Dan Mao Thin Ty Ngo Mui Than Dau Tuat Hoi");
}

// The reason is one line whatever was typed, and a long text is cut at a letter.
TEST(CheckChartInput, ReasonIsOneShortLine) {
    ChartInput in;
    // A line break and a control character are written as \x0A and \x7F in the reason, so the
    // message stays on one line.
    in.hour = "a\nb\x7f";
    EXPECT_TRUE(CheckChartInput(in)->reason.starts_with("hour \"a\\x0Ab\\x7F\": "));
    // The accented letter takes three bytes in UTF-8, so a cut after byte 40 or 41 would split the
    // first one. The expected text drops it whole and ends after the 39 plain letters.
    std::string longText(39, 'x');
    longText += "ệệệ";
    in.hour = longText;
    EXPECT_TRUE(CheckChartInput(in)->reason.starts_with("hour \"" + std::string(39, 'x') + "...\": "));
}

// Every item and name the window offers passes as it stands.
TEST(CheckChartInput, WindowItemsPassUnchanged) {
    for (int b = 0; b < kBranchCount; ++b) {
        ChartInput in;
        in.hour = kHourItems[static_cast<std::size_t>(b)];
        // Ten stems against twelve branches: the index wraps, and as both counts are even, stem
        // and branch keep the same parity. For b = 11 that is stem 1 (At) with branch 11 (Hoi),
        // both yin.
        in.yearStem = kStemNames[static_cast<std::size_t>(b % kStemCount)];
        in.yearBranch = kBranchNames[static_cast<std::size_t>(b)];
        // Covers days 19 to 30 and, in the next line, months 1 to 12, so the highest allowed value
        // of each is included.
        in.lunarDay = std::to_string(b + 19);
        in.lunarMonth = std::to_string(b + 1);
        in.sex = b % 2 ? "Nu" : "Nam";
        // Kept because the check may write to its argument; the comparisons below show that names
        // already in the engine's spelling are written back the same.
        const ChartInput before = in;
        EXPECT_FALSE(CheckChartInput(in)) << in.hour;
        EXPECT_EQ(in.hour, before.hour);
        EXPECT_EQ(in.yearStem, before.yearStem);
        EXPECT_EQ(in.yearBranch, before.yearBranch);
        EXPECT_EQ(in.lunarDay, before.lunarDay);
        EXPECT_EQ(in.sex, before.sex);
    }
}

// Typed stem and branch -> why the engine rejects the year, or nothing.
TEST(CheckYearParity, TypedPairsToTheirExplanation) {
    // A null reason means that no explanation is expected. For Ti and Ty the reason adds the
    // animal and the spelling of the other one, as the two are easily mixed up; the remaining
    // branches get the shorter form.
    struct Case { const char* stem; const char* branch; const char* reason; const char* accepted; };
    constexpr const char* kYang = "a yang branch: Ti, Dan, Thin, Ngo, Than, Tuat";
    constexpr const char* kYin = "a yin branch: Suu, Mao, Ty, Mui, Dau, Hoi";
    // clang-format off
    const Case kCases[] = {
        {"giap", "ty",   "year branch \"ty\" is Ty, the snake, a yin branch (the rat is Ti); Giap is a yang stem and "
                         "needs a yang branch: Ti, Dan, Thin, Ngo, Than, Tuat", kYang},
        {"Giáp", "Tỵ",   "year branch \"Tỵ\" is Ty, the snake, a yin branch (the rat is Ti); Giap is a yang stem and "
                         "needs a yang branch: Ti, Dan, Thin, Ngo, Than, Tuat", kYang},
        {"At",   "Tí",   "year branch \"Tí\" is Ti, the rat, a yang branch (the snake is Ty); At is a yin stem and "
                         "needs a yin branch: Suu, Mao, Ty, Mui, Dau, Hoi", kYin},
        {"Giap", "Suu",  "year branch \"Suu\" is Suu, a yin branch; Giap is a yang stem and needs a yang branch: Ti, "
                         "Dan, Thin, Ngo, Than, Tuat", kYang},
        {"qui",  "ngọ",  "year branch \"ngọ\" is Ngo, a yang branch; Qui is a yin stem and needs a yin branch: Suu, "
                         "Mao, Ty, Mui, Dau, Hoi", kYin},
        {"giap", "ti",   nullptr, nullptr},  // the rat: a yang pair
        {"giap", "Tý",   nullptr, nullptr},
        {"At",   "ty",   nullptr, nullptr},
        {"giap", "xyz",  nullptr, nullptr},  // no name: CheckChartInput's to refuse
        {"",     "Suu",  nullptr, nullptr},
    };
    // clang-format on
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.stem << " " << c.branch);
        ChartInput in;
        in.yearStem = c.stem;
        in.yearBranch = c.branch;
        // The typed names go in as they are, without a CheckChartInput call first, so
        // CheckYearParity has to recognise "giap" or an accented branch by itself.
        const std::optional<Refusal> r = CheckYearParity(in);
        if (c.reason == nullptr) {
            EXPECT_FALSE(r) << r->reason;
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_EQ(r->field, "yearBranch");
        // The value is the typed text, while the reason also gives the engine's name for it.
        EXPECT_EQ(r->value, c.branch);
        EXPECT_EQ(r->reason, c.reason);
        EXPECT_EQ(r->accepted, c.accepted);
    }
}

// Over all 120 pairs the explanation is there exactly when the engine rejects the year.
TEST(CheckYearParity, AgreesWithTheEngineOnEveryPair) {
    for (std::string_view stem : kStemNames) {
        for (std::string_view branch : kBranchNames) {
            ChartInput in;
            in.yearStem = stem;
            in.yearBranch = branch;
            ChartSheet sheet;
            // Two booleans are compared, so both a missing explanation and a needless one fail.
            // The other fields keep their defaults, which leaves the year pair as the one thing
            // that varies. Each stem fits the six branches of its own parity, making 60 accepted
            // pairs and 60 rejected ones.
            EXPECT_EQ(CheckYearParity(in).has_value(), BuildChart(in, sheet) == ChartResult::Rejected)
                << stem << " " << branch;
        }
    }
}

}  // namespace
}  // namespace orvan
