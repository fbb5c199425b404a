// The Linux edit box's text rules over random text, against Qt's boundary finder run over the
// whole text: segments found from a window agree with it, every caret position, word move and
// double-click range the box works out lies between graphemes without skipping a word, and line
// wrapping by the Unicode rules, windowed and incremental, gives a full wrap's lines, none of
// them starting inside a grapheme.

#include "LineWrapProperty.h"
#include "RandomText.h"
#include "TextBoundariesOracle.h"
#include "qt/TextBoundaries.h"
#include "qt/TextSegments.h"
#include "qt/UnicodeLineBreaks.h"

#include <QString>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using TextBoundariesOracle::TBoundaries;
using TextSegments::TSegment;

QString Qt(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Offsets to look at in a text of size units: all of them in a short text, else a sample.
std::vector<qsizetype> OffsetsOf(TChoices& choices, qsizetype size) {
    std::vector<qsizetype> offsets;
    if (size <= 1500) {
        for (qsizetype at = 0; at <= size; ++at) {
            offsets.push_back(at);
        }
    } else {
        for (int i = 0; i < 600; ++i) {
            offsets.push_back(
                static_cast<qsizetype>(choices.Below(static_cast<std::size_t>(size) + 1)));
        }
        offsets.push_back(size);
    }
    return offsets;
}

std::u16string TextOfSomeLength(TChoices& choices) {
    static const std::size_t lengths[] = {300, 1500, 6000};
    return RandomText::Text(choices, choices.Below(choices.Pick(lengths)));
}

TEST(TextSegments, AgreeWithTheWholeTextOnRandomText) {
    for (const std::uint32_t seed : Seeds(12)) {
        TChoices choices(seed, 100000);
        const QString text = Qt(TextOfSomeLength(choices));
        for (const auto kind : {QTextBoundaryFinder::Grapheme, QTextBoundaryFinder::Word,
                                QTextBoundaryFinder::Sentence}) {
            const TBoundaries whole(text, kind);
            for (const qsizetype offset : OffsetsOf(choices, text.size())) {
                const TSegment segment = TextSegments::At(text, offset, kind);
                ASSERT_EQ((TextBoundariesOracle::TRange{segment.Start, segment.End}),
                          whole.Around(offset))
                    << "seed " << seed << ", kind " << kind << " at " << offset << " of "
                    << text.size();
            }
        }
    }
}

TEST(TextBoundaries, CaretsAndWordsStopBetweenGraphemesWithoutSkippingAWord) {
    for (const std::uint32_t seed : Seeds(12)) {
        TChoices choices(seed, 100000);
        const QString text = Qt(TextOfSomeLength(choices));
        const qsizetype size = text.size();
        const TBoundaries graphemes(text, QTextBoundaryFinder::Grapheme);
        const TBoundaries words(text, QTextBoundaryFinder::Word);
        // A place a move by words always stops at: a word's start after a space or a line
        // break, or a line's start. Elsewhere it stops at punctuation too, and passes a symbol
        // or an emoji joined to a word, as a standard box does.
        const auto wordStart = [&](qsizetype at) {
            const auto found = std::lower_bound(words.At.begin(), words.At.end(), at);
            const bool starts =
                found != words.At.end() && *found == at &&
                words.StartsItem[static_cast<std::size_t>(found - words.At.begin())];
            return (starts && text[at - 1].isSpace()) || (at > 0 && text[at - 1] == u'\n');
        };
        const auto skipsAWord = [&](qsizetype from, qsizetype to) {
            for (qsizetype at = from + 1; at < to; ++at) {
                if (wordStart(at)) {
                    return true;
                }
            }
            return false;
        };
        for (const qsizetype offset : OffsetsOf(choices, size)) {
            // The caret is only ever between graphemes.
            const TextBoundariesOracle::TRange around = graphemes.Around(offset);
            const qsizetype caret = offset == size ? size : around.Start;
            const std::string where = "seed " + std::to_string(seed) + " from " +
                                      std::to_string(caret) + " of " + std::to_string(size);
            ASSERT_EQ(TextBoundaries::NextGrapheme(text, caret), caret == size ? size : around.End)
                << where;
            const qsizetype previous =
                caret == 0 ? 0
                           : graphemes.At[static_cast<std::size_t>(
                                 std::lower_bound(graphemes.At.begin(), graphemes.At.end(), caret) -
                                 graphemes.At.begin() - 1)];
            ASSERT_EQ(TextBoundaries::PreviousGrapheme(text, caret), previous) << where;

            const qsizetype next = TextBoundaries::NextWordStart(text, caret);
            ASSERT_TRUE(graphemes.Contains(next)) << where << " to " << next;
            ASSERT_TRUE(caret == size ? next == size : next > caret) << where << " to " << next;
            ASSERT_FALSE(skipsAWord(caret, next)) << where << " to " << next;
            const qsizetype back = TextBoundaries::PreviousWordStart(text, caret);
            ASSERT_TRUE(graphemes.Contains(back)) << where << " back to " << back;
            ASSERT_TRUE(caret == 0 ? back == 0 : back < caret) << where << " back to " << back;
            ASSERT_FALSE(skipsAWord(back, caret)) << where << " back to " << back;

            const TSegment word = TextBoundaries::WordAt(text, offset);
            ASSERT_TRUE(graphemes.Contains(word.Start) && graphemes.Contains(word.End))
                << where << " word " << word.Start << "-" << word.End;
            ASSERT_LE(word.Start, word.End) << where;
        }
    }
}

// The Unicode rules as the box wraps by them, with widths as a font gives them: none for marks
// and format characters, twice as much for wide characters as for narrow ones. The rules
// themselves allow a break before a mark after a space or a joiner after a flag, and a word wider
// than the line must break inside it, between the jamo of a Hangul syllable too: the box moves
// each such break back to the start of the grapheme.
class TUnicodeAlphabet : public LineWrapProperty::TAlphabet {
public:
    std::u16string Piece(TChoices& choices) const override { return RandomText::Piece(choices); }
    const TCharacterWidths& Widths() const override { return widths_; }
    const TLineBreaks& Breaks() const override { return breaks_; }
    std::vector<bool> GraphemeBoundaries(std::u16string_view text) const override {
        std::vector<bool> boundaries(text.size() + 1, false);
        for (const qsizetype at : TBoundaries(Qt(text), QTextBoundaryFinder::Grapheme).At) {
            boundaries[static_cast<std::size_t>(at)] = true;
        }
        return boundaries;
    }

private:
    static int Width(char32_t c) {
        switch (QChar::category(c)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_Enclosing:
        case QChar::Other_Format:
            return 0;
        default:
            return c >= 0x1100 && (c < 0xD800 || c >= 0xE000) ? 12 : 6;
        }
    }

    TCharacterWidths widths_{Width};
    TUnicodeLineBreaks breaks_;
};

TEST(UnicodeLineBreaks, RewrappingAfterAnyEditsEndsInAFullWrapsLines) {
    const TUnicodeAlphabet alphabet;
    for (const std::uint32_t seed : Seeds(3)) {
        TChoices choices(seed, std::size_t{1} << 30);
        ASSERT_EQ(LineWrapProperty::Check(choices, alphabet, 40), "") << "seed " << seed;
    }
}

} // namespace
