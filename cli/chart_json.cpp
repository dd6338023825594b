#include "cli/chart_json.h"

#include <charconv>

namespace orvan::cli {

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0xF];
                } else {
                    out += c;
                }
        }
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

bool NeedsEscape(std::string_view text) {
    for (const char c : text)
        if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return true;
    return false;
}

// A palace line with its spaces, put together in the output without a temporary.
void AppendLine(std::string& out, const PalaceLine& line, TextConverter convert) {
    if (convert != nullptr || NeedsEscape(line.text)) {
        AppendText(out, line.Render(), convert);
        return;
    }
    out += '"';
    out.append(line.lead, ' ');
    out.append(line.text);
    out.append(line.trail, ' ');
    out += '"';
}

void AppendKey(std::string& out, std::string_view key) {
    out += '"';
    out += key;
    out += "\":";
}

}  // namespace

void AppendChartJson(std::string& out, ChartResult result, const ChartSheet& sheet,
                     TextConverter convert) {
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
            AppendLine(out, line, convert);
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

}  // namespace orvan::cli
