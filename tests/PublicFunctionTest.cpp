/*
 * Pins down a small hex codec in both directions: bytes become hex text, and loosely formatted hex
 * text becomes bytes, as a string or in a bounded buffer. Tables of exact results fix the layout
 * and the pairing of digits first. The encoder's output then serves as input for the decoding
 * tests with long texts, limited buffers and random bytes, and the decoded bytes are compared with
 * the ones encoded. Inputs are counted strings, because zero bytes are ordinary data here.
 */
#include "PublicFunction.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;
using PublicFunction::HexDigitValue;
using PublicFunction::HexTextToBuffer;
using PublicFunction::HexTextToString;
using PublicFunction::IsHexDigit;
using PublicFunction::StringToHexText;

namespace {

struct Case {
    std::string input;
    std::string expected;
};

// Hex text of `pairs` bytes counting up from 0, in the layout StringToHexText writes.
std::string CountingHex(std::size_t pairs, std::string* bytes = nullptr) {
    std::string plain;
    for (std::size_t i = 0; i < pairs; ++i) {
        // The values start 3, 10, 17 and wrap modulo 256. As 7 is odd, 256 pairs in a row hold
        // each byte value once, so a lost or shifted byte shows up.
        plain.push_back(static_cast<char>(i * 7 + 3));
    }
    if (bytes != nullptr) {
        *bytes = plain;
    }
    return StringToHexText(plain);
}

TEST(HexDigit, ClassifiesEveryByte) {
    const std::string digits = "0123456789abcdef";
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const char lower = (b >= 'A' && b <= 'Z') ? static_cast<char>(b + 32) : c;
        const std::size_t pos = b == 0 ? std::string::npos : digits.find(lower);
        SCOPED_TRACE(b);
        EXPECT_EQ(IsHexDigit(c), pos != std::string::npos);
        // A non-digit has the value 0, just like the digit "0", so only IsHexDigit tells the two
        // apart.
        EXPECT_EQ(HexDigitValue(c), pos == std::string::npos ? 0 : static_cast<int>(pos));
    }
}

TEST(HexDigit, NeighboursOfTheDigitRangesAreSeparators) {
    // These are the bytes just outside "0" to "9", "A" to "F" and "a" to "f", where a range check
    // that is off by one would show.
    for (const char c : "\x2F\x3A\x40\x47\x60\x67"s) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_FALSE(IsHexDigit(c));
        EXPECT_EQ(HexDigitValue(c), 0);
    }
}

TEST(StringToHexText, WritesTwoCapitalDigitsAndASpacePerByte) {
    // The s suffix keeps the length of literals with a zero byte; without it "A\0B" would arrive
    // as "A".
    const std::vector<Case> cases = {
        {"", ""},
        {"Hello", "48 65 6C 6C 6F "},
        {"\xFF", "FF "},
        {"\r\n", "0D 0A "},
        {"\0"s, "00 "},
        {"A\0B"s, "41 00 42 "},
        {"\x80\x9F\xAB\xCD\xEF", "80 9F AB CD EF "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringToHexText(c.input), c.expected) << "input of " << c.input.size();
    }
}

TEST(StringToHexText, CoversEveryByteValue) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const std::string hex = StringToHexText(all);
    // Stops the test here on a short result, since substr below throws when its start lies past
    // the end.
    ASSERT_EQ(hex.size(), 3U * 256U);
    const std::string digits = "0123456789ABCDEF";
    for (int b = 0; b < 256; ++b) {
        const std::string expected = {digits[static_cast<std::size_t>(b >> 4)],
                                      digits[static_cast<std::size_t>(b & 15)], ' '};
        EXPECT_EQ(hex.substr(static_cast<std::size_t>(b) * 3, 3), expected) << b;
    }
}

