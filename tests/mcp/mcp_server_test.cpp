// The JSON-RPC layer and the MCP server in memory: exact reply lines, what gets no reply,
// the nesting guard, and the stdio framing. The session with a real client is in tests/mcp.

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "cli/json_lines.h"
#include "mcp/mcp_server.h"

namespace orvan::cli {
namespace {

using jsonrpc::Json;

// Answers "echo" with its params and throws for "throw"; records notifications.
class StubHandler : public jsonrpc::MethodHandler {
public:
    jsonrpc::Outcome Call(std::string_view method, const Json& params) override {
        if (method == "throw") throw std::runtime_error("boom");
        if (method == "echo") return params;
        if (method == "written") return jsonrpc::RawResult{R"({"text":"as written"})"};
        return jsonrpc::Error{jsonrpc::kMethodNotFound, "Method not found"};
    }
    void Notify(std::string_view method, const Json&) override {
        notified += std::string(method) + ";";
        if (method == "throw") throw std::runtime_error("boom");
    }
    std::string notified;
};

TEST(JsonRpc, RepliesAreExactOneLineObjects) {
    struct ReplyCase { std::string_view message; std::string_view reply; };
    const ReplyCase kCases[] = {
        {R"({"jsonrpc":"2.0","id":1,"method":"echo","params":{"b":1,"a":"x\ny"}})",
         R"({"jsonrpc":"2.0","id":1,"result":{"b":1,"a":"x\ny"}})"},
        {R"({"method":"echo","id":"k","jsonrpc":"2.0"})", R"({"jsonrpc":"2.0","id":"k","result":null})"},
        {R"({"jsonrpc":"2.0","id":-9223372036854775808,"method":"nope"})",
         R"({"jsonrpc":"2.0","id":-9223372036854775808,"error":{"code":-32601,"message":"Method not found"}})"},
        {R"({"jsonrpc":"2.0","id":2,"method":"throw"})",
         R"({"jsonrpc":"2.0","id":2,"error":{"code":-32603,"message":"Internal error: boom"}})"},
        {R"({"jsonrpc":"2.0","id":3,"method":"echo","params":[1]})",
         R"({"jsonrpc":"2.0","id":3,"error":{"code":-32602,"message":"Invalid params: params must be an object"}})"},
        {R"({"jsonrpc":"2.0","id":1.5,"method":"echo"})",
         R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid Request: id must be a string or an integer"}})"},
        {R"({"jsonrpc":2.0,"id":4,"method":"echo"})",
         R"({"jsonrpc":"2.0","id":4,"error":{"code":-32600,"message":"Invalid Request: jsonrpc must be \"2.0\""}})"},
        {R"({"jsonrpc":"2.0","id":5})",
         R"({"jsonrpc":"2.0","id":5,"error":{"code":-32600,"message":"Invalid Request: no method"}})"},
        {"{\"jsonrpc\":\"2.0\",\"id\":6,\"method\":\"echo\",\"params\":{\"s\":\"\xff\"}}",
         R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error"}})"},
        {R"({"jsonrpc":"2.0","id":"w\u0001","method":"written"})",
         R"({"jsonrpc":"2.0","id":"w\u0001","result":{"text":"as written"}})"},
    };
    for (const ReplyCase& c : kCases) {
        SCOPED_TRACE(c.message);
        StubHandler handler;
        const std::optional<std::string> reply = jsonrpc::HandleMessage(c.message, handler);
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(*reply, c.reply);
    }
}

