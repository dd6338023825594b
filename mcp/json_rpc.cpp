#include "mcp/json_rpc.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>

#include "cast/chart_json.h"
#include "chart/utf8.h"

namespace orvan::cli::jsonrpc {

namespace {

// Replies are one line: dump() escapes every control character, and bytes that are not
// UTF-8 (none should reach a reply) become U+FFFD rather than an exception.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string ResultReply(const Json& id, Json result) {
    Json reply = Json::object();
    reply["jsonrpc"] = "2.0";
    reply["id"] = id;
    reply["result"] = std::move(result);
    return Dump(reply);
}

// The same envelope as text, with room for the line's end the transport adds.
std::string ResultReply(const Json& id, const RawResult& result) {
    constexpr std::string_view kHead = R"({"jsonrpc":"2.0","id":)";
    constexpr std::string_view kResult = R"(,"result":)";
    const std::string idText = Dump(id);
    std::string reply;
    reply.reserve(kHead.size() + idText.size() + kResult.size() + result.text.size() + 2);
    reply += kHead;
    reply += idText;
    reply += kResult;
    reply += result.text;
    reply += '}';
    return reply;
}

// Request ids are strings or integers; null, fractions and the rest are not ids.
bool IsId(const Json& id) { return id.is_string() || id.is_number_integer(); }

std::string InvalidRequest(const Json& id, std::string_view why) {
    return ErrorReply(id, kInvalidRequest, "Invalid Request: " + std::string(why));
}

}  // namespace

std::string ErrorReply(const Json& id, int code, std::string_view message) {
    Json reply = Json::object();
    reply["jsonrpc"] = "2.0";
    reply["id"] = id;
    reply["error"] = {{"code", code}, {"message", message}};
    return Dump(reply);
}

namespace {

// The bytes of eight, as the top bit of each, that are a quote, a backslash, a control
// character or not ASCII: the bytes the scan stops at. Only the lowest set bit is sure to be
// such a byte (a borrow may mark bytes above it), and only it is read.
constexpr std::uint64_t kOnes = ~std::uint64_t{0} / 255;
constexpr std::uint64_t CareMask(std::uint64_t w) {
    const std::uint64_t quote = w ^ (kOnes * '"');
    const std::uint64_t backslash = w ^ (kOnes * '\\');
    const std::uint64_t control = (w - kOnes * 0x20) & ~w;
    const std::uint64_t isQuote = (quote - kOnes) & ~quote;
    const std::uint64_t isBackslash = (backslash - kOnes) & ~backslash;
    return (control | isQuote | isBackslash | w) & (kOnes * 0x80);
}

// The escaped string, or false at the first byte that is not UTF-8.
bool AppendUtf8String(std::string& out, std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    out += '"';
    std::size_t run = 0;
    for (std::size_t i = 0; i < n;) {
        if (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, s + i, 8);
            if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);  // first byte lowest
            const std::uint64_t care = CareMask(w);
            if (care == 0) {
                i += 8;
                continue;
            }
            i += static_cast<std::size_t>(std::countr_zero(care)) / 8;
        }
        const unsigned char c = s[i];
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text.substr(i));
            if (length == 0) return false;
            i += length;
            continue;
        }
        if (c >= 0x20 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        out.append(text.data() + run, i - run);
        cast::AppendJsonEscape(out, c);
        run = ++i;
    }
    out.append(text.data() + run, n - run);
    out += '"';
    return true;
}

}  // namespace

void AppendString(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    if (AppendUtf8String(out, text)) return;
    out.resize(start);
    out += Dump(Json(std::string(text)));
}

int NestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) break;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

namespace {

// A name longer than this is not "id", and an id written longer is not read.
constexpr std::size_t kMaxKept = 256;

bool OutsideStrings(char c) {
    switch (c) {
        case ' ': case '\t': case '\r': case '\n':
        case '{': case '}': case '[': case ']': case ',': case ':':
        case '-': case '+': case '.':
        case 'e': case 'E': case 't': case 'r': case 'u': case 'f': case 'a': case 'l': case 's': case 'n':
            return true;
        default:
            return c >= '0' && c <= '9';
    }
}

}  // namespace

void IdFinder::Feed(std::string_view bytes) {
    for (const char c : bytes) {
        if (settled_) return;
        Byte(c);
    }
}

void IdFinder::EndValue() {
    inIdValue_ = false;
    keyIsId_ = false;
    const Json value = Json::parse(kept_, nullptr, false);
    if (IsId(value)) {
        id_ = value;
        settled_ = true;
    }
}

