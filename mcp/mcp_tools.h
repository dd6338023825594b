#pragma once
// The tools `orvan-cli mcp` offers: one row each, with the schemas a client reads from
// tools/list and the handler tools/call runs. A new tool is a row in kTools (mcp_tools.cpp)
// and a handler that calls the library.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cast/cast.h"
#include "chart/outcome.h"
#include "mcp/json_rpc.h"

namespace orvan {
class BirthResolver;
class CalendarFileCache;
namespace store {
class PeopleBook;
}
namespace almanac {
struct AlmanacTables;
}
}  // namespace orvan

namespace orvan::cli::mcp {

using Json = jsonrpc::Json;

// What the server was started with; nothing in it comes from the client.
struct ToolContext {
    std::filesystem::path dataFile;  // the calendar file
    bool allowWrites = false;        // tools that change stored data are offered only then
    std::optional<std::filesystem::path> dataDir;  // date.dat and date-utc8.dat for birth moments
    std::filesystem::path bookFile;  // the people book; empty: the people tools say there is none
};

// The server's settings with what the tools open on first use and keep for the session:
// the birth calendars and the people book. Each is opened from the settings only.
class ToolSession {
public:
    explicit ToolSession(ToolContext context);
    ~ToolSession();
    ToolSession(const ToolSession&) = delete;
    ToolSession& operator=(const ToolSession&) = delete;

    const ToolContext& Context() const { return context_; }
    // The casting core, with the birth calendars of the settings.
    cast::Caster& Caster() { return caster_; }
    // nullptr with the reason when the calendars cannot be read.
    BirthResolver* Resolver(std::string& error) {
        caster_.Refresh();
        return caster_.Resolver(error);
    }
    // nullptr with the reason when there is no book or it is refused.
    store::PeopleBook* Book(std::string& error);
    // The almanac's calendars and terms from the data directory; nullptr with the reason.
    const almanac::AlmanacTables* AlmanacTables(std::string& error);
    // One chart kept from call to call and cast into again, so a call makes no new sheet
    // and layers and the brightness cache stays warm.
    cast::Cast& KeptCast() { return *cast_; }
    // The calendar file's table, read on first use and again only when a look at the file
    // (one stat per call) shows it has changed.
    CalendarFileCache& Calendar(const std::filesystem::path& file);

private:
    ToolContext context_;
    cast::Caster caster_;
    std::unique_ptr<store::PeopleBook> book_;
    std::unique_ptr<almanac::AlmanacTables> almanac_;
    std::unique_ptr<cast::Cast> cast_;
    std::map<std::filesystem::path, std::unique_ptr<CalendarFileCache>> calendars_;
};

// The fixed text around a result object's text and structured result, as the server writes it.
inline constexpr std::string_view kResultHead = R"({"content":[{"type":"text","text":)";
inline constexpr std::string_view kResultMiddle = R"(}],"structuredContent":)";

// A tool's answer: the structured result with a short text, or a tool error (text only),
// which the client hands to the model so that it can correct the call.
struct ToolResult {
    Json structured;
    std::string text;
    bool isError = false;
    // The structured result as JSON text the core has written already; when set, the
    // server sends it as it is instead of `structured`, so nothing is parsed back.
    std::string structuredText = {};
    // The whole result object as JSON text, written by the tool in one buffer (kResultHead,
    // the text as a JSON string, kResultMiddle, the structured result, '}'); when set, the
    // server sends it as it is and reads nothing else.
    std::string written = {};

    static ToolResult Failure(std::string message) { return {Json(), std::move(message), true}; }
    // A refused input: the error's `structured` holds {"refusal":{field, value, accepted,
    // reason}}, which the server adds to the reason's text.
    static ToolResult Refused(const Refusal& r) {
        Json refusal = {{"field", r.field}, {"value", r.value}, {"accepted", r.accepted}, {"reason", r.reason}};
        return {Json{{"refusal", std::move(refusal)}}, r.reason, true};
    }
};

using ToolHandler = ToolResult (*)(const Json& arguments, ToolSession& session);

struct ToolDef {
    std::string_view name;
    std::string_view title;
    std::string_view description;
    std::string_view inputSchema;   // JSON Schema text, an object schema
    std::string_view outputSchema;  // JSON Schema text of the structured result, a file of schemas/
    ToolHandler handler;
    bool writes = false;  // changes stored data: listed and callable only with allowWrites
};

std::span<const ToolDef> Tools();
// The tool of that name that `context` allows, or nullptr.
const ToolDef* FindTool(std::string_view name, const ToolContext& context);
// The tool as tools/list describes it.
Json Describe(const ToolDef& tool);

// The handlers, each in the unit of the library it calls. `arguments` is an object.
ToolResult CastChart(const Json& arguments, ToolSession& session);
ToolResult ConvertDate(const Json& arguments, ToolSession& session);
ToolResult BirthMoment(const Json& arguments, ToolSession& session);
ToolResult YearOverview(const Json& arguments, ToolSession& session);
ToolResult Timeline(const Json& arguments, ToolSession& session);
ToolResult Explain(const Json& arguments, ToolSession& session);
ToolResult FindPeople(const Json& arguments, ToolSession& session);
ToolResult GetPerson(const Json& arguments, ToolSession& session);
ToolResult SavePerson(const Json& arguments, ToolSession& session);
ToolResult DayAlmanac(const Json& arguments, ToolSession& session);
ToolResult Anniversaries(const Json& arguments, ToolSession& session);

// Shared by the handlers: the reason when `arguments` has a key outside `known`.
std::optional<std::string> UnknownKey(const Json& arguments, std::span<const std::string_view> known);
// An integer argument in [low, high]: nothing when absent; the reason in `reason` when it
// is not such an integer.
std::optional<int> IntegerArgument(const Json& arguments, std::string_view key, int low, int high,
                                   std::string& reason);

// A chart the engine rejected: its message with the reason, and the year branch as the
// refused field, so the model can correct the call.
ToolResult Rejected(const cast::Cast& cast);

// The chart of the arguments' keys (those outside `ownKeys`), cast by the core with the
// casting options among them; `request` holds what the tool sets first.
Outcome<cast::Cast> CastArguments(const Json& arguments, std::span<const std::string_view> ownKeys,
                                  ToolSession& session, cast::Request request = {});
// The same, cast into `out` (the session's kept chart, say); the refusal, if any.
std::optional<Refusal> CastArgumentsInto(const Json& arguments, std::span<const std::string_view> ownKeys,
                                         ToolSession& session, cast::Cast& out, cast::Request request = {});

}  // namespace orvan::cli::mcp
