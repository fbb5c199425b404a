#include "PublicFunction.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace PublicFunction {
namespace {

// Marks a byte that is not a hex digit in kDigitValue; bit 4 set, low nibble clear.
constexpr unsigned char kNotDigit = 0x10;

// The value of every byte read as a hex digit, kNotDigit for the separators.
constexpr std::array<unsigned char, 256> kDigitValue = [] {
    std::array<unsigned char, 256> table{};
    table.fill(kNotDigit);
    for (unsigned char i = 0; i < 10; ++i) {
        table[std::size_t{'0'} + i] = i;
    }
    for (unsigned char i = 0; i < 6; ++i) {
        table[std::size_t{'A'} + i] = static_cast<unsigned char>(10 + i);
        table[std::size_t{'a'} + i] = static_cast<unsigned char>(10 + i);
    }
    return table;
}();

// The group written for every byte value: two capital digits and a space, padded to four bytes
// with a second space so that a group can be stored as one 32-bit word.
using HexGroup = std::array<char, 4>;
constexpr std::array<HexGroup, 256> kHexGroup = [] {
    constexpr char digits[] = "0123456789ABCDEF";
    std::array<HexGroup, 256> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = {digits[i >> 4], digits[i & 15], ' ', ' '};
    }
    return table;
}();

unsigned char ByteOf(char c) {
    return static_cast<unsigned char>(c);
}

// The three bytes of a group "HL " looked up in one table each: OR-ing the three entries gives
// the decoded byte, with kBrokenGroup set when the bytes are not digit, digit, separator.
constexpr std::uint16_t kBrokenGroup = 0x100;
using GroupTable = std::array<std::uint16_t, 256>;
constexpr GroupTable MakeGroupTable(int position) {
    GroupTable table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const unsigned value = kDigitValue[i];
        const bool digit = value != kNotDigit;
        if (position == 2) {
            table[i] = digit ? kBrokenGroup : 0;
        } else {
            table[i] = static_cast<std::uint16_t>(!digit          ? kBrokenGroup
                                                  : position == 0 ? value << 4
                                                                  : value);
        }
    }
    return table;
}
constexpr GroupTable kGroupHigh = MakeGroupTable(0);
constexpr GroupTable kGroupLow = MakeGroupTable(1);
constexpr GroupTable kGroupSeparator = MakeGroupTable(2);

// The group at in, decoded, or kBrokenGroup set.
unsigned DecodeGroup(const char* in) {
    return kGroupHigh[ByteOf(in[0])] | kGroupLow[ByteOf(in[1])] | kGroupSeparator[ByteOf(in[2])];
}

// Decodes whole groups "HL" + one separator from in on, as long as the text keeps that layout
// and out has room; hex text written by StringToHexText goes through here at a fixed stride.
// Advances in and out past what it decoded.
void DecodeGroups(const char*& in, const char* inEnd, char*& out, const char* outEnd) {
    constexpr std::ptrdiff_t kGroupsPerStep = 4;
    while (inEnd - in >= 3 * kGroupsPerStep && outEnd - out >= kGroupsPerStep) {
        std::array<unsigned, kGroupsPerStep> bytes{};
        unsigned broken = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = DecodeGroup(in + 3 * i);
            broken |= bytes[i];
        }
        if ((broken & kBrokenGroup) != 0) {
            break;
        }
        for (const unsigned byte : bytes) {
            *out++ = static_cast<char>(byte);
        }
        in += 3 * kGroupsPerStep;
    }
    while (inEnd - in >= 3 && out != outEnd) {
        const unsigned byte = DecodeGroup(in);
        if ((byte & kBrokenGroup) != 0) {
            break;
        }
        *out++ = static_cast<char>(byte);
        in += 3;
    }
}

// The number of digit bytes in text. The compiler vectorises the inner loop, whose byte-wide
// counter cannot overflow in 255 steps.
std::size_t CountDigits(std::string_view text) {
    std::size_t count = 0;
    while (!text.empty()) {
        const std::string_view block = text.substr(0, 255);
        text.remove_prefix(block.size());
        unsigned char blockCount = 0;
        for (const char c : block) {
            const unsigned char b = ByteOf(c);
            const bool decimal = static_cast<unsigned char>(b - '0') < 10;
            const bool letter = static_cast<unsigned char>((b | 0x20) - 'a') < 6;
            blockCount = static_cast<unsigned char>(blockCount + (decimal | letter));
        }
        count += blockCount;
    }
    return count;
}

} // namespace

bool IsHexDigit(char c) {
    return kDigitValue[ByteOf(c)] != kNotDigit;
}

int HexDigitValue(char c) {
    return kDigitValue[ByteOf(c)] & 15;
}

std::size_t HexTextToBuffer(std::string_view hexText, std::span<char> buffer) {
    const char* in = hexText.data();
    const char* const inEnd = in + hexText.size();
    char* out = buffer.data();
    char* const outEnd = out + buffer.size();
    // The next digit from in on, or kNotDigit once the text is used up.
    const auto nextDigit = [&in, inEnd] {
        while (in != inEnd) {
            const unsigned char value = kDigitValue[ByteOf(*in++)];
            if (value != kNotDigit) {
                return value;
            }
        }
        return kNotDigit;
    };
    while (out != outEnd) {
        DecodeGroups(in, inEnd, out, outEnd);
        if (out == outEnd) {
            break;
        }
        // Any other layout: one pair, however its digits are spread.
        const unsigned high = nextDigit();
        const unsigned low = nextDigit();
        if (low == kNotDigit) {
            break; // the text ended, perhaps on a lone high digit
        }
        *out++ = static_cast<char>((high << 4) | low);
    }
    return static_cast<std::size_t>(out - buffer.data());
}

std::string HexTextToString(std::string_view hexText) {
    std::string bytes(CountDigits(hexText) / 2, '\0');
    HexTextToBuffer(hexText, bytes);
    return bytes;
}

std::string StringToHexText(std::string_view text) {
    std::string hex;
    if (text.size() > hex.max_size() / 3) {
        throw std::length_error("text too long to write as hex text");
    }
    if (text.empty()) {
        return hex;
    }
    hex.resize(text.size() * 3);
    char* out = hex.data();
    // Each group is stored as four bytes; the fourth is overwritten by the next group, so the
    // last group, which has no successor inside the string, is stored as three.
    const std::string_view allButLast = text.substr(0, text.size() - 1);
    for (const char c : allButLast) {
        std::memcpy(out, kHexGroup[ByteOf(c)].data(), 4);
        out += 3;
    }
    std::memcpy(out, kHexGroup[ByteOf(text.back())].data(), 3);
    return hex;
}

} // namespace PublicFunction
