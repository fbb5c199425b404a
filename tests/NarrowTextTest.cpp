// Narrow text in every character set a user's system may give the boxes: no byte changes on its
// way to UTF-16 and back, whatever the bytes; text of a set's characters comes back as text; and
// UTF-16 that is no character reads the same on both platforms. On Linux the sets are those
// glibc supports for a locale and a few that need more care, on Windows the usual ANSI code
// pages.

#include "HexDump.h"
#include "NarrowText.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Stands for glibc's list where it cannot be read, so that the sets' tests fail rather than
// test only a few.
constexpr const char* kNoList = "(no /usr/share/i18n/SUPPORTED)";

std::vector<std::string> SetsToTest() {
#ifdef _WIN32
    return {"CP936", "CP950", "CP932", "CP949", "CP1252", "CP1255", "CP1258", "CP65001", "CP54936"};
#else
    // Stateful (a shift back to ASCII), with low bytes that are letters, and composing.
    std::set<std::string> sets = {"ISO-2022-JP", "TCVN5712-1", "CP1258", "SHIFT_JISX0213"};
    // "locale charset" a line, as glibc lists the locales it supports.
    std::ifstream supported("/usr/share/i18n/SUPPORTED");
    if (!supported) {
        sets.insert(kNoList);
    }
    std::string line;
    while (std::getline(supported, line)) {
        std::istringstream fields(line);
        std::string locale;
        std::string set;
        if (fields >> locale >> set && locale[0] != '#') {
            sets.insert(set);
        }
    }
    return {sets.begin(), sets.end()};
#endif
}

// Whether text holds the escape of a kept byte from first to last: a unit U+DC00 + byte that is
// not the second half of a surrogate pair.
bool HasKeptByte(std::u16string_view text, unsigned first = 0, unsigned last = 0xFF) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned byte = text[i] - TNarrowText::ByteEscapeBase;
        const bool paired = i > 0 && text[i - 1] >= 0xD800 && text[i - 1] < 0xDC00;
        if (text[i] >= TNarrowText::ByteEscapeBase && byte >= first && byte <= last && !paired) {
            return true;
        }
    }
    return false;
}

bool IsSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit < 0xE000;
}

// Random bytes: half of them anything, half from 0x80 on, where the sets differ most.
std::string RandomBytes(std::mt19937& random, std::size_t length) {
    std::uniform_int_distribution<int> any(0, 255);
    std::uniform_int_distribution<int> high(0x80, 0xFF);
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i) {
        bytes.push_back(static_cast<char>(random() % 2 != 0 ? any(random) : high(random)));
    }
    return bytes;
}

// Random text from the scripts of the sets tested, with combining marks, characters beyond
// U+FFFF, line breaks, and now and then a lone surrogate or a kept byte's escape.
std::u16string RandomText(std::mt19937& random, std::size_t length) {
    struct Range {
        char32_t First;
        char32_t Last;
    };
    static const std::vector<Range> ranges = {
        {0x20, 0x7E},     {0x0A, 0x0D},       {0xA0, 0x17F},      {0x300, 0x36F},
        {0x370, 0x3FF},   {0x400, 0x4FF},     {0x530, 0x58F},     {0x590, 0x5FF},
        {0x600, 0x6FF},   {0xE00, 0xE7F},     {0x10A0, 0x10FF},   {0x1EA0, 0x1EFF},
        {0x2000, 0x2BFF}, {0x3000, 0x30FF},   {0x4E00, 0x9FFF},   {0xAC00, 0xD7A3},
        {0xF900, 0xFFFD}, {0x20000, 0x2A6DF}, {0x1F300, 0x1F6FF}, {0xD800, 0xDFFF},
    };
    std::u16string text;
    while (text.size() < length) {
        const Range& range = ranges[random() % ranges.size()];
        const char32_t c = std::uniform_int_distribution<char32_t>(range.First, range.Last)(random);
        if (c < 0x10000) {
            text.push_back(static_cast<char16_t>(c));
        } else {
            text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    return text;
}

class EveryCharacterSet : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_NE(GetParam(), kNoList) << "glibc's list of the locales it supports is missing";
#ifdef _WIN32
        const auto page = static_cast<UINT>(std::stoul(GetParam().substr(2)));
        if (!IsValidCodePage(page)) {
            // A page the system lacks is an error for whoever asks for it.
            EXPECT_THROW(TNarrowText{GetParam()}, std::runtime_error);
            GTEST_SKIP() << "code page " << page << " is not installed on this system";
        }
#endif
        try {
            set_.emplace(GetParam());
        } catch (const std::runtime_error& error) {
            GTEST_SKIP() << GetParam() << " cannot be converted here: " << error.what();
        }
        random_.seed(static_cast<std::mt19937::result_type>(std::hash<std::string>{}(GetParam())));
    }

    // The bytes come back from their text; in a set in which ASCII is ASCII, no byte below
    // 0x80 is ever kept. Returns the text.
    std::u16string ExpectComesBack(const std::string& bytes) {
        const std::u16string text = set_->ToUtf16(bytes);
        EXPECT_EQ(Hex(set_->FromUtf16(text)), Hex(bytes)) << "text " << Hex(text);
        if (set_->IsAsciiTransparent()) {
            EXPECT_FALSE(HasKeptByte(text, 0, 0x7F)) << Hex(bytes) << "gives " << Hex(text);
        }
        return text;
    }

    std::optional<TNarrowText> set_;
    std::mt19937 random_;
};

