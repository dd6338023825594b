// The chart's palace lines and ratings as numbers into a shared table of strings
// (chart_tape.h).

#include "packages/npm/chart_tape.h"

#include <cstring>
#include <span>

#include "cast/chart_json.h"
#include "reading/brightness.h"

namespace orvan::npm {

namespace {

std::uint64_t Load8(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// The size and three eight-byte samples, enough to tell the table's few hundred texts apart
// (which the comparison then settles): padded lines differ at their ends, not in the spaces.
std::uint32_t Hash(std::string_view bytes) {
    const std::size_t n = bytes.size();
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    const auto mix = [&h](std::uint64_t word) {
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    };
    if (n >= 8) {
        mix(Load8(bytes.data()));
        mix(Load8(bytes.data() + n / 2 - (n / 2 >= 4 ? 4 : 0)));
        mix(Load8(bytes.data() + n - 8));
    } else {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < n; ++i) word |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
        mix(word);
    }
    return static_cast<std::uint32_t>(h ^ (h >> 29));
}

// memcmp in WebAssembly goes a byte at a time; these texts are short.
bool SameBytes(const char* a, const char* b, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        if (Load8(a + i) != Load8(b + i)) return false;
    for (; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

std::string_view ByteTable::At(std::int32_t number) const {
    const auto n = static_cast<std::size_t>(number);
    const std::uint32_t begin = n == 0 ? 0 : ends_[n - 1];
    return std::string_view(arena_).substr(begin, ends_[n] - begin);
}

void ByteTable::Clear() {
    slots_.clear();
    arena_.clear();
    ends_.clear();
}

void ByteTable::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.number < 0) continue;
        std::size_t i = slot.hash & mask;
        while (slots_[i].number >= 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

std::pair<std::int32_t, bool> ByteTable::Add(std::string_view bytes) {
    if (2 * (ends_.size() + 1) > slots_.size()) Grow();
    const std::uint32_t hash = Hash(bytes);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    for (; slots_[i].number >= 0; i = (i + 1) & mask)
        if (slots_[i].hash == hash && At(slots_[i].number) == bytes) return {slots_[i].number, false};
    const auto number = static_cast<std::int32_t>(ends_.size());
    arena_ += bytes;
    ends_.push_back(static_cast<std::uint32_t>(arena_.size()));
    slots_[i] = Slot{hash, number};
    return {number, true};
}

void ChartTape::Begin() {
    if (strings_.Size() >= kMaxStrings || strings_.Bytes() >= kMaxStringBytes) {
        strings_.Clear();
        needsEscape_.clear();
        recent_.assign(kRecentSlots, Recent{});
        reset_ = true;
    }
    newSizes_.clear();
    newBytes_.clear();
    parts_.clear();
    escaped_ = false;
}

// A line is keyed by its padding and text, a plain string by its text: the first byte keeps
// the two kinds apart. A new one goes out padded, as the JSON shows it.
std::int32_t ChartTape::Number(char kind, std::size_t lead, std::string_view text, std::size_t trail) {
    const std::size_t keyHead = kind == 'L' ? 3 : 1;  // the kind, and the line's padding
    const auto address = reinterpret_cast<std::uintptr_t>(text.data());
    const auto spread = static_cast<std::uint32_t>(address * 0x9E3779B1u + lead * 0x85EBCA77u + trail * 0xC2B2AE3Du);
    Recent& recent = recent_[(spread >> 16) & (kRecentSlots - 1)];
    if (recent.data == text.data() && recent.size == text.size() && recent.lead == lead && recent.trail == trail &&
        recent.kind == kind && SameBytes(strings_.Data() + recent.textAt, text.data(), text.size())) {
        if (needsEscape_[static_cast<std::size_t>(recent.number)]) escaped_ = true;
        return recent.number;
    }
    key_.assign(1, kind);
    if (kind == 'L') {
        key_ += static_cast<char>(lead);
        key_ += static_cast<char>(trail);
    }
    key_ += text;
    const auto [number, added] = strings_.Add(key_);
    if (added) {
        needsEscape_.push_back(cast::NeedsJsonEscape(text));
        newBytes_.append(lead, ' ');
        newBytes_ += text;
        newBytes_.append(trail, ' ');
        newSizes_.push_back(static_cast<std::int32_t>(lead + text.size() + trail));
    }
    recent = Recent{text.data(), static_cast<std::uint32_t>(text.size()),
                    static_cast<std::uint32_t>(strings_.Begin(number) + keyHead), static_cast<std::uint16_t>(lead),
                    static_cast<std::uint16_t>(trail), kind, number};
    // The JSON writer copies these texts as they are; one that would need escaping leaves
    // the whole chart to the text, for JSON.parse to read as it would.
    if (needsEscape_[static_cast<std::size_t>(number)]) escaped_ = true;
    return number;
}

bool ChartTape::TakeParts(cast::Cast& cast) {
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        const std::span<const PalaceLine> lines = cast.sheet.Palace(pos).Lines();
        parts_.push_back(static_cast<std::int32_t>(lines.size()));
        for (const PalaceLine& line : lines) parts_.push_back(Number('L', line.lead, line.text, line.trail));
    }
    // A rejected chart writes "layers": null, whatever was read; otherwise the palace stems,
    // the ratings and the viewing year's transformations go too.
    const bool ratings = cast.hasLayers && cast.result == ChartResult::Accepted;
    parts_.push_back(ratings ? 1 : 0);
    if (ratings) {
        const reading::Layers& layers = cast.layers;
        parts_.push_back(layers.palaceStems ? 1 : 0);
        if (layers.palaceStems)
            for (const Stem stem : *layers.palaceStems) parts_.push_back(Number('S', 0, Name(stem), 0));
        for (const reading::PalaceRatings& palace : layers.brightness) {
            parts_.push_back(static_cast<std::int32_t>(palace.size()));
            for (const reading::RatedLine& rated : palace) {
                parts_.push_back(Number('S', 0, rated.key, 0));
                parts_.push_back(Number('S', 0, reading::LevelLetter(rated.level), 0));
            }
        }
        parts_.push_back(static_cast<std::int32_t>(layers.viewingYear.marks.size()));
        for (const reading::YearMark& mark : layers.viewingYear.marks) {
            parts_.push_back(Number('S', 0, mark.key, 0));
            parts_.push_back(Number('S', 0, mark.starKey, 0));
            parts_.push_back(mark.pos);  // kNoPos, 0, is null
        }
    }
    if (escaped_) return false;
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) cast.sheet.Palace(pos).Clear();
    if (ratings) {
        cast.layers.palaceStems.reset();  // written null, filled in again on the other side
        for (reading::PalaceRatings& palace : cast.layers.brightness) palace.clear();
        cast.layers.viewingYear.marks.clear();
    }
    return true;
}

const std::vector<std::int32_t>& ChartTape::Finish(std::int32_t kind, std::string_view text) {
    // Addresses in the module's memory: 32-bit WebAssembly pointers.
    const auto address = [](const char* p) { return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(p)); };
    words_.clear();
    words_.push_back(kind);
    words_.push_back(address(text.data()));
    words_.push_back(static_cast<std::int32_t>(text.size()));
    words_.push_back(address(newBytes_.data()));
    words_.push_back(static_cast<std::int32_t>(newBytes_.size()));
    words_.push_back(reset_ ? 1 : 0);
    words_.push_back(static_cast<std::int32_t>(newSizes_.size()));
    words_.insert(words_.end(), newSizes_.begin(), newSizes_.end());
    if (kind == kParts) words_.insert(words_.end(), parts_.begin(), parts_.end());
    reset_ = false;
    return words_;
}

}  // namespace orvan::npm