void IdFinder::Byte(char c) {
    if (inIdValue_ || inKey_) {
        if (kept_.size() < kMaxKept) {
            kept_ += c;
        } else {
            inIdValue_ = inKey_ = keyIsId_ = false;
        }
    }
    if (inString_) {
        if (escaped_) {
            escaped_ = false;
        } else if (c == '\\') {
            escaped_ = true;
        } else if (c == '"') {
            inString_ = false;
            if (inKey_) {
                inKey_ = false;
                const Json name = Json::parse('"' + kept_, nullptr, false);
                keyIsId_ = name.is_string() && name.get_ref<const std::string&>() == "id";
            }
        } else if (static_cast<unsigned char>(c) < 0x20) {
            settled_ = true;  // a control character: no JSON string holds one
        }
        return;
    }
    if (!OutsideStrings(c) && c != '"') {
        settled_ = true;
        return;
    }
    if (depth_ == 0 && c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '{') {
        settled_ = true;  // not an object, or past its end
        return;
    }
    if (depth_ == 1 && inIdValue_ && (c == ',' || c == '}')) {
        kept_.pop_back();
        EndValue();
        if (settled_) return;
    }
    switch (c) {
        case '"':
            inString_ = true;
            if (depth_ == 1 && expectKey_) {
                expectKey_ = false;
                inKey_ = true;
                kept_.clear();
            }
            break;
        case ':':
            if (depth_ == 1 && keyIsId_) {
                inIdValue_ = true;
                kept_.clear();
            }
            break;
        case ',':
            if (depth_ == 1) expectKey_ = true;
            break;
        case '{':
        case '[':
            if (++depth_ == 1) expectKey_ = true;
            if (depth_ == 2) inIdValue_ = keyIsId_ = false;  // an object or array is no id
            break;
        case '}':
        case ']':
            if (--depth_ == 0) settled_ = true;
            break;
        default:
            break;
    }
}

std::optional<std::string> HandleMessage(std::string_view message, MethodHandler& handler) {
    const Json null;
    if (NestingDepth(message, kMaxNesting) > kMaxNesting) {
        // The error still reaches its request, wherever the id stands.
        IdFinder finder;
        finder.Feed(message);
        return InvalidRequest(finder.Id(), "nested deeper than " + std::to_string(kMaxNesting) + " levels");
    }
    const Json j = Json::parse(message, nullptr, false);
    if (j.is_discarded()) return ErrorReply(null, kParseError, "Parse error");
    if (j.is_array()) return InvalidRequest(null, "batches are not accepted; send one message per line");
    if (!j.is_object()) return InvalidRequest(null, "a message is a JSON object");

    const auto idIt = j.find("id");
    const bool hasId = idIt != j.end();
    if (hasId && !IsId(*idIt)) return InvalidRequest(null, "id must be a string or an integer");
    const Json& id = hasId ? *idIt : null;

    const auto version = j.find("jsonrpc");
    if (version == j.end() || *version != "2.0") return InvalidRequest(id, "jsonrpc must be \"2.0\"");

    const auto method = j.find("method");
    if (method == j.end()) {
        // A response to a request of ours: none are sent, so there is nothing to match.
        if (hasId && (j.contains("result") || j.contains("error"))) return std::nullopt;
        return InvalidRequest(id, "no method");
    }
    if (!method->is_string()) return InvalidRequest(id, "method must be a string");
    const auto paramsIt = j.find("params");
    const Json& params = paramsIt == j.end() ? null : *paramsIt;
    const std::string& name = method->get_ref<const std::string&>();

    if (!hasId) {
        if (params.is_null() || params.is_object()) {
            try {
                handler.Notify(name, params);
            } catch (const std::exception&) {
                // A notification has no reply to carry the failure.
            }
        }
        return std::nullopt;
    }
    if (!params.is_null() && !params.is_object())
        return ErrorReply(id, kInvalidParams, "Invalid params: params must be an object");
    try {
        Outcome outcome = handler.Call(name, params);
        if (Error* error = std::get_if<Error>(&outcome)) return ErrorReply(id, error->code, error->message);
        if (RawResult* raw = std::get_if<RawResult>(&outcome)) return ResultReply(id, *raw);
        return ResultReply(id, std::move(std::get<Json>(outcome)));
    } catch (const std::exception& e) {
        return ErrorReply(id, kInternalError, std::string("Internal error: ") + e.what());
    }
}

}  // namespace orvan::cli::jsonrpc