TEST_P(EveryCharacterSet, RandomBytesComeBack) {
    for (int i = 0; i < 1500 && !HasFailure(); ++i) {
        ExpectComesBack(RandomBytes(random_, random_() % 24));
    }
    // Long enough to be checked in several blocks.
    for (int i = 0; i < 3 && !HasFailure(); ++i) {
        ExpectComesBack(RandomBytes(random_, 20000));
    }
}

TEST_P(EveryCharacterSet, RandomTextComesBackAsText) {
    for (int i = 0; i < 1500 && !HasFailure(); ++i) {
        const std::u16string text = RandomText(random_, i < 1497 ? random_() % 24 : 20000);
        const std::string bytes = set_->FromUtf16(text);
        const std::u16string back = ExpectComesBack(bytes);
        // The set's characters are characters again; only what was no character (a lone
        // surrogate, a kept byte) gives kept bytes.
        if (std::none_of(text.begin(), text.end(), IsSurrogate)) {
            EXPECT_FALSE(HasKeptByte(back))
                << Hex(text) << "as " << Hex(bytes) << "gives " << Hex(back);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(NarrowText, EveryCharacterSet, testing::ValuesIn(SetsToTest()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             std::string name = param.param;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) {
                                     return !std::isalnum(static_cast<unsigned char>(c));
                                 },
                                 '_');
                             return name;
                         });

// Text and bytes that stand for each other exactly, both ways.
struct Exact {
    std::string Set;
    std::string Bytes;
    std::u16string Text;
};

void ExpectExact(const std::vector<Exact>& cases) {
    for (const Exact& c : cases) {
        const TNarrowText set(c.Set);
        EXPECT_EQ(Hex(set.ToUtf16(c.Bytes)), Hex(c.Text)) << c.Set << ": " << Hex(c.Bytes);
        EXPECT_EQ(Hex(set.FromUtf16(c.Text)), Hex(c.Bytes)) << c.Set << ": " << Hex(c.Text);
    }
}

#ifdef _WIN32
constexpr const char* kUtf8 = "CP65001";
constexpr const char* kGbk = "CP936";
#else
constexpr const char* kUtf8 = "UTF-8";
constexpr const char* kGbk = "GBK";

TEST(NarrowText, ConvertersThatHoldCharactersBackAreFinished) {
    ExpectExact({
        // The last letter waits for a point that may combine with it.
        {"CP1255", "\xF9\xEC\xE5\xED", u"שלום"},
        {"CP1255", "\xF9\xEC\xE5\xED\r\n\xF9", u"שלום\r\nש"},
        {"CP1255", "\xF9\xD1", u"\uFB2A"}, // composed, and decomposed again
        // Ê waits for a macron or caron that would make it one character with it.
        {"BIG5-HKSCS", "\x88\x66", u"Ê"},
        {"BIG5-HKSCS", "\x88\x66\x41\xA4\x40", u"ÊA一"},
        {"BIG5-HKSCS", "\x88\x62", u"Ê\u0304"},
        // The shift back to ASCII.
        {"ISO-2022-JP", "\x1B$B0!\x1B(Ba", u"亜a"},
        {"ISO-2022-JP", "\x1B$B0!\x1B(B\r\n", u"亜\r\n"},
    });
}

TEST(NarrowText, BytesThatWouldComeBackOtherwiseAreKept) {
    ExpectExact({
        {"ARMSCII-8", "\xA9.", u"\xDCA9."},     // both would be "."
        {"BIG5", "\xF9\xF9", u"\xDCF9\xDCF9"},  // a second code for ╔
        {"BIG5-HKSCS", "\xA2\x7E", u"\xDCA2~"}, // and its trail byte is "~" by itself
        // A stateful set keeps bytes below 0x80 too: a shift that no character follows.
        {"ISO-2022-JP", "\x1B$B", u"\xDC1B$B"},
    });
    // Where ASCII may be kept, the escapes of such bytes are read as those bytes.
    EXPECT_EQ(TNarrowText("ISO-2022-JP").FromUtf16(u"\xDC1B\xDC41"), "\x1B\x41");
}
#endif

// Runs of ASCII pass through in bulk: beside kept bytes, characters a converter holds back, a
// shift state and stray surrogates they start and end as any character would.
TEST(NarrowText, AsciiRunsJoinWhatStandsBesideThem) {
    ExpectExact({
        {kUtf8, "xy\xFF\xFExy", u"xy\xDCFF\xDCFExy"},
        {kUtf8, "\xE4\xB8xy\xE4\xB8\xAD", u"\xDCE4\xDCB8xy中"},
        {kGbk, "\xD6\xD0xyz\r\n\xCE\xC4", u"中xyz\r\n文"},
#ifndef _WIN32
        {"CP1255", "\xF9xy\xEC", u"שxyל"},
        {"ISO-2022-JP", "xy\x1B$B0!\x1B(Bzw", u"xy亜zw"},
#endif
    });
    const TNarrowText utf8(kUtf8);
    EXPECT_EQ(utf8.FromUtf16(u"xy\xD83Dzw\xDC0Axy"), "xy?zw?xy");
    EXPECT_EQ(utf8.FromUtf16(u"xy\U0001F40Azw"), "xy\xF0\x9F\x90\x8Azw");
}

// Runs of ASCII of every length at every offset, between a character and a kept byte: they
// are read eight bytes at a time, and no byte at the seams may go missing or pass unread.
TEST(NarrowText, AsciiRunsOfAnyLengthComeThroughWhole) {
    const TNarrowText utf8(kUtf8);
    for (std::size_t lead = 0; lead < 9; ++lead) {
        for (std::size_t length = 0; length < 20; ++length) {
            std::string bytes;
            std::u16string text;
            for (std::size_t i = 0; i < lead; ++i) {
                bytes += "\xC3\xA9";
                text += u'\u00E9';
            }
            for (std::size_t i = 0; i < length; ++i) {
                bytes += static_cast<char>('a' + i);
                text += static_cast<char16_t>(u'a' + i);
            }
            bytes += "\x80z";
            text += u"\xDC80z";
            EXPECT_EQ(Hex(utf8.ToUtf16(bytes)), Hex(text)) << Hex(bytes);
            EXPECT_EQ(Hex(utf8.FromUtf16(text)), Hex(bytes)) << Hex(text);
        }
    }
}

TEST(NarrowText, OnlyTheEscapesABoxMakesAreKeptBytes) {
    for (const char* name : {kUtf8, kGbk}) {
        const TNarrowText set(name);
        SCOPED_TRACE(name);
        // U+DC80-U+DCFF are bytes; any other lone surrogate is no character of any set.
        EXPECT_EQ(Hex(set.FromUtf16(u"\xDC80\xDCFF")), "80 FF ");
        EXPECT_EQ(set.FromUtf16(u"\xDC41\xDC00\xDC0A\xDD00"), "????");
        EXPECT_EQ(set.FromUtf16(u"a\xD83D"), "a?");
        EXPECT_EQ(set.FromUtf16(u"\xD83D"
                                "a"),
                  "?a");
        // A surrogate pair is a character even where its second half looks like an escape.
        const std::string skull = set.FromUtf16(u"\U0001F480");
        EXPECT_EQ(set.FromUtf16(set.ToUtf16(skull)), skull);
        EXPECT_EQ(set.ToUtf16("\x81\xFF"
                              "A"),
                  u"\xDC81\xDCFF"
                  "A");
        EXPECT_TRUE(set.IsAsciiTransparent());
    }
    EXPECT_EQ(Hex(TNarrowText(kUtf8).FromUtf16(u"\U0001F600")), "F0 9F 98 80 ");
    EXPECT_EQ(Hex(TNarrowText(kUtf8).FromUtf16(u"\U0001F480\U000200FF")),
              "F0 9F 92 80 F0 A0 83 BF ");
    EXPECT_EQ(TNarrowText(kGbk).FromUtf16(u"中\U0001F600"), "\xD6\xD0?");
}

TEST(NarrowText, CountsTheCharactersThatBecomeQuestionMarks) {
    struct Case {
        const char* Set;
        std::u16string Text;
        std::string Narrow;
        std::size_t Replaced;
    };
    const std::vector<Case> cases = {
        {kGbk, u"中文", "\xD6\xD0\xCE\xC4", 0},
        {kGbk, u"中\U0001F600a\U0001F600", "\xD6\xD0?a?", 2}, // a pair counts once
        {kGbk, u"?\u00E9?", "?\xA8\xA6?", 0},                 // "?" itself is no loss
        {kGbk, u"\u0E01\r\n\u0E02", "?\r\n?", 2},             // across a line break
        {kGbk,
         u"\xDCFF"
         u"a\xD83D",
         "\xFF"
         "a?",
         1}, // a kept byte, a lone half
        {kUtf8, u"\U0001F600\xDC41", "\xF0\x9F\x98\x80?", 1},
        {"CP1252", u"中文?", "???", 2},
#ifndef _WIN32
        {kGbk, u"\U000E0041", "?", 1}, // a tag character, which glibc would drop
#endif
    };
    for (const Case& c : cases) {
        std::size_t replaced = 99;
        EXPECT_EQ(Hex(TNarrowText(c.Set).FromUtf16(c.Text, &replaced)), Hex(c.Narrow))
            << c.Set << ": " << Hex(c.Text);
        EXPECT_EQ(replaced, c.Replaced) << c.Set << ": " << Hex(c.Text);
    }
}

TEST(NarrowText, BytesThatAreNoCharacterAreKept) {
    ExpectExact({
        {kGbk, "\xD6\xD0\xCE\xC4\xFF\x41", u"中文\xDCFF\x41"},
        {kGbk, "\x81\x30\x41", u"\xDC81\x30\x41"}, // a lead byte, a trail byte out of range
        {kGbk, "A\xB0", u"A\xDCB0"},               // a lead byte at the end
        {kUtf8, "\xE4\xB8\xAD\xE4\xB8", u"中\xDCE4\xDCB8"}, // a character cut short
        {kUtf8, "\xC0\x80", u"\xDCC0\xDC80"},               // an overlong zero
    });
}

TEST(NarrowText, AnUnknownSetIsAnError) {
#ifdef _WIN32
    if (!IsValidCodePage(54936)) {
        EXPECT_THROW(TNarrowText("GB18030"), std::runtime_error);
    }
#endif
    EXPECT_THROW(TNarrowText("NO-SUCH-SET"), std::runtime_error);
    EXPECT_THROW(TNarrowText("CP99999999999"), std::runtime_error);
    EXPECT_THROW(TNarrowText("CP"), std::runtime_error);
}

} // namespace
