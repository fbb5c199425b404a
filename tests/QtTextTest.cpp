// The Qt services behind the Linux edit box's lines: the widths of characters in a font, and
// which way a paragraph goes.

#include "qt/FontWidths.h"
#include "qt/TextSegments.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Utf8(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toStdString();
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

// Chinese, Japanese and Korean characters are as wide as Qt measures each alone, in a font
// that has them and in one that leaves them to a fallback font.
TEST(FontWidths, EastAsianCharactersAreAsWideAsQtMeasuresThemAlone) {
    for (const char* family : {"AR PL UMing CN", "DejaVu Sans"}) {
        const QFont font(QString::fromLatin1(family), 12);
        const TCharacterWidths widths = CharacterWidths(font);
        const QFontMetricsF metrics(font);
        int wrong = 0;
        for (const auto& [first, end] : {std::pair{U'\u3000', U'\u3100'},
                                         {U'\u3400', U'\u4DC0'},
                                         {U'\u4E00', U'\uA000'},
                                         {U'\uAC00', U'\uD7A4'},
                                         {U'\uFF00', U'\uFF61'}}) {
            for (char32_t c = first; c < end; ++c) {
                const QChar::Category category = QChar::category(c);
                if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing) {
                    continue; // no width of their own, as above
                }
                const char32_t one[] = {c};
                const int expected =
                    qRound(metrics.horizontalAdvance(QString::fromUcs4(one, 1)) * kSubpixels);
                if (widths.Advance(c, 0) != expected && ++wrong <= 5) {
                    ADD_FAILURE() << family << ": U+" << std::hex << static_cast<unsigned>(c);
                }
            }
        }
        EXPECT_EQ(wrong, 0) << family;
    }
}

// A paragraph goes the way its first letter with a direction goes, read by whole characters and
// past what an isolate holds, as Qt's layout reads it: an emoji before Arabic is no
// left-to-right letter, though either half of its surrogate pair alone would count as one.
TEST(TextSegments, AParagraphGoesTheWayQtReadsIt) {
    const std::vector<std::u16string> texts = {
        u"",         u"123 ",         u"abc \u05E9",           u"\U0001F44D\U0001F3FD\u0645\u0631",
        u"\u05E9 a", u"\u0661\u0662", u"\u2066\u05E9\u2069 a", u"\u2067abc\u2069 \u05E9",
        u"\u2068a",  u"(\u0627)"};
    for (const std::u16string& text : texts) {
        const QString shown = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
        EXPECT_EQ(TextSegments::RightToLeft(shown), shown.isRightToLeft()) << Utf8(text);
    }
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
