#include "cli/mcp_tools.h"

#include <array>

namespace orvan::cli::mcp {

namespace {

// The chart object of `orvan-cli batch`, key for key; layers add keys beside these.
constexpr std::string_view kChartSchema = R"json({
  "type": "object",
  "properties": {
    "result": {"enum": ["Accepted", "Rejected"]},
    "message": {"type": "string"},
    "yinYangLabel": {"type": "string"},
    "destinyElement": {"type": "string"},
    "bureau": {"type": "string"},
    "lifePalacePos": {"type": "integer", "minimum": 0, "maximum": 12,
                      "description": "the life palace, 1..12 clockwise from Dan; 0 for none"},
    "smallLimits": {
      "type": "object",
      "description": "the small-limit branch name beside each palace, keyed by palace branch",
      "properties": {
        "Dan": {"type": "string"}, "Mao": {"type": "string"}, "Thin": {"type": "string"},
        "Ty": {"type": "string"}, "Ngo": {"type": "string"}, "Mui": {"type": "string"},
        "Than": {"type": "string"}, "Dau": {"type": "string"}, "Tuat": {"type": "string"},
        "Hoi": {"type": "string"}, "Ti": {"type": "string"}, "Suu": {"type": "string"}
      },
      "required": ["Dan", "Mao", "Thin", "Ty", "Ngo", "Mui", "Than", "Dau", "Tuat", "Hoi", "Ti", "Suu"],
      "additionalProperties": false
    },
    "palaces": {
      "type": "object",
      "description": "each palace's display lines in order (palace name, stars, markers), keyed by branch",
      "properties": {
        "Dan": {"$ref": "#/$defs/lines"}, "Mao": {"$ref": "#/$defs/lines"}, "Thin": {"$ref": "#/$defs/lines"},
        "Ty": {"$ref": "#/$defs/lines"}, "Ngo": {"$ref": "#/$defs/lines"}, "Mui": {"$ref": "#/$defs/lines"},
        "Than": {"$ref": "#/$defs/lines"}, "Dau": {"$ref": "#/$defs/lines"}, "Tuat": {"$ref": "#/$defs/lines"},
        "Hoi": {"$ref": "#/$defs/lines"}, "Ti": {"$ref": "#/$defs/lines"}, "Suu": {"$ref": "#/$defs/lines"}
      },
      "required": ["Dan", "Mao", "Thin", "Ty", "Ngo", "Mui", "Than", "Dau", "Tuat", "Hoi", "Ti", "Suu"],
      "additionalProperties": false
    }
  },
  "required": ["result", "yinYangLabel", "destinyElement", "bureau", "lifePalacePos", "smallLimits", "palaces"],
  "$defs": {"lines": {"type": "array", "items": {"type": "string"}}}
})json";

// The keys of an `orvan-cli batch` line; a missing key takes its default.
constexpr std::string_view kLunarBirthSchema = R"json({
  "type": "object",
  "properties": {
    "name": {"type": "string", "description": "the person's name; no rule reads it", "default": ""},
    "sex": {"type": "string", "description": "\"Nam\" (male) or \"Nu\" (female)", "default": "Nam"},
    "lunarDay": {"type": "string", "description": "lunar day of birth, \"1\" to \"30\"", "default": "1"},
    "lunarMonth": {"type": "string", "description": "lunar month of birth, \"1\" to \"12\"", "default": "1"},
    "yearStem": {"type": "string", "default": "Giap",
                 "description": "stem of the lunar year: Giap, At, Binh, Dinh, Mau, Ky, Canh, Tan, Nham or Qui"},
    "yearBranch": {"type": "string", "default": "Ti",
                   "description": "branch of the lunar year: Ti, Suu, Dan, Mao, Thin, Ty, Ngo, Mui, Than, Dau, Tuat or Hoi (Ti and Ty differ)"},
    "hour": {"type": "string", "default": "11:00 - 12:59 (Ti)",
             "description": "two-hour period of birth, as \"01:00 - 02:59 (Suu)\"; the branch name in it decides"}
  },
  "additionalProperties": false
})json";

constexpr std::string_view kSolarDateSchema = R"json({
  "type": "object",
  "properties": {
    "solarDay": {"type": "integer", "minimum": 1, "maximum": 31},
    "solarMonth": {"type": "integer", "minimum": 1, "maximum": 12},
    "solarYear": {"type": "integer", "minimum": 0, "maximum": 2985,
                  "description": "astronomical numbering, 0 is 1 BC; Julian calendar before 1583, Gregorian from 1583"}
  },
  "required": ["solarDay", "solarMonth", "solarYear"],
  "additionalProperties": false
})json";

constexpr std::string_view kLunarDateSchema = R"json({
  "type": "object",
  "properties": {
    "lunarDay": {"type": "string"},
    "lunarMonth": {"type": "string"},
    "yearStem": {"type": "string"},
    "yearBranch": {"type": "string"},
    "leapMonth": {"type": "boolean", "description": "the date lies in the leap month, which repeats the number of the month before"},
    "calendar": {"type": "string", "description": "the meridian the lunar calendar was computed for"}
  },
  "required": ["lunarDay", "lunarMonth", "yearStem", "yearBranch", "leapMonth", "calendar"],
  "additionalProperties": false
})json";

// clang-format off
constexpr std::array<ToolDef, 2> kTools{{
    {"cast_chart", "Cast a Purple Star chart",
     "Casts the Purple Star (Tu Vi) birth chart from the lunar birth data: every palace with its name, "
     "stars, markers, transformation marks and decade number, the small limits and the centre texts. "
     "Texts are VIQR-style ASCII Vietnamese. For a solar birth date, call convert_date first.",
     kLunarBirthSchema, kChartSchema, &CastChart},
    {"convert_date", "Solar date to lunar date",
     "Converts a solar date into the lunar day, month, year stem and branch a chart is cast with "
     "(the keys cast_chart takes), and says whether the month is a leap month.",
     kSolarDateSchema, kLunarDateSchema, &ConvertDate},
}};
// clang-format on

}  // namespace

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
    if (!tool.writes) j["annotations"] = {{"readOnlyHint", true}, {"openWorldHint", false}};
    return j;
}

}  // namespace orvan::cli::mcp
