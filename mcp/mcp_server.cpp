#include "mcp/mcp_server.h"

#include <algorithm>
#include <exception>
#include <istream>
#include <ostream>

#include "cli/json_lines.h"

#ifndef ORVAN_VERSION
#define ORVAN_VERSION "0"
#endif

namespace orvan::cli::mcp {

namespace {

using jsonrpc::Error;

constexpr std::string_view kInstructions =
    "Orvan casts Vietnamese Purple Star (Tu Vi) birth charts exactly, by the traditional rule tables. "
    "Answer questions about a chart from the facts these tools return rather than working them out: "
    "cast_chart gives every palace and, with layers, the stems, brightness, pillars and a viewing year; "
    "year_overview gives the decade, small limit, flowing stars and transformations of each year of a range; "
    "birth_moment explains how a birth date, time and place become the lunar data; convert_date converts a "
    "solar date; find_people and get_person read the user's people book.";

Error InvalidParams(std::string_view why) { return {jsonrpc::kInvalidParams, "Invalid params: " + std::string(why)}; }

Json TextContent(std::string text) {
    return Json::array({Json{{"type", "text"}, {"text", std::move(text)}}});
}

// A tool's answer whose structured result the core wrote as JSON text: the result written
// around it, the text escaped once, as the object would have been written.
jsonrpc::RawResult WrittenResult(const ToolResult& answer) {
    jsonrpc::RawResult result;
    std::string& out = result.text;
    // Room for a text with a few escapes still to make.
    out.reserve(kResultHead.size() + answer.text.size() + answer.text.size() / 8 + kResultMiddle.size() +
                answer.structuredText.size() + 8);
    out += kResultHead;
    jsonrpc::AppendString(out, answer.text);
    out += kResultMiddle;
    out += answer.structuredText;
    out += '}';
    return result;
}

}  // namespace

jsonrpc::Outcome McpServer::Call(std::string_view method, const Json& params) {
    if (method == "initialize") return Initialize(params);
    if (method == "ping") return Json::object();
    if (method != "tools/list" && method != "tools/call")
        return Error{jsonrpc::kMethodNotFound, "Method not found: " + std::string(method)};
    if (revision_.empty()) return Error{jsonrpc::kInvalidRequest, "Invalid Request: initialize first"};
    return method == "tools/list" ? ListTools(params) : CallTool(params);
}

void McpServer::Notify(std::string_view, const Json&) {
    // notifications/initialized needs no answer, and nothing runs long enough to cancel.
}

jsonrpc::Outcome McpServer::Initialize(const Json& params) {
    if (!revision_.empty()) return Error{jsonrpc::kInvalidRequest, "Invalid Request: already initialized"};
    const auto requested = params.is_object() ? params.find("protocolVersion") : params.end();
    if (!params.is_object() || requested == params.end() || !requested->is_string())
        return InvalidParams("protocolVersion is required");
    // A revision we speak is answered in kind; for any other we offer our newest, and the
    // client decides whether it can go on.
    const auto& asked = requested->get_ref<const std::string&>();
    const bool known = std::find(kProtocolRevisions.begin(), kProtocolRevisions.end(), asked) != kProtocolRevisions.end();
    revision_ = known ? asked : std::string(kProtocolRevisions.front());

    Json result = Json::object();
    result["protocolVersion"] = revision_;
    result["capabilities"] = {{"tools", {{"listChanged", false}}}};
    result["serverInfo"] = {{"name", "orvan"}, {"title", "Orvan"}, {"version", ORVAN_VERSION}};
    result["instructions"] = kInstructions;
    return result;
}

jsonrpc::Outcome McpServer::ListTools(const Json& params) const {
    // Every tool fits on one page, so no cursor is ever handed out.
    if (params.is_object() && params.contains("cursor")) return InvalidParams("unknown cursor");
    Json tools = Json::array();
    for (const ToolDef& tool : Tools())
        if (FindTool(tool.name, session_.Context()) == &tool) tools.push_back(Describe(tool));
    return Json{{"tools", std::move(tools)}};
}

jsonrpc::Outcome McpServer::CallTool(const Json& params) {
    const auto name = params.is_object() ? params.find("name") : params.end();
    if (!params.is_object() || name == params.end() || !name->is_string()) return InvalidParams("name is required");
    const ToolDef* tool = FindTool(name->get_ref<const std::string&>(), session_.Context());
    if (tool == nullptr) return InvalidParams("unknown tool " + name->dump());
    const auto arguments = params.find("arguments");
    const Json none = Json::object();
    if (arguments != params.end() && !arguments->is_object() && !arguments->is_null())
        return InvalidParams("arguments must be an object");

    ToolResult answer = tool->handler(arguments == params.end() || arguments->is_null() ? none : *arguments, session_);
    if (!answer.isError && !answer.written.empty()) return jsonrpc::RawResult{std::move(answer.written)};
    if (!answer.isError && !answer.structuredText.empty()) return WrittenResult(answer);
    Json result = Json::object();
    result["content"] = TextContent(std::move(answer.text));
    // A refusal's reason reads as it is; the second item lets a client correct the one field.
    if (answer.isError && answer.structured.is_object())
        result["content"].push_back(Json{{"type", "text"}, {"text", answer.structured.dump()}});
    if (answer.isError)
        result["isError"] = true;
    else
        result["structuredContent"] = std::move(answer.structured);
    return result;
}

std::optional<std::string> McpServer::Handle(std::string_view message) { return jsonrpc::HandleMessage(message, *this); }

namespace {

void WriteReply(std::ostream& out, std::string reply) {
    reply += '\n';
    out.write(reply.data(), static_cast<std::streamsize>(reply.size()));
    out.flush();
}

}  // namespace

int ServeStdio(McpServer& server, std::istream& in, std::ostream& out, std::ostream* err) {
    const auto fail = [err](const std::string& why) {
        if (err != nullptr) *err << "orvan-cli mcp: " << why << '\n';
        return 2;
    };
    std::string line;
    long long number = 0;
    try {
        for (LineRead read; (read = ReadLine(*in.rdbuf(), line, LongLine::Stop)) != LineRead::End;) {
            ++number;
            if (read == LineRead::Line) {
                if (line.find_first_not_of(" \t") == std::string::npos) continue;
                if (std::optional<std::string> reply = server.Handle(line)) WriteReply(out, std::move(*reply));
                if (!out) return 1;
                continue;
            }
            // Too long to keep: the rest streams past in pieces, read only for the id, and the
            // error goes out as soon as nothing more can change the id, so a client that
            // waits for it gets it.
            jsonrpc::IdFinder finder;
            finder.Feed(line);
            bool answered = false;
            const auto answer = [&] {
                answered = true;
                WriteReply(out, jsonrpc::ErrorReply(finder.Id(), jsonrpc::kInvalidRequest,
                                                    "Invalid Request: message longer than " +
                                                        std::to_string(kMaxLineBytes) + " bytes"));
            };
            std::size_t skipped = line.size();
            while (read == LineRead::TooLong) {
                if (!answered && finder.Settled()) answer();
                if (!out) return 1;
                if (skipped >= kMaxSkippedBytes) {
                    if (!answered) answer();
                    return fail("line " + std::to_string(number) + " goes on past " +
                                std::to_string(kMaxSkippedBytes) + " bytes; the session ends here");
                }
                read = ReadLine(*in.rdbuf(), line, LongLine::Stop);
                finder.Feed(line);
                skipped += line.size();
            }
            if (!answered) answer();
            if (!out) return 1;
            if (read == LineRead::End) break;
        }
    } catch (const std::exception& e) {
        // An unreadable input (a directory, a read error): said once, and the session ends.
        out.flush();
        return fail(e.what());
    }
    out.flush();
    return out ? 0 : 1;
}

}  // namespace orvan::cli::mcp
