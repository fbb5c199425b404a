// The Linux box's text as narrow bytes and back: every character the set holds comes back as
// itself, whatever its code units look like, and every byte the box keeps comes back as that
// byte.

#include "qt/BoxNarrowText.h"

#include "HexDump.h"
#include "NarrowText.h"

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

} // namespace
