#include "cast/chart_json.h"

#include <charconv>
#include <cstring>
#include <span>

#include "cast/json_block.h"

namespace orvan::cast {

void AppendJsonEscape(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
    }
}

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || c == '"' || c == '\\')
            AppendJsonEscape(out, byte);
        else
            out += c;
    }
    out += '"';
}

namespace {

void AppendNumber(std::string& out, long long value) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

void AppendText(std::string& out, std::string_view text, TextConverter convert) {
    if (convert == nullptr)
        AppendJsonString(out, text);
    else
        AppendJsonString(out, convert(text));
}

void AppendKey(std::string& out, std::string_view key) {
    out += '"';
    out += key;
    out += "\":";
}

// What may follow a line to the object's end: the other palaces' keys and brackets; it
// also covers the fixed run of spaces a short line is written over.
constexpr std::size_t kAfterLine = kPalaceCount * 16 + 8;
static_assert(kAfterLine >= JsonBlock::kPaddedRun);

// The usual line's padding goes out as one fixed run of spaces with the text over it, so
// only the text's own length picks a branch.
void WriteLines(JsonBlock& j, std::span<const PalaceLine> lines) {
    char* at = j.Cursor();
    const char* end = j.End();
    *at++ = '[';
    for (const PalaceLine& line : lines) {
        const std::size_t length = line.Length();
        if (static_cast<std::size_t>(end - at) < length + 3 + kAfterLine) {
            at = j.Reserve(at, length + 3 + kAfterLine);
            end = j.End();
        }
        *at++ = '"';
        if (length <= JsonBlock::kPaddedRun) {
            at = JsonBlock::PutPadded(at, line.lead, line.text, length);
        } else {
            at = JsonBlock::PutSpaces(at, line.lead);
            CopyShort(at, line.text.data(), line.text.size());
            at = JsonBlock::PutSpaces(at + line.text.size(), line.trail);
        }
        *at++ = '"';
        *at++ = ',';
    }
    if (at[-1] == ',') --at;
    *at++ = ']';
    j.SetCursor(at);
}

// Room for the object without a converter, but for the palace lines: the fixed texts, the
// sheet's texts and a guess of the lines' size; each line makes sure of its own room and
// of what may follow it as it is written, so the lines are read once.
std::size_t FirstChartBytes(const ChartSheet& sheet) {
    constexpr std::size_t kFixed = 256 + kRejectedMessage.size();  // keys, braces, the number
    constexpr std::size_t kLineGuess = 48;                         // most lines are shorter
    std::size_t most = kFixed + sheet.yinYangLabel.size() + sheet.destinyElement.size() + sheet.bureau.size();
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos)
        most += 2 * (Name(BranchAt(pos)).size() + 4) + sheet.SmallLimit(pos).size() + 3 +
                kLineGuess * sheet.Palace(pos).Lines().size();
    return most;
}

// The engine's texts are literals of its tables and need no escaping (a test over every
// valid input holds it to that), so they are copied as they are.
void WriteChart(std::string& out, ChartResult result, const ChartSheet& sheet) {
    JsonBlock j(out, FirstChartBytes(sheet));
    const bool rejected = result == ChartResult::Rejected;
    j.Raw(rejected ? R"({"result":"Rejected","message":)" : R"({"result":"Accepted")");
    if (rejected) j.Quoted(kRejectedMessage);
    j.Raw(R"(,"yinYangLabel":)");
    j.Quoted(sheet.yinYangLabel);
    j.Raw(R"(,"destinyElement":)");
    j.Quoted(sheet.destinyElement);
    j.Raw(R"(,"bureau":)");
    j.Quoted(sheet.bureau);
    j.Raw(R"(,"lifePalacePos":)");
    j.Number(sheet.lifePalacePos);
    j.Raw(R"(,"smallLimits":{)");
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        if (pos > 1) j.Char(',');
        j.Key(Name(BranchAt(pos)));
        j.Quoted(sheet.SmallLimit(pos));
    }
    j.Raw(R"(},"palaces":{)");
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        if (pos > 1) j.Char(',');
        j.Key(Name(BranchAt(pos)));
        WriteLines(j, sheet.Palace(pos).Lines());
    }
    j.Raw("}}");
}

}  // namespace

bool NeedsJsonEscape(std::string_view text) {
    for (const char c : text)
        if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return true;
    return false;
}

void AppendChartJson(std::string& out, ChartResult result, const ChartSheet& sheet,
                     TextConverter convert) {
    if (convert == nullptr) {
        WriteChart(out, result, sheet);
        return;
    }
    // Converted texts are new strings, escaped as any other.
    const bool rejected = result == ChartResult::Rejected;
    out += rejected ? R"({"result":"Rejected","message":)" : R"({"result":"Accepted")";
    if (rejected) AppendJsonString(out, kRejectedMessage);
    out += ',';
    AppendKey(out, "yinYangLabel");
    AppendText(out, sheet.yinYangLabel, convert);
    out += ',';
    AppendKey(out, "destinyElement");
    AppendText(out, sheet.destinyElement, convert);
    out += ',';
    AppendKey(out, "bureau");
    AppendText(out, sheet.bureau, convert);
    out += ',';
    AppendKey(out, "lifePalacePos");
    AppendNumber(out, sheet.lifePalacePos);

    out += R"(,"smallLimits":{)";
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        if (pos > 1) out += ',';
        AppendKey(out, Name(BranchAt(pos)));
        AppendText(out, sheet.SmallLimit(pos), convert);
    }
    out += R"(},"palaces":{)";
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        if (pos > 1) out += ',';
        AppendKey(out, Name(BranchAt(pos)));
        out += '[';
        bool first = true;
        for (const PalaceLine& line : sheet.Palace(pos).Lines()) {
            if (!first) out += ',';
            first = false;
            AppendText(out, line.Render(), convert);
        }
        out += ']';
    }
    out += "}}";
}

void AppendErrorJson(std::string& out, long long lineNumber, std::string_view reason) {
    std::string message = "line ";
    AppendNumber(message, lineNumber);
    message += ": ";
    message += reason;
    out += R"({"error":)";
    AppendJsonString(out, message);
    out += '}';
}

void AppendRefusalJson(std::string& out, const Refusal& refusal) {
    out += R"({"field":)";
    AppendJsonString(out, refusal.field);
    out += R"(,"value":)";
    AppendJsonString(out, refusal.value);
    out += R"(,"accepted":)";
    AppendJsonString(out, refusal.accepted);
    out += R"(,"reason":)";
    AppendJsonString(out, refusal.reason);
    out += '}';
}

}  // namespace orvan::cast
