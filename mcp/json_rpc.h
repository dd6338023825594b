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

// A result the method has written as JSON text already (a tool's answer around the core's
// JSON), put into the reply as it is.
struct RawResult {
    std::string text;
};

// A method's answer: the result object or its text, or the error to reply with.
using Outcome = std::variant<Json, Error, RawResult>;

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

// Appends `text` as a JSON string, byte for byte as the replies' writer (nlohmann's dump)
// writes it: quotes, backslashes and control characters escaped, UTF-8 as it is; a text that
// is not UTF-8 goes through that writer, which replaces the bytes that are not.
void AppendString(std::string& out, std::string_view text);

// The deepest nesting of arrays and objects in `text`, counted outside strings; stops
// counting past `limit`.
int NestingDepth(std::string_view text, int limit);

// The request id of a message that is not parsed whole (nested too deep) or not kept whole
// (longer than a line may be), read as its bytes stream past: the top-level object's "id"
// member wherever it stands, through nesting of any depth, in constant memory. Bytes that
// no JSON text holds (outside a string: a NUL, a letter of no literal) end the search, and
// what was read before them stands.
class IdFinder {
public:
    void Feed(std::string_view bytes);
    // A string or an integer once read; null before, and when the message has none.
    const Json& Id() const { return id_; }
    // Nothing later can change Id(): it was read, the top-level object ended, or the text
    // is no JSON.
    bool Settled() const { return settled_; }

private:
    void Byte(char c);
    void EndValue();

    Json id_;
    bool settled_ = false;
    long long depth_ = 0;
    bool inString_ = false;
    bool escaped_ = false;
    bool expectKey_ = false;   // at the top level, the next string is a member's name
    bool inKey_ = false;
    bool keyIsId_ = false;
    bool inIdValue_ = false;   // the bytes of the "id" member's value are being kept
    std::string kept_;         // the name, or the id's value, so far (a few bytes at most)
};

}  // namespace orvan::cli::jsonrpc
