#pragma once
// Splits a fuzz input into fields, so one byte string can drive several parameters.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace orvan::fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    // The bytes up to the next NUL (or the end), consumed.
    std::string_view Text() {
        const std::size_t end = rest_.find('\0');
        const std::string_view text = rest_.substr(0, end);
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        return text;
    }

    // Four bytes as an integer; missing bytes read as zero.
    std::int32_t Int() {
        std::uint32_t raw = 0;
        const std::size_t n = rest_.size() < 4 ? rest_.size() : 4;
        std::memcpy(&raw, rest_.data(), n);
        rest_.remove_prefix(n);
        return static_cast<std::int32_t>(raw);
    }

    std::string_view Rest() const { return rest_; }

private:
    std::string_view rest_;
};

}  // namespace orvan::fuzz
