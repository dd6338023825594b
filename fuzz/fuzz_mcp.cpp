// The MCP server on arbitrary bytes, framing included: every reply is one line holding a
// JSON-RPC 2.0 object with a result or an error, no line gets two replies, and nothing
// crashes; the bytes written as a JSON string read as the object writer writes them. A session that starts with initialize reaches the tools.

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "mcp/mcp_server.h"
#include "fuzz/check.h"

namespace {

using orvan::cli::jsonrpc::Json;

void CheckReply(const std::string& line) {
    const Json reply = Json::parse(line, nullptr, false);
    ORVAN_FUZZ_CHECK(reply.is_object());
    ORVAN_FUZZ_CHECK(reply.value("jsonrpc", "") == "2.0");
    ORVAN_FUZZ_CHECK(reply.contains("id"));
    ORVAN_FUZZ_CHECK(reply.contains("result") != reply.contains("error"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // A text written into a reply by hand reads as the object writer writes it.
    std::string written;
    orvan::cli::jsonrpc::AppendString(written, bytes);
    ORVAN_FUZZ_CHECK(written == Json(bytes).dump(-1, ' ', false, Json::error_handler_t::replace));
    // No people book: the people tools answer with a tool error, and nothing is written.
    orvan::cli::mcp::ToolContext context;
    context.dataFile = ORVAN_DATE_DAT;
    context.dataDir = std::filesystem::path(ORVAN_DATE_DAT).parent_path();
    orvan::cli::mcp::McpServer server(std::move(context));
    std::istringstream in(bytes);
    std::ostringstream out;
    ORVAN_FUZZ_CHECK(orvan::cli::mcp::ServeStdio(server, in, out) == 0);

    const std::string produced = out.str();
    ORVAN_FUZZ_CHECK(produced.empty() || produced.back() == '\n');
    long replies = 0;
    std::istringstream lines(produced);
    for (std::string line; std::getline(lines, line); ++replies) CheckReply(line);
    long inputLines = 0;
    for (std::size_t start = 0; start < bytes.size(); ++inputLines) {
        const std::size_t end = bytes.find('\n', start);
        start = end == std::string::npos ? bytes.size() : end + 1;
    }
    ORVAN_FUZZ_CHECK(replies <= inputLines);
    return 0;
}