// A text written into a reply by hand reads byte for byte as the object writer writes it:
// every escape, UTF-8 at the edges of each length, and text that is not UTF-8 (replaced as
// that writer replaces it), at every offset from a word's start, then random bytes.
TEST(JsonRpc, StringsAreWrittenAsTheObjectWriterWritesThem) {
    const auto dumped = [](const std::string& text) {
        return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
    };
    const auto check = [&](const std::string& text) {
        std::string written = "[";
        jsonrpc::AppendString(written, text);
        EXPECT_EQ(written, "[" + dumped(text));
    };
    const std::string_view kTexts[] = {
        "", "plain ASCII text of some length", "\"q\" \\ \b\f\n\r\t", std::string_view("\0\x01\x1f\x7f", 4),
        "\xc2\x80 \xdf\xbf \xe0\xa0\x80 \xed\x9f\xbf \xee\x80\x80 \xef\xbf\xbf \xf0\x90\x80\x80 \xf4\x8f\xbf\xbf",
        "Th\xc3\xa1i D\xc6\xb0\xc6\xa1ng", "\xc0\x80", "\xc1\xbf", "\xe0\x9f\xbf", "\xed\xa0\x80", "\xf0\x8f\xbf\xbf",
        "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xff", "\x80", "\xc3", "\xe1\x80", "\xf1\x80\x80", "\xc3\x28",
        "\xe1\x80\x28", "a\xc3\xa1\xff\"b",
    };
    for (const std::string_view text : kTexts)
        for (std::size_t offset = 0; offset < 9; ++offset) {
            SCOPED_TRACE(std::string(offset, '.') + std::string(text));
            check(std::string(offset, 'x') + std::string(text) + std::string(offset, 'y'));
        }
    // Random bytes: mostly text (so the word scan runs), some high bytes, control characters.
    std::uint32_t state = 12345;
    const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    for (int round = 0; round < 2000; ++round) {
        std::string text(next() % 40, ' ');
        for (char& c : text) {
            const std::uint32_t r = next() >> 8;
            c = static_cast<char>(r % 4 == 0 ? 0x80 + (r >> 4) % 0x80 : r % 16 == 1 ? (r >> 4) % 0x20 : 'a' + (r >> 4) % 26);
        }
        SCOPED_TRACE(round);
        check(text);
    }
}

TEST(JsonRpc, NotificationsAndResponsesGetNoReply) {
    StubHandler handler;
    for (std::string_view message : {
             R"({"jsonrpc":"2.0","method":"echo"})",
             R"({"jsonrpc":"2.0","method":"throw","params":{}})",
             R"({"jsonrpc":"2.0","method":"unknown/one","params":[1]})",
             R"({"jsonrpc":"2.0","id":7,"result":{}})",
             R"({"jsonrpc":"2.0","id":"x","error":{"code":1,"message":"m"}})",
         }) {
        SCOPED_TRACE(message);
        EXPECT_FALSE(jsonrpc::HandleMessage(message, handler).has_value());
    }
    // Notifications with params that are not an object are dropped before the handler.
    EXPECT_EQ(handler.notified, "echo;throw;");
}

TEST(JsonRpc, NestingIsCountedOutsideStrings) {
    struct DepthCase { std::string_view text; int depth; };
    const DepthCase kCases[] = {
        {"{}", 1}, {R"({"a":[[1],{"b":[]}]})", 4}, {R"({"a":"[[[[{{{{"})", 1},
        {R"({"a":"\"[[[","b":[]})", 2}, {R"({"a":"\\","b":[[]]})", 3}, {"]]]][", 1}, {"", 0},
    };
    for (const DepthCase& c : kCases) EXPECT_EQ(jsonrpc::NestingDepth(c.text, 100), c.depth) << c.text;

    StubHandler handler;
    const std::string deep = R"({"jsonrpc":"2.0","id":1,"method":"echo","params":{"a":)" +
                             std::string(jsonrpc::kMaxNesting, '[') + std::string(jsonrpc::kMaxNesting, ']') + "}}";
    EXPECT_NE(jsonrpc::HandleMessage(deep, handler)->find("-32600"), std::string::npos);
    const std::string fits = R"({"jsonrpc":"2.0","id":1,"method":"echo","params":{"a":)" +
                             std::string(jsonrpc::kMaxNesting - 2, '[') +
                             std::string(jsonrpc::kMaxNesting - 2, ']') + "}}";
    EXPECT_NE(jsonrpc::HandleMessage(fits, handler)->find("\"result\""), std::string::npos);
}

// The id of a message read as it streams past, whatever the nesting and wherever the id
// stands; fed whole and one byte at a time alike.
TEST(JsonRpc, IdFinderReadsTheTopLevelIdOnly) {
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    struct IdCase { std::string message; Json id; };
    const IdCase kCases[] = {
        {R"({"jsonrpc":"2.0","id":7,"params":)" + deep + "}", 7},
        {R"({"params":{"a":)" + deep + R"(},"jsonrpc":"2.0", "id" : "seven" })", "seven"},
        {R"({"\u0069d":-3})", -3},
        {R"({"a":"\"id\":1","b":{"id":2},"c":[{"id":3}],"id":4})", 4},
        {R"({"params":{"id":5}})", nullptr},
        {R"({"id":1.5})", nullptr},
        {R"({"id":null})", nullptr},
        {R"({"id":{"x":1}})", nullptr},
        {R"({"id":[1]})", nullptr},
        {R"([{"id":1}])", nullptr},
        {R"({"a":1}{"id":2})", nullptr},
        {R"({"a":)" "\x01" R"(,"id":2})", nullptr},
        {R"({"id":8,"a":)" "\x01", 8},
        {R"({"id":9,"a":")" + std::string(300, 'x'), 9},
        {R"({"id":")" + std::string(300, 'x') + R"("})", nullptr},
    };
    for (const IdCase& c : kCases) {
        SCOPED_TRACE(c.message.substr(0, 80));
        jsonrpc::IdFinder whole;
        whole.Feed(c.message);
        EXPECT_EQ(whole.Id(), c.id);
        jsonrpc::IdFinder bytes;
        for (const char b : c.message) bytes.Feed(std::string_view(&b, 1));
        EXPECT_EQ(bytes.Id(), c.id);
    }
}

std::string Initialize(std::string_view revision) {
    return R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":")" + std::string(revision) +
           R"(","capabilities":{},"clientInfo":{"name":"t","version":"1"}}})";
}

