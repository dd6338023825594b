// The Vietnamese birth sentences on arbitrary text: a typed place or field value lands in a
// sentence's slots, so every row is also tried with the input cut into its slots. Nothing
// crashes, and what comes back is never empty for a sentence that was not.

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/check.h"
#include "reading/birth_texts.h"

namespace {

// The row's English with each {slot} replaced by the next piece of `pieces` (cut at '|').
std::string Filled(std::string_view pattern, std::string_view pieces) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const std::size_t open = pattern.find('{', i);
        const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
        if (close == std::string_view::npos) {
            out.append(pattern.substr(i));
            break;
        }
        out.append(pattern.substr(i, open - i));
        const std::size_t cut = pieces.find('|');
        out.append(pieces.substr(0, cut));
        pieces = cut == std::string_view::npos ? std::string_view{} : pieces.substr(cut + 1);
        i = close + 1;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string plain = orvan::reading::BirthTextInVietnamese(bytes);
    ORVAN_FUZZ_CHECK(bytes.empty() || !plain.empty());
    if (size == 0) return 0;
    const auto rows = orvan::reading::BirthTextRows();
    const auto& row = rows[data[0] % rows.size()];
    const std::string sentence = Filled(row.english, bytes.substr(1));
    ORVAN_FUZZ_CHECK(sentence.empty() || !orvan::reading::BirthTextInVietnamese(sentence).empty());
    return 0;
}
