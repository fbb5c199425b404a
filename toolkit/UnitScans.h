#pragma once

// Scans of narrow and UTF-16 text for the conversions' common cases, eight bytes at a time: where
// a run of ASCII ends, and where a unit that needs a closer look may stand.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace UnitScans {

namespace Detail {

// The eight bytes of text from data, in the machine's order.
inline std::uint64_t Word(const void* data) {
    std::uint64_t word = 0;
    std::memcpy(&word, data, sizeof word);
    return word;
}

constexpr std::uint64_t kEveryByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;

// Whether some byte of word may be byte: never false when one is (it may be true when none is).
constexpr bool MayHoldByte(std::uint64_t word, unsigned char byte) {
    const std::uint64_t x = word ^ (kEveryByte * byte);
    return ((x - kEveryByte) & ~x & kHighBits) != 0;
}

} // namespace Detail

// The offset of the first unit at or after from that is not ASCII (0x80 on), or text.size().
inline std::size_t AsciiRunEnd(std::string_view text, std::size_t from) {
    std::size_t i = from;
    while (i + 8 <= text.size() && (Detail::Word(text.data() + i) & Detail::kHighBits) == 0) {
        i += 8;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) {
        ++i;
    }
    return i;
}

inline std::size_t AsciiRunEnd(std::u16string_view text, std::size_t from) {
    // Each 16-bit lane of a word is one unit, in either byte order.
    constexpr std::uint64_t kNotAscii = 0xFF80FF80FF80FF80;
    std::size_t i = from;
    while (i + 4 <= text.size() && (Detail::Word(text.data() + i) & kNotAscii) == 0) {
        i += 4;
    }
    while (i < text.size() && text[i] < 0x80) {
        ++i;
    }
    return i;
}

// An offset at or after from, no later than the first unit of text whose bytes hold first or
// second, or text.size(): the units before it hold neither byte.
inline std::size_t SkipUnitsWithout(std::u16string_view text, std::size_t from, unsigned char first,
                                    unsigned char second) {
    std::size_t i = from;
    while (i + 4 <= text.size()) {
        const std::uint64_t word = Detail::Word(text.data() + i);
        if (Detail::MayHoldByte(word, first) || Detail::MayHoldByte(word, second)) {
            break;
        }
        i += 4;
    }
    return i;
}

} // namespace UnitScans
