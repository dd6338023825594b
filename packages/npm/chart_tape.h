#pragma once
// The npm package's chart as JSON text plus words: the palace lines, the palace stems, the
// brightness ratings and the viewing year's transformations, the parts JSON.parse is slowest
// on (a hundred and fifty padded texts, small objects and lists of short strings), leave the
// cast before its JSON is written (which then holds their lists empty, the stems null) and
// go as numbers into a table of strings both sides keep. The texts
// recur from chart to chart, so each crosses once and the JavaScript side shares one string
// for it; it fills the empty lists back in, giving the object JSON.parse of the command
// line's bytes gives.
//
// The words: kind, the JSON text's address and size, the new strings' address and size,
// the reset flag (the JavaScript side drops its table first), the count of new strings and
// each one's byte size (the strings lie one after the other, UTF-8), then for kParts the
// twelve palaces in ring order from Dan (count, string numbers) and, when the flag after
// them is 1 (the chart has its layers): a flag and the twelve palace stems when it is 1, the
// twelve palaces' ratings (count, then key and level string numbers) and the viewing year's
// transformations (count, then key, star and palace, 0 for null).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cast/cast.h"

namespace orvan::npm {

// Byte strings numbered 0, 1, ... in the order first seen, found by an open table of hashes.
class ByteTable {
public:
    // The number of `bytes`, and whether it is new.
    std::pair<std::int32_t, bool> Add(std::string_view bytes);
    std::size_t Size() const { return ends_.size(); }
    std::size_t Bytes() const { return arena_.size(); }
    std::string_view At(std::int32_t number) const;
    // Where the bytes of `number` start, for a caller that keeps it: valid until Clear.
    std::uint32_t Begin(std::int32_t number) const { return number == 0 ? 0 : ends_[static_cast<std::size_t>(number) - 1]; }
    const char* Data() const { return arena_.data(); }
    void Clear();

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::int32_t number = -1;  // -1: empty
    };
    void Grow();

    std::vector<Slot> slots_;
    std::string arena_;
    std::vector<std::uint32_t> ends_;  // where each string ends in arena_
};

class ChartTape {
public:
    static constexpr std::int32_t kParts = 0;    // the text, with the parts in the words
    static constexpr std::int32_t kText = 1;     // the whole chart in the text
    static constexpr std::int32_t kRefusal = 2;  // the text is the refusal's JSON

    // Past these the table starts again, so texts that never recur cannot grow it.
    static constexpr std::size_t kMaxStrings = 1 << 16;
    static constexpr std::size_t kMaxStringBytes = 1 << 21;

    // Starts the words of one answer.
    void Begin();
    // Moves the palace lines (and the ratings, when the cast has its layers) into the words;
    // `cast` then writes empty lists for them. False, and `cast` as it was, when a text would
    // need escaping in the JSON: such a chart goes as text.
    bool TakeParts(cast::Cast& cast);
    // The words with `text` (kept by the caller until the next call) as the answer of `kind`.
    const std::vector<std::int32_t>& Finish(std::int32_t kind, std::string_view text);

private:
    std::int32_t Number(char kind, std::size_t lead, std::string_view text, std::size_t trail);

    // The texts are mostly the engine's literals, met again at the same address: a slot per
    // address remembers the number, checked against the table's bytes before it is used.
    struct Recent {
        const char* data = nullptr;
        std::uint32_t size = 0;
        std::uint32_t textAt = 0;  // where the text is among the table's bytes
        std::uint16_t lead = 0;
        std::uint16_t trail = 0;
        char kind = 0;
        std::int32_t number = -1;
    };
    static constexpr std::size_t kRecentSlots = 2048;  // a power of two

    ByteTable strings_;
    std::vector<Recent> recent_ = std::vector<Recent>(kRecentSlots);
    std::vector<bool> needsEscape_;  // by string number
    bool escaped_ = false;
    bool reset_ = false;
    std::string key_;
    std::vector<std::int32_t> newSizes_;
    std::string newBytes_;
    std::vector<std::int32_t> parts_;
    std::vector<std::int32_t> words_;
};

}  // namespace orvan::npm
