// The Linux box's text as narrow bytes and back: every character the set holds comes back as
// itself, whatever its code units look like, and every byte the box keeps comes back as that
// byte.

#include "qt/BoxNarrowText.h"

#include "HexDump.h"
#include "NarrowText.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <unordered_map>

namespace {

void Append(std::u16string& text, char32_t c) {
    if (c < 0x10000) {
        text.push_back(static_cast<char16_t>(c));
    } else {
        text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
}

// One piece of text a box may hold: a character or line break, or a kept byte's escape as the
// box gets one from narrow text (it takes no lone surrogate from anywhere else). Characters
// beyond U+FFFF come mostly with second halves that look like escapes: ending in 0A or 0D, or
// in 80-FF.
struct TPiece {
    char32_t Character = 0; // when no escape
    char16_t Escape = 0;
};

TPiece RandomPiece(std::mt19937& random) {
    const auto pick = [&](char32_t first, char32_t last) {
        return std::uniform_int_distribution<char32_t>(first, last)(random);
    };
    static constexpr char32_t kLookalikes[] = {0x0A, 0x0D, 0x80, 0xA1, 0xFF};
    switch (random() % 8) {
    case 0:
        return {pick(0x20, 0x7E)};
    case 1:
        return {U'\n'};
    case 2: // anywhere in the first plane but the surrogates
        return {random() % 2 != 0 ? pick(0x80, 0xD7FF) : pick(0xE000, 0xFFFD)};
    case 3: { // beyond it, second half looking like an escape
        const char32_t low =
            random() % 2 != 0 ? kLookalikes[random() % 5] : pick(0x80, 0xFF) + 0x100 * pick(0, 3);
        return {0x10000 + (pick(0, 0x3FF) << 10) + low};
    }
    case 4:
        return {pick(0x10000, 0x10FFFF)};
    case 5: // a lone CR or LF
        return {0, random() % 2 != 0 ? u'\xDC0D' : u'\xDC0A'};
    case 6: // a byte from 0x80 on that is no character
        return {0, static_cast<char16_t>(0xDC00 + pick(0x80, 0xFF))};
    default:
        return {pick(0x4E00, 0x9FFF)};
    }
}

class BoxText : public testing::TestWithParam<const char*> {
protected:
    // What the box should read back for c: c, where the set holds it, else "?".
    bool Holds(char32_t c) {
        const auto known = holds_.find(c);
        if (known != holds_.end()) {
            return known->second;
        }
        std::u16string one;
        Append(one, c);
        const bool holds = set_.ToUtf16(set_.FromUtf16(one)) == one;
        holds_.emplace(c, holds);
        return holds;
    }

    // Whether the set keeps the byte of escape as that escape: the box holds only those.
    bool Keeps(char16_t escape) const {
        const char byte = static_cast<char>(escape - TNarrowText::ByteEscapeBase);
        return BoxNarrowText::FromNarrow(std::string_view(&byte, 1), set_) ==
               std::u16string{escape};
    }

    TNarrowText set_{GetParam()};
    std::unordered_map<char32_t, bool> holds_;
};

// Kept bytes become one text with what follows them where their bytes make a character or a
// CR LF together (a user may delete what stood between two of them): such text keeps its
// bytes, not its code units. Here each kept byte is followed by a line break, which never
// joins one; the next test lets them stand anywhere.
TEST_P(BoxText, EveryCharacterAndKeptByteComesBack) {
    std::mt19937 random(20261221);
    for (int round = 0; round < 3000 && !HasFailure(); ++round) {
        std::u16string text;
        std::u16string expected;
        const int pieces = round < 2990 ? static_cast<int>(random() % 12) : 4000;
        for (int i = 0; i < pieces; ++i) {
            const TPiece piece = RandomPiece(random);
            if (piece.Escape != 0 && !Keeps(piece.Escape)) {
                continue;
            }
            if (piece.Escape != 0) {
                text += {piece.Escape, u'\n'};
                expected += {piece.Escape, u'\n'};
            } else {
                Append(text, piece.Character);
                Append(expected, Holds(piece.Character) ? piece.Character : U'?');
            }
        }
        const std::string narrow = BoxNarrowText::ToNarrow(text, set_);
        EXPECT_EQ(Hex(BoxNarrowText::FromNarrow(narrow, set_)), Hex(expected))
            << "box text " << Hex(text) << "as " << Hex(narrow);
    }
}

TEST_P(BoxText, BytesComeBackWhereverKeptBytesStand) {
    std::mt19937 random(1221);
    for (int round = 0; round < 3000 && !HasFailure(); ++round) {
        std::u16string text;
        for (int i = static_cast<int>(random() % 12); i > 0; --i) {
            const TPiece piece = RandomPiece(random);
            if (piece.Escape != 0 && Keeps(piece.Escape)) {
                text.push_back(piece.Escape);
            } else if (piece.Escape == 0) {
                Append(text, piece.Character);
            }
        }
        const std::string narrow = BoxNarrowText::ToNarrow(text, set_);
        const std::u16string back = BoxNarrowText::FromNarrow(narrow, set_);
        EXPECT_EQ(Hex(BoxNarrowText::ToNarrow(back, set_)), Hex(narrow))
            << "box text " << Hex(text) << "read back as " << Hex(back);
    }
}

// The box's text compared with narrow text a chunk at a time, cut anywhere it can be: equal
// exactly where the whole conversion is, whatever byte differs.
TEST_P(BoxText, ComparesAsTheWholeConversionWould) {
    std::mt19937 random(2112);
    for (int round = 0; round < 2000 && !HasFailure(); ++round) {
        std::u16string text;
        for (int i = static_cast<int>(random() % 16); i > 0; --i) {
            const TPiece piece = RandomPiece(random);
            if (piece.Escape != 0 && Keeps(piece.Escape)) {
                text.push_back(piece.Escape);
            } else if (piece.Escape == 0) {
                Append(text, random() % 2 != 0 ? piece.Character
                                               : static_cast<char32_t>(U'a' + random() % 26));
            }
        }
        const std::string narrow = BoxNarrowText::ToNarrow(text, set_);
        std::string other = narrow;
        switch (random() % 3) {
        case 0:
            other.push_back(static_cast<char>(random()));
            break;
        case 1:
            if (!other.empty()) {
                other.pop_back();
            }
            break;
        default:
            if (!other.empty()) {
                other[random() % other.size()] ^= static_cast<char>(1 + random() % 255);
            }
            break;
        }
        const std::size_t chunk = 1 + random() % 6;
        EXPECT_TRUE(BoxNarrowText::IsNarrow(text, narrow, set_, chunk))
            << "box text " << Hex(text) << "in chunks of " << chunk;
        EXPECT_EQ(BoxNarrowText::IsNarrow(text, other, set_, chunk), other == narrow)
            << "box text " << Hex(text) << "against " << Hex(other);
    }
}

TEST_P(BoxText, LineBreaksAreCrLfAndLoneOnesAreKept) {
    const std::u16string text = u"a\nb\xDC0D"
                                u"c\xDC0A\n";
    EXPECT_EQ(BoxNarrowText::ToNarrow(text, set_), "a\r\nb\rc\n\r\n");
    EXPECT_EQ(BoxNarrowText::FromNarrow("a\r\nb\rc\n\r\n", set_), text);
}

// Line breaks and lone CR and LF at every offset in a run of letters, where the box's text is
// read a few units at a time, beside characters whose code units hold the bytes 0A and 0D
// (上 U+4E0A, 不 U+4E0D) and are none of them.
TEST_P(BoxText, LineBreaksAnywhereInALongRunAreFound) {
    for (std::size_t at = 0; at < 12; ++at) {
        for (const char16_t unit : {u'\n', u'\xDC0D', u'\xDC0A', u'上', u'不'}) {
            std::u16string text(12, u'x');
            text.insert(at, 1, unit);
            text += u"上不yy";
            const std::string narrow = BoxNarrowText::ToNarrow(text, set_);
            const std::size_t lineBreak = narrow.find_first_of("\r\n");
            EXPECT_EQ(lineBreak, unit == u'上' || unit == u'不' ? std::string::npos : at)
                << Hex(text) << "as " << Hex(narrow);
            EXPECT_EQ(Hex(BoxNarrowText::FromNarrow(narrow, set_)), Hex(text)) << Hex(narrow);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, BoxText, testing::Values("UTF-8", "GB18030", "BIG5-HKSCS"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             std::string name = param.param;
                             std::erase(name, '-');
                             return name;
                         });

TEST(BoxText, CharactersBeyondTheFirstPlaneAreTheirOwnBytes) {
    const TNarrowText utf8("UTF-8");
    EXPECT_EQ(Hex(BoxNarrowText::ToNarrow(u"\U0001F40D\U0001F40A", utf8)),
              "F0 9F 90 8D F0 9F 90 8A ");
    EXPECT_EQ(BoxNarrowText::FromNarrow("\xF0\x9F\x90\x8A", utf8), u"\U0001F40A");
    // Tag characters (as in the flag of Scotland), which glibc's table-driven sets drop.
    const std::u16string tagged = u"a\U000E0067\U000E007Fb";
    EXPECT_EQ(BoxNarrowText::ToNarrow(tagged, TNarrowText("BIG5-HKSCS")), "a??b");
    EXPECT_EQ(BoxNarrowText::ToNarrow(tagged, TNarrowText("GBK")), "a??b");
    EXPECT_EQ(BoxNarrowText::FromNarrow(BoxNarrowText::ToNarrow(tagged, utf8), utf8), tagged);
}

// The text split at gap into the two sides of a store's gap, as the store reads it: at one byte a
// unit (Latin-1) or as UTF-16.
struct TSplitText {
    TSplitText(const std::u16string& text, std::size_t gap) : wide(text), at(gap) {
        for (const char16_t unit : text) {
            narrow.push_back(static_cast<char>(unit));
        }
        // The units after the gap stand further on, as in a store, with other bytes between.
        narrowStore = narrow.substr(0, gap) + std::string(7, '#') + narrow.substr(gap);
        wideStore = wide.substr(0, gap) + std::u16string(7, u'#') + wide.substr(gap);
    }
    TTextView Narrow() const {
        return {narrowStore.data(), at, narrowStore.data() + 7, narrow.size()};
    }
    TTextView Wide() const { return {wideStore.data(), at, wideStore.data() + 7, wide.size()}; }

    std::u16string wide;
    std::string narrow;
    std::size_t at;
    std::string narrowStore;
    std::u16string wideStore;
};

class OneByteText : public testing::TestWithParam<const char*> {
protected:
    TNarrowText set_{GetParam()};
};

// The store's text at one byte a unit, read across its gap, gives the same bytes in any set as
// the same text in UTF-16 does, and as many "?", in short texts and in long ones read a piece
// at a time; and it is found to be those bytes and no others.
TEST_P(OneByteText, GivesTheBytesOfItsUtf16) {
    std::mt19937 random(1807);
    for (int round = 0; round < 300 && !HasFailure(); ++round) {
        const std::size_t length = round % 50 == 0 ? 200'000 + random() % 1000 : random() % 40;
        std::u16string text;
        while (text.size() < length) {
            // Mostly ASCII words and line breaks, as most text is, with Latin-1 among them.
            const unsigned kind = random() % 8;
            text.push_back(kind == 0   ? static_cast<char16_t>(random() % 0x100)
                           : kind == 1 ? u'\n'
                           : kind == 2 ? static_cast<char16_t>(0xA0 + random() % 0x60)
                                       : static_cast<char16_t>(u'a' + random() % 26));
        }
        const TSplitText split(text, random() % (text.size() + 1));
        std::size_t expectedReplaced = 0;
        const std::string expected = BoxNarrowText::ToNarrow(text, set_, &expectedReplaced);
        std::size_t replaced = 0;
        const std::string narrow = BoxNarrowText::ViewToNarrow(split.Narrow(), set_, &replaced);
        ASSERT_EQ(Hex(narrow), Hex(expected)) << "box text " << Hex(text);
        EXPECT_EQ(replaced, expectedReplaced) << "box text " << Hex(text);
        EXPECT_EQ(BoxNarrowText::ViewToNarrow(split.Wide(), set_), expected);
        const std::size_t chunk = 1 + random() % 7;
        EXPECT_TRUE(BoxNarrowText::IsNarrow(split.Narrow(), expected, set_, chunk));
        std::string other = expected;
        if (!other.empty()) {
            other[random() % other.size()] ^= static_cast<char>(1 + random() % 255);
            EXPECT_FALSE(BoxNarrowText::IsNarrow(split.Narrow(), other, set_, chunk))
                << "box text " << Hex(text) << "against " << Hex(other);
        }
    }
}

// Narrow text that the box takes at one byte a unit, written straight to its store, gives the
// units FromNarrow gives; any other goes through UTF-16. In UTF-8 that is Latin-1 too.
TEST_P(OneByteText, TakesAsciiWithCrLfAtOneByteAUnit) {
    const bool utf8 = std::string_view(GetParam()) == "UTF-8";
    struct Case {
        std::string narrow;
        bool oneByte;
    };
    const Case cases[] = {
        {"", true},
        {"hello", true},
        {"a\r\nb\r\n", true},
        {"\r\n\r\n", true},
        {"a\rb", false},
        {"a\nb", false},
        {"\r", false},
        {"\n", false},
        {"\r\n\r", false},
        {"\x80", false},
        {"caf\xC3\xA9", utf8},
        {"\xC2\x80\xC3\xBF\r\n\xC3\xA0", utf8},
        {"\xC3\xA9\r", false},
        {"\xC3", false},         // cut short
        {"\xC3\x41", false},     // no continuation
        {"\xC3\xA9\xA9", false}, // one too many
        {"\xC1\x81", false},     // "A" in two bytes, which UTF-8 forbids
        {"\xC4\x80", false},     // U+0100
        {"\xE4\xB8\xAD", false}, // U+4E2D
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoxNarrowText::TakesOneByte(c.narrow, set_), c.oneByte) << Hex(c.narrow);
    }
    std::mt19937 random(404);
    for (int round = 0; round < 2000 && !HasFailure(); ++round) {
        std::string narrow;
        for (int i = static_cast<int>(random() % 20); i > 0; --i) {
            static const char* const pieces[] = {"a",    "\r\n",     "\r",       "\n",
                                                 " ",    "\xE9",     "Zz",       "\xC3\xA9",
                                                 "\xC3", "\xC2\xA0", "\xC3\xBF", "\xA9"};
            narrow += pieces[random() % (round % 2 == 0 ? 2 : std::size(pieces))];
        }
        if (!BoxNarrowText::TakesOneByte(narrow, set_)) {
            continue;
        }
        std::string units(narrow.size(), '\0');
        units.resize(BoxNarrowText::OneByteFromNarrow(narrow, units.data()));
        std::u16string wide(units.size(), u'\0');
        std::ranges::transform(units, wide.begin(),
                               [](char unit) { return static_cast<unsigned char>(unit); });
        EXPECT_EQ(Hex(wide), Hex(BoxNarrowText::FromNarrow(narrow, set_))) << Hex(narrow);
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, OneByteText,
                         testing::Values("UTF-8", "GB18030", "CP1252", "ISO-8859-1"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             std::string name = param.param;
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