TEST(HexTextToString, SkipsSeparatorsAndDropsALoneLastDigit) {
    // Digits pair up in order whatever stands between them: in "0x41" the 0 and the 4 make 0x04,
    // and the 1 left over is dropped.
    const std::vector<Case> cases = {
        {"", ""},
        {"gg zz", ""},
        {"   ", ""},
        {"4", ""},
        {"48656C6C6F", "Hello"},
        {"48 65 6c 6C 6f", "Hello"},
        {"48 65 6C 6C 6F ", "Hello"},
        {"4 8-6:5", "He"},
        {"0x41", "\x04"},
        {"abc", "\xAB"},
        {"00", "\0"s},
        {"41 00 42", "A\0B"s},
        {"41\r\n42\t43", "ABC"},
        // The scan is by byte: the trail bytes 0x41 and 0x42 of two double-byte characters are
        // the digits "A" and "B".
        {"\x81\x41\x81\x42", "\xAB"},
        {"\xC6\xC7\xE6\xE7 fF", "\xFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HexTextToString(c.input), c.expected) << "input \"" << c.input << '"';
    }
}

TEST(HexTextToString, PairsSpanLongRunsOfSeparators) {
    // The first digit must be remembered across the whole second gap. Steps of 7 put the digits at
    // varied offsets, up to a gap of 1197.
    for (std::size_t gap = 0; gap < 1200; gap += 7) {
        const std::string text = std::string(gap, ' ') + "4" + std::string(gap, '-') + "1";
        ASSERT_EQ(HexTextToString(text), "A") << "gap " << gap;
    }
}

TEST(HexTextToString, DecodesLongTextsInFull) {
    for (const std::size_t pairs : {1023U, 1024U, 1025U, 5000U, 70000U}) {
        std::string bytes;
        const std::string hex = CountingHex(pairs, &bytes);
        EXPECT_EQ(HexTextToString(hex), bytes) << pairs << " pairs";
    }
}

TEST(HexTextToBuffer, WritesAtMostTheSpanAndNothingBeyondTheRun) {
    struct BoundCase {
        std::size_t pairs;
        std::size_t capacity;
    };
    const std::vector<BoundCase> cases = {
        {0, 16},      {5, 0},       {5, 16},      {1023, 1023}, {1024, 1023},
        {1024, 1024}, {1025, 1024}, {5000, 1023}, {5000, 6000},
    };
    constexpr std::size_t kGuard = 64;
    constexpr char kUntouched = '\x5A';
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pairs << " pairs into " << c.capacity);
        std::string bytes;
        const std::string hex = CountingHex(c.pairs, &bytes);
        std::vector<char> memory(c.capacity + kGuard, kUntouched);
        const std::size_t written = HexTextToBuffer(hex, std::span(memory.data(), c.capacity));
        const std::size_t expected = std::min(c.pairs, c.capacity);
        ASSERT_EQ(written, expected);
        EXPECT_EQ(std::string(memory.data(), written), bytes.substr(0, written));
        // Starts at the written count, not at the capacity, so the unused part of the span must
        // stay untouched too: with 5 pairs into 16, bytes 5 to 79 are checked.
        for (std::size_t i = written; i < memory.size(); ++i) {
            ASSERT_EQ(memory[i], kUntouched) << "byte " << i << " was touched";
        }
    }
}

// Hex text as a user might paste it: random case, and the single spaces replaced by runs of other
// separators, some of them inside a pair.
std::string Scramble(const std::string& hex, std::mt19937& random) {
    // None of these may be a hex digit, or the scrambled text would decode to other bytes.
    const std::string separators = " \t\r\n-:,.;xXgGzZ\x80\xFF\x00"s;
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<std::size_t> pick(0, separators.size() - 1);
    std::string out;
    for (const char c : hex) {
        if (c == ' ') {
            // The run is empty six times in ten, so neighbouring pairs often touch: "41 42 " can
            // become "4142".
            while (percent(random) < 40) {
                out.push_back(separators[pick(random)]);
            }
            continue;
        }
        out.push_back(percent(random) < 50 ? static_cast<char>(std::tolower(c)) : c);
        if (percent(random) < 10) {
            out.push_back(separators[pick(random)]);
        }
    }
    return out;
}

TEST(RoundTrip, RandomBytesSurviveEncodingScramblingAndDecoding) {
    // The fixed seed makes a failing round repeat with the same standard library.
    std::mt19937 random(20261220);
    std::uniform_int_distribution<std::size_t> length(0, 3000);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 300; ++round) {
        std::string bytes(length(random), '\0');
        for (char& c : bytes) {
            // Zero bytes are frequent on purpose.
            const int b = byte(random);
            // One byte in eight becomes zero, and the values 1 to 31 do not occur here.
            c = b < 32 ? '\0' : static_cast<char>(b);
        }
        const std::string hex = StringToHexText(bytes);
        ASSERT_EQ(HexTextToString(hex), bytes) << "round " << round;
        ASSERT_EQ(HexTextToString(Scramble(hex, random)), bytes) << "round " << round;
    }
}

} // namespace
