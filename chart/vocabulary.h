#pragma once
// The chart's vocabulary: stems, branches, palace positions on the ring, the
// yin/yang label and its direction, and the text-to-number rule every step uses.

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orvan {

enum class Stem : std::uint8_t { Giap, At, Binh, Dinh, Mau, Ky, Canh, Tan, Nham, Qui };
enum class Branch : std::uint8_t { Ti, Suu, Dan, Mao, Thin, Ty, Ngo, Mui, Than, Dau, Tuat, Hoi };

inline constexpr int kStemCount = 10;
inline constexpr int kBranchCount = 12;

// The only stem and branch texts the engine recognises, in value order.
inline constexpr std::array<std::string_view, kStemCount> kStemNames{
    "Giap", "At", "Binh", "Dinh", "Mau", "Ky", "Canh", "Tan", "Nham", "Qui"};
inline constexpr std::array<std::string_view, kBranchCount> kBranchNames{
    "Ti", "Suu", "Dan", "Mao", "Thin", "Ty", "Ngo", "Mui", "Than", "Dau", "Tuat", "Hoi"};

constexpr int Value(Stem s) { return static_cast<int>(s); }
constexpr int Value(Branch b) { return static_cast<int>(b); }
constexpr bool IsYang(Stem s) { return Value(s) % 2 == 0; }
constexpr bool IsYang(Branch b) { return Value(b) % 2 == 0; }
constexpr std::string_view Name(Stem s) { return kStemNames[static_cast<std::size_t>(Value(s))]; }
constexpr std::string_view Name(Branch b) { return kBranchNames[static_cast<std::size_t>(Value(b))]; }

// Exact, case-sensitive lookups; any other text is no stem or no branch.
std::optional<Stem> FindStem(std::string_view text);
std::optional<Branch> FindBranch(std::string_view text);

// A set of branches, bit Value(b) for branch b.
using BranchSet = std::uint16_t;

// Calls f with each branch of the set, in branch order.
template <typename F>
constexpr void ForEachBranch(BranchSet set, F f) {
    for (; set != 0; set = static_cast<BranchSet>(set & (set - 1)))
        f(static_cast<Branch>(std::countr_zero(set)));
}

// The branches whose name the text contains (case-sensitive substring search).
BranchSet BranchNamesIn(std::string_view text);

// Palace position 1..12 clockwise from Dan (1 Dan ... 10 Hoi, 11 Ti, 12 Suu); 0 means none.
using RingPos = int;
inline constexpr RingPos kNoPos = 0;
inline constexpr int kPalaceCount = 12;

// Positions wrap into 1..12; positive steps run clockwise whatever the chart direction.
constexpr RingPos Move(RingPos from, int steps) {
    int zeroBased = (from - 1 + steps) % kPalaceCount;
    if (zeroBased < 0) zeroBased += kPalaceCount;
    return zeroBased + 1;
}
constexpr RingPos PosOf(Branch b) { return Move(1, Value(b) - 2); }
constexpr Branch BranchAt(RingPos pos) { return static_cast<Branch>((pos + 1) % kBranchCount); }

// The counting direction chosen by the yin/yang label: Forward for "Duong Nam" and "Am Nu".
enum class ChartDirection : std::uint8_t { Forward, Backward };
constexpr int Sign(ChartDirection d) { return d == ChartDirection::Forward ? 1 : -1; }

inline constexpr std::string_view kYangPart = "Duong";
inline constexpr std::string_view kYinPart = "Am";
inline constexpr std::string_view kMalePart = " Nam";
inline constexpr std::string_view kFemalePart = " Nu";
// The four labels a run can write.
inline constexpr std::string_view kDuongNam = "Duong Nam";
inline constexpr std::string_view kDuongNu = "Duong Nu";
inline constexpr std::string_view kAmNam = "Am Nam";
inline constexpr std::string_view kAmNu = "Am Nu";

ChartDirection DirectionOfLabel(std::string_view yinYangLabel);

// Branch value 0..11 of the birth hour: the branch name latest in branch order that the
// text contains (case-sensitive substring); 0 when it contains none.
int HourIndex(std::string_view hourText);
// The same rule on the branch names already found in the hour text.
int HourIndex(BranchSet namesInHour);

// Decimal text to integer: leading blanks skipped, optional sign, digits up to the first
// non-digit, 0 when there is no digit. Saturates at +-999999999 so that sums of a few such
// values stay inside int; every rule range is far smaller, so no result changes.
int ParseNumber(std::string_view text);
inline constexpr int kParseLimit = 999'999'999;

// The twelve hour items offered by the window, in branch order; each spans two hours, Ti
// across midnight. Only the branch name is read, so the initial input's older Ti text,
// "11:00 - 12:59 (Ti)", charts as this list's Ti item does.
inline constexpr std::array<std::string_view, kBranchCount> kHourItems{
    "23:00 - 0:59 (Ti)",   "01:00 - 02:59 (Suu)",  "03:00 - 04:59 (Dan)", "05:00 - 06:59 (Mao)",
    "07:00 - 08:59 (Thin)", "09:00 - 10:59 (Ty)",   "11:00 - 12:59 (Ngo)", "13:00 - 14:59 (Mui)",
    "15:00 - 16:59 (Than)", "17:00 - 18:59 (Dau)", "19:00 - 20:59 (Tuat)", "21:00 - 22:59 (Hoi)"};

}  // namespace orvan
