#include "mcp/mcp_tools.h"

#include <algorithm>
#include <array>
#include <climits>

#include "birth/birth_moment.h"
#include "cli/birth_support.h"
#include "mcp/schemas.h"
#include "store/people_book.h"

namespace orvan::cli::mcp {

namespace {

// Compile-time joining of schema parts, so that the tools that take a chart share its keys.
template <const std::string_view&... Parts>
struct Joined {
    static constexpr auto kBuffer = [] {
        std::array<char, (Parts.size() + ... + 0)> buffer{};
        std::size_t at = 0;
        ((std::copy(Parts.begin(), Parts.end(), buffer.begin() + static_cast<std::ptrdiff_t>(at)), at += Parts.size()), ...);
        return buffer;
    }();
    static constexpr std::string_view kText{kBuffer.data(), kBuffer.size()};
};

// The lunar keys of an `orvan-cli batch` line; a missing key takes its default.
constexpr std::string_view kLunarKeys = R"json(
    "name": {"type": "string", "description": "the person's name; no rule reads it", "default": ""},
    "sex": {"type": "string", "description": "\"Nam\" (male) or \"Nu\" (female)", "default": "Nam"},
    "lunarDay": {"type": "string", "description": "lunar day of birth, \"1\" to \"30\"", "default": "1"},
    "lunarMonth": {"type": "string", "description": "lunar month of birth, \"1\" to \"12\" (a leap month counts as the month it repeats)", "default": "1"},
    "yearStem": {"type": "string", "default": "Giap",
                 "description": "stem of the lunar year: Giap, At, Binh, Dinh, Mau, Ky, Canh, Tan, Nham or Qui"},
    "yearBranch": {"type": "string", "default": "Ti",
                   "description": "branch of the lunar year: Ti, Suu, Dan, Mao, Thin, Ty, Ngo, Mui, Than, Dau, Tuat or Hoi (Ti and Ty differ)"},
    "hour": {"type": "string", "default": "11:00 - 12:59 (Ti)",
             "description": "two-hour period of birth, as \"01:00 - 02:59 (Suu)\"; the branch name in it decides"},)json";

// The birth moment, as `orvan-cli birth --batch` takes it; with these, leave out the lunar keys.
constexpr std::string_view kBirthKeys = R"json(
    "date": {"type": "string", "description": "solar birth date YYYY-MM-DD (Julian before 1583, Gregorian after); with time and place instead of the lunar keys"},
    "time": {"type": "string", "description": "clock time of the birth, HH:MM, as recorded"},
    "place": {"type": "string", "description": "birth place: a Vietnamese province, town or city, or a large city abroad (any case, marks optional)"},
    "longitude": {"type": ["number", "string"], "description": "degrees east, with latitude, instead of the place's"},
    "latitude": {"type": ["number", "string"], "description": "degrees north, with longitude"},
    "zone": {"type": "string", "description": "IANA time zone, e.g. Asia/Ho_Chi_Minh; needed with coordinates alone"},
    "utcOffset": {"type": "string", "description": "what the clock ran at, +HH:MM, when the time-zone database does not know"},
    "hourBasis": {"enum": ["standard", "clock", "solar"], "default": "standard", "description": "the time that decides the hour"},
    "lateTi": {"enum": ["next-day", "same-day"], "default": "next-day", "description": "where 23:00-23:59 belongs"},
    "calendar": {"enum": ["printed", "vn", "cn"], "default": "printed",
                 "description": "the lunar calendar: as the almanacs printed for that date and region, UTC+7 or UTC+8"},
    "leap": {"enum": ["same", "split"], "default": "same",
             "description": "a leap month counts as the month it repeats, or from day 16 as the next"})json";

constexpr std::string_view kObjectStart = R"json({
  "type": "object",
  "properties": {)json";

