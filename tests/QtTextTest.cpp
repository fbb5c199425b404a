// The Qt services behind the Linux edit box's lines: the Unicode line-breaking rules through
// QTextBoundaryFinder, and the widths of characters in a font.

#include "qt/FontWidths.h"
#include "editor/LineWrap.h"
#include "qt/UnicodeLineBreaks.h"

#include <QFont>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string Utf8(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

TEST(UnicodeLineBreaks, FollowTheUnicodeRules) {
    struct Case {
        std::u16string text;
        std::vector<std::size_t> breaks; // before the text's end
    };
    const std::vector<Case> cases = {
        {u"中文。中文，字符", {1, 3, 4, 6, 7}}, // between ideographs, not before "。" or "，"
        {u"中（文）中", {1, 4}},                // not after an opening or before a closing bracket
        {u"ab cd  ef", {3, 7}},                 // after a run of spaces, not inside it
        {u"well-known x-ray", {5, 11, 13}},     // after hyphens
        {u"a\nb", {2}},                         // after a line break
        {u"中文e\u0301字", {1, 2, 4}},          // not before an accent
        {u"\U0001F600\U0001F600", {2}},         // not inside a surrogate pair
    };
    const TUnicodeLineBreaks rules;
    for (const Case& c : cases) {
        std::vector<std::size_t> breaks;
        rules.Find(c.text, breaks);
        ASSERT_FALSE(breaks.empty());
        EXPECT_EQ(breaks.back(), c.text.size()) << Utf8(c.text);
        breaks.pop_back();
        EXPECT_EQ(breaks, c.breaks) << Utf8(c.text);
    }
}

TEST(UnicodeLineBreaks, KeepPunctuationOffTheStartOfALine) {
    const TCharacterWidths widths([](char32_t c) { return c < 0x80 ? 6 : 12; });
    struct Case {
        std::u16string text;
        int width;
        std::vector<std::size_t> starts;
    };
    const std::vector<Case> cases = {
        {u"中文字符，翻译", 48, {0, 3}}, // "符" goes down with "，"
        {u"中文。", 24, {0, 1}},
        {u"ab cd", 24, {0, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrapLines(c.text, c.width, widths, TUnicodeLineBreaks()), c.starts)
            << Utf8(c.text);
    }
}

TEST(FontWidths, MarksAndJoinersTakeNoWidth) {
    const TCharacterWidths widths = CharacterWidths(QFont(QStringLiteral("AR PL UMing CN"), 12));
    // A combining accent, an enclosing keycap, a zero-width joiner, a variation selector.
    for (const char32_t c : {U'\u0301', U'\u20E3', U'\u200D', U'\uFE0F'}) {
        EXPECT_EQ(widths.Advance(c, 0), 0) << std::hex << static_cast<unsigned>(c);
    }
    for (const char32_t c : {U'a', U'中', U'\U0001F600'}) {
        EXPECT_GT(widths.Advance(c, 0), 0) << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_EQ(widths.Advance(0xD800, 0), widths.Advance(0xFFFD, 0)); // half a surrogate pair
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
