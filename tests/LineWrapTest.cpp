// Where the Linux edit box breaks its lines: at word boundaries, anywhere inside a word longer
// than the line, beside ideographs, at each line break, never inside a surrogate pair.

#include "qt/LineWrap.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// 6 pixels a character, 12 for the wide ones, as in the window's 12-pixel Song face.
const TCharacterWidths kWidths([](char32_t c) { return c >= 0x2E80 ? 12 : 6; });

TEST(WrapLines, BreaksWhereAnEditBoxWould) {
    struct Case {
        std::u16string text;
        int width;
        std::vector<std::size_t> starts;
    };
    const std::vector<Case> cases = {
        {u"", 30, {0}},
        {u"abc d", 30, {0}},               // exactly the width
        {u"abc def", 30, {0, 4}},          // after the space
        {u"ab cdefghij", 30, {0, 3, 8}},   // then inside the long word
        {u"abcdefghijkl", 30, {0, 5, 10}}, // anywhere in a word longer than the line
        {u"abcde   f", 30, {0, 8}},        // spaces may reach past the edge
        {u"中文中文", 30, {0, 2}},         // beside ideographs
        {u"ab中文", 30, {0, 3}},           // before an ideograph
        {u"ab\ncd\n", 30, {0, 3, 6}},      // at each line break
        {u"abcd\U0001F600", 30, {0, 4}},   // a surrogate pair stays whole
        {u"abc", 3, {0, 1, 2}},            // at least one character a line
        {u"ab\tc", 56, {0}},               // a tab reaches the next stop, 8 "0"s on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrapLines(c.text, c.width, kWidths), c.starts)
            << std::string(c.text.begin(), c.text.end()) << " in " << c.width;
    }
}

TEST(WrapLines, ALongLineIsLaidOutInOnePass) {
    std::u16string hex;
    for (int i = 0; i < 100000; ++i) {
        hex += u"4A ";
    }
    const std::vector<std::size_t> starts = WrapLines(hex, 165, kWidths);
    // 165 pixels hold 27 characters: nine groups of three, spaces and all.
    ASSERT_EQ(starts.size(), 100000u / 9 + 1);
    for (std::size_t line = 0; line < starts.size(); ++line) {
        ASSERT_EQ(starts[line], line * 27);
    }
}

TEST(RewrapLines, AgreesWithWrappingTheWholeTextAfterAnyEdit) {
    // Words, spaces, ideographs and line breaks, edited at random places.
    const std::u16string pieces[] = {u"a", u"bc", u"defghijk", u" ", u"  ", u"中", u"\n", u"\t"};
    std::mt19937 random(2026);
    const auto piece = [&] { return pieces[random() % std::size(pieces)]; };
    std::u16string text;
    for (int i = 0; i < 400; ++i) {
        text += piece();
    }
    std::vector<std::size_t> starts = WrapLines(text, 40, kWidths);
    for (int edit = 0; edit < 2000; ++edit) {
        const std::size_t from = random() % (text.size() + 1);
        const std::size_t removed = std::min<std::size_t>(random() % 12, text.size() - from);
        std::u16string inserted;
        for (std::size_t count = random() % 3; count > 0; --count) {
            inserted += piece();
        }
        text.replace(from, removed, inserted);
        RewrapLines(text, 40, kWidths, starts, from, removed, inserted.size());
        ASSERT_EQ(starts, WrapLines(text, 40, kWidths)) << "edit " << edit << " at " << from;
    }
}

} // namespace