constexpr std::string_view kYearOverviewTail = R"json(,
    "birthYear": {"type": "integer", "minimum": 1, "maximum": 9999, "description": "the lunar birth year, for the ages; a birth moment gives it"},
    "fromYear": {"type": "integer", "minimum": 1, "maximum": 9999, "description": "the first viewing year"},
    "toYear": {"type": "integer", "minimum": 1, "maximum": 9999, "description": "the last viewing year, at most 119 after fromYear"}
  },
  "required": ["fromYear", "toYear"],
  "additionalProperties": false
})json";
constexpr std::string_view kYearOverviewInput = Joined<kObjectStart, kLunarKeys, kBirthKeys, kYearOverviewTail>::kText;

constexpr std::string_view kBirthMomentTail = R"json(
  },
  "required": ["date", "time"],
  "additionalProperties": false
})json";
constexpr std::string_view kBirthMomentInput = Joined<kObjectStart, kBirthKeys, kBirthMomentTail>::kText;

constexpr std::string_view kSavePersonHead = R"json(
    "id": {"type": "integer", "minimum": 1, "description": "the person to change; without it a new person is added"},)json";
constexpr std::string_view kSavePersonTail = R"json(,
    "notes": {"type": "string"},
    "tags": {"type": "array", "items": {"type": "string"}}
  },
  "required": ["name"],
  "additionalProperties": false
})json";
constexpr std::string_view kSavePersonInput =
    Joined<kObjectStart, kSavePersonHead, kLunarKeys, kBirthKeys, kSavePersonTail>::kText;

constexpr std::string_view kConvertDateInput = R"json({
  "type": "object",
  "properties": {
    "solarDay": {"type": "integer", "minimum": 1, "maximum": 31},
    "solarMonth": {"type": "integer", "minimum": 1, "maximum": 12},
    "solarYear": {"type": "integer", "minimum": 0, "maximum": 2985,
                  "description": "astronomical numbering, 0 is 1 BC; Julian calendar before 1583, Gregorian from 1583"},
    "calendar": {"enum": ["printed", "vn", "cn"],
                 "description": "vn: UTC+7 (the default without a place); cn: UTC+8; printed: as the almanacs of the place's region printed for that date (the default with a place)"},
    "place": {"type": "string", "description": "a place name, for the printed calendar"}
  },
  "required": ["solarDay", "solarMonth", "solarYear"],
  "additionalProperties": false
})json";

constexpr std::string_view kFindPeopleInput = R"json({
  "type": "object",
  "properties": {
    "search": {"type": "string", "description": "part of the name, matched without case and diacritics"},
    "tag": {"type": "string", "description": "one whole tag"},
    "date": {"type": "string", "description": "start of the solar birth date: 1990, 1990-05 or 1990-05-17"},
    "sort": {"enum": ["recent", "name"], "default": "recent", "description": "last opened or saved first, or by name"},
    "limit": {"type": "integer", "minimum": 1, "maximum": 1000, "default": 50}
  },
  "additionalProperties": false
})json";

constexpr std::string_view kGetPersonInput = R"json({
  "type": "object",
  "properties": {"id": {"type": "integer", "minimum": 1, "description": "the person's id, from find_people"}},
  "required": ["id"],
  "additionalProperties": false
})json";

