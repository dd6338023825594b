#pragma once
// The Model Context Protocol server of `orvan-cli mcp`: the lifecycle (initialize, the
// initialized notification, ping) and the tools of mcp_tools.h. It opens no file that a
// client names: the tools read only the files the server was started with.

#include <array>
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "mcp/json_rpc.h"
#include "mcp/mcp_tools.h"

namespace orvan::cli::mcp {

// The protocol revisions served, newest first: the first is the one the current official
// TypeScript SDK announces; output schemas and structured results came with the last.
inline constexpr std::array<std::string_view, 2> kProtocolRevisions{"2025-11-25", "2025-06-18"};

class McpServer : public jsonrpc::MethodHandler {
public:
    explicit McpServer(ToolContext context) : session_(std::move(context)) {}

    // The reply line to one message, or nothing.
    std::optional<std::string> Handle(std::string_view message);

    jsonrpc::Outcome Call(std::string_view method, const Json& params) override;
    void Notify(std::string_view method, const Json& params) override;

    // The revision agreed in initialize; empty before.
    const std::string& Revision() const { return revision_; }

private:
    jsonrpc::Outcome Initialize(const Json& params);
    jsonrpc::Outcome ListTools(const Json& params) const;
    jsonrpc::Outcome CallTool(const Json& params);

    ToolSession session_;
    std::string revision_;
};

// A message past the line limit is answered with an error and skipped as it streams in;
// one that goes on past this many bytes ends the session, for it may never end.
inline constexpr std::size_t kMaxSkippedBytes = std::size_t{64} << 20;

// The stdio transport: one message per line in, each reply one line out, flushed at once
// so a client waiting for it gets it. Ends at the end of input (0), when the output fails
// (1), or when the input cannot be read or a line never ends (2, the reason on `err`).
int ServeStdio(McpServer& server, std::istream& in, std::ostream& out, std::ostream* err = nullptr);

}  // namespace orvan::cli::mcp