TEST(McpServer, ToolsOnlyAfterInitializeAndInitializeOnce) {
    mcp::McpServer server({});
    EXPECT_NE(server.Handle(R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})")->find("initialize first"),
              std::string::npos);
    EXPECT_EQ(*server.Handle(R"({"jsonrpc":"2.0","id":2,"method":"ping"})"), R"({"jsonrpc":"2.0","id":2,"result":{}})");
    EXPECT_NE(server.Handle(R"({"jsonrpc":"2.0","id":3,"method":"initialize","params":{}})")->find("-32602"),
              std::string::npos);
    EXPECT_TRUE(server.Revision().empty());
    EXPECT_NE(server.Handle(Initialize("2025-06-18"))->find(R"("protocolVersion":"2025-06-18")"), std::string::npos);
    EXPECT_EQ(server.Revision(), "2025-06-18");
    EXPECT_NE(server.Handle(Initialize("2025-11-25"))->find("already initialized"), std::string::npos);
    EXPECT_EQ(server.Revision(), "2025-06-18");
}

TEST(McpServer, EveryToolHasObjectSchemas) {
    mcp::ToolContext withWrites;
    withWrites.allowWrites = true;
    mcp::McpServer server(std::move(withWrites));
    server.Handle(Initialize(mcp::kProtocolRevisions.front()));
    const Json tools = Json::parse(*server.Handle(R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})"))["result"]["tools"];
    ASSERT_EQ(tools.size(), mcp::Tools().size());
    for (const Json& tool : tools) {
        SCOPED_TRACE(tool["name"].get<std::string>());
        EXPECT_EQ(tool["inputSchema"]["type"], "object");
        EXPECT_EQ(tool["outputSchema"]["type"], "object");
        EXPECT_FALSE(tool["description"].get<std::string>().empty());
    }
}

TEST(McpServer, StdioFramingRefusesHugeLinesAndSkipsBlankOnes) {
    mcp::McpServer server({});
    std::istringstream in(Initialize("2025-11-25") + "\r\n\n   \n" + std::string(kMaxLineBytes + 10, ' ') +
                          "\n" R"({"jsonrpc":"2.0","id":9,"method":"ping"})");
    std::ostringstream out;
    EXPECT_EQ(mcp::ServeStdio(server, in, out), 0);
    std::istringstream replies(out.str());
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(replies, line)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(R"("protocolVersion":"2025-11-25")"), std::string::npos);
    EXPECT_EQ(lines[1], R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid Request: message longer than 1048576 bytes"}})");
    EXPECT_EQ(lines[2], R"({"jsonrpc":"2.0","id":9,"result":{}})");
}

}  // namespace
}  // namespace orvan::cli