// clang-format off
constexpr std::array<ToolDef, 7> kTools{{
    {"cast_chart", "Cast a Purple Star chart",
     "Casts the Purple Star (Tu Vi) birth chart from the birth moment (date, time, place) or from the lunar "
     "birth data: every palace with its name, stars, markers, transformation marks and decade number, the "
     "small limits and the centre texts; with layers also the palace stems, each star's brightness, the "
     "pillars and the viewing year's decade, small limit, flowing stars and transformations. The result is "
     "the object 'orvan-cli batch --layers' writes. Texts are VIQR-style ASCII Vietnamese; positions are "
     "1 Dan ... 12 Suu.",
     schemas::kMcpCastChartInputSchema, schemas::kChartSchema, &CastChart},
    {"convert_date", "Solar date to lunar date",
     "Converts a solar date into the lunar day, month, year stem and branch a chart is cast with "
     "(the keys cast_chart takes), says whether the month is a leap month and which calendar was used.",
     kConvertDateInput, schemas::kMcpConvertDateSchema, &ConvertDate},
    {"birth_moment", "Explain a birth moment",
     "Works out the chart's lunar data and hour from a solar date, clock time and place, and explains each "
     "step: the clocks' offset there on that date, standard and true solar time, the hour, the late-Ti day, "
     "the calendar the almanacs printed, the lunar date; with the warnings where the answer is uncertain.",
     kBirthMomentInput, schemas::kMcpBirthMomentSchema, &BirthMoment},
    {"year_overview", "Years of a chart",
     "For a chart (the keys of cast_chart) and a range of viewing years, at most 120: each year's stem and "
     "branch, the lunar age, the decade palace, the small-limit palace, the flowing stars and the year's four "
     "transformations, all computed by the engine. Use it to answer questions over years from facts.",
     kYearOverviewInput, schemas::kMcpYearOverviewSchema, &YearOverview},
    {"find_people", "Find people in the book",
     "Lists the people of the user's people book that match, with their birth data and tags; cast a chart "
     "from a person's fields with cast_chart.",
     kFindPeopleInput, schemas::kMcpPeopleSchema, &FindPeople},
    {"get_person", "Get one person",
     "Every field of one person of the people book: name, birth data, notes, tags and time stamps.",
     kGetPersonInput, schemas::kPersonSchema, &GetPerson},
    {"save_person", "Save a person",
     "Adds a person to the people book, or changes one (with id: the given fields replace the stored ones "
     "entirely). Fields are kept as given; dates, times and the option words are checked.",
     kSavePersonInput, schemas::kPersonSchema, &SavePerson, true},
}};
// clang-format on

}  // namespace

ToolSession::ToolSession(ToolContext context) : context_(std::move(context)), caster_(context_.dataDir) {}
ToolSession::~ToolSession() = default;

store::PeopleBook* ToolSession::Book(std::string& error) {
    if (!book_) {
        if (context_.bookFile.empty()) {
            error = "no people book: HOME is not set; start the server with --db FILE";
            return nullptr;
        }
        const store::BookStatus status = store::PeopleBook::Open(context_.bookFile, book_);
        if (!status.ok()) {
            error = status.message;
            return nullptr;
        }
    }
    return book_.get();
}

std::span<const ToolDef> Tools() { return kTools; }

const ToolDef* FindTool(std::string_view name, const ToolContext& context) {
    for (const ToolDef& tool : kTools)
        if (tool.name == name && (!tool.writes || context.allowWrites)) return &tool;
    return nullptr;
}

Json Describe(const ToolDef& tool) {
    Json j = Json::object();
    j["name"] = tool.name;
    j["title"] = tool.title;
    j["description"] = tool.description;
    j["inputSchema"] = Json::parse(tool.inputSchema);
    j["outputSchema"] = Json::parse(tool.outputSchema);
    if (tool.writes)
        j["annotations"] = {{"readOnlyHint", false}, {"destructiveHint", true}, {"idempotentHint", false},
                            {"openWorldHint", false}};
    else
        j["annotations"] = {{"readOnlyHint", true}, {"openWorldHint", false}};
    return j;
}

std::optional<std::string> UnknownKey(const Json& arguments, std::span<const std::string_view> known) {
    for (const auto& [key, value] : arguments.items()) {
        bool found = false;
        for (const std::string_view k : known) found = found || k == key;
        if (!found) return "unknown key " + Json(key).dump();
    }
    return std::nullopt;
}

std::optional<int> IntegerArgument(const Json& arguments, std::string_view key, int low, int high,
                                   std::string& reason) {
    const auto it = arguments.find(key);
    if (it == arguments.end()) return std::nullopt;
    if (!it->is_number_integer()) {
        reason = "value of \"" + std::string(key) + "\" is not an integer";
        return std::nullopt;
    }
    const long long value = !it->is_number_unsigned()               ? it->get<std::int64_t>()
                            : it->get<std::uint64_t>() <= INT_MAX ? it->get<std::int64_t>()
                                                                  : LLONG_MAX;
    if (value < low || value > high) {
        reason = std::string(key) + ' ' + it->dump() + " is outside " + std::to_string(low) + ".." + std::to_string(high);
        return std::nullopt;
    }
    return static_cast<int>(value);
}

}  // namespace orvan::cli::mcp
