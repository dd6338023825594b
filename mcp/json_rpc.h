#pragma once
// JSON-RPC 2.0, one message at a time and without framing: the envelope is checked here,
// the method goes to a MethodHandler, and what comes back is the reply text, or nothing
// when no reply is due (a notification, a response from the peer). Batches are refused:
// the protocol revisions served here send one message per line.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace orvan::cli::jsonrpc {

using Json = nlohmann::ordered_json;

// The error codes of JSON-RPC 2.0.
inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kInternalError = -32603;

// Nesting deeper than this is refused before the message is parsed, so nothing a peer
// sends makes the parser or the writer recurse without bound.
inline constexpr int kMaxNesting = 64;

struct Error {
    int code = kInternalError;
    std::string message;
};

// A method's answer: the result object, or the error to reply with.
using Outcome = std::variant<Json, Error>;

class MethodHandler {
public:
    virtual ~MethodHandler() = default;
    // A request; `params` is an object, or null when the request had none.
    virtual Outcome Call(std::string_view method, const Json& params) = 0;
    // A notification; nothing is replied, whatever happens.
    virtual void Notify(std::string_view method, const Json& params) = 0;
};

// The reply to one message, one line of JSON without its end, or nothing.
std::optional<std::string> HandleMessage(std::string_view message, MethodHandler& handler);

// An error reply; `id` is null when the request's id could not be read.
std::string ErrorReply(const Json& id, int code, std::string_view message);

// The deepest nesting of arrays and objects in `text`, counted outside strings; stops
// counting past `limit`.
int NestingDepth(std::string_view text, int limit);

}  // namespace orvan::cli::jsonrpc
