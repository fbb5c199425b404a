// The Linux edit box's text rules over random text, against ICU's iterators run over the whole
// text in one plain string: segments read over the box's store (a gap anywhere in it, one byte a
// unit where it can be) agree with them, every caret position, word move and double-click range
// the box works out lies between graphemes without skipping a word, and line wrapping by the
// Unicode rules, windowed and incremental, gives a full wrap's lines, none of them starting
// inside a grapheme.

#include "LineWrapProperty.h"
#include "RandomText.h"
#include "StoreView.h"
#include "TextBoundariesOracle.h"
#include "editor/TextRules.h"
#include "editor/UnicodeLineBreaks.h"
#include "editor/Utf16.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <unicode/uchar.h>
#include <vector>

namespace {

using TextBoundariesOracle::TBoundaries;
using TextRules::TSegment;
using TextRules::TSegmentKind;

// Offsets to look at in a text of size units: all of them in a short text, else a sample.
std::vector<std::size_t> OffsetsOf(TChoices& choices, std::size_t size) {
    std::vector<std::size_t> offsets;
    if (size <= 1500) {
        for (std::size_t at = 0; at <= size; ++at) {
            offsets.push_back(at);
        }
    } else {
        for (int i = 0; i < 600; ++i) {
            offsets.push_back(choices.Below(size + 1));
        }
        offsets.push_back(size);
    }
    return offsets;
}

std::u16string TextOfSomeLength(TChoices& choices) {
    static const std::size_t lengths[] = {300, 1500, 6000};
    return RandomText::Text(choices, choices.Below(choices.Pick(lengths)));
}

// Random text of Latin-1 alone, which the store holds at one byte a unit: letters with accents,
// spaces, punctuation and line breaks.
std::u16string Latin1TextOfSomeLength(TChoices& choices) {
    static const std::u16string_view pieces[] = {u"word",         u" ",   u"\n",   u"caf\u00E9",
                                                 u"\u00A0",       u". ",  u"5,5 ", u"\u00BF",
                                                 u"\u00FF\u00DF", u"\r\n"};
    std::u16string text;
    for (std::size_t length = choices.Below(6000); text.size() < length;) {
        text += choices.Pick(pieces);
    }
    return text;
}

TEST(TextRules, SegmentsReadOverTheStoreAgreeWithTheWholeText) {
    for (const std::uint32_t seed : Seeds(12)) {
        TChoices choices(seed, 100000);
        const std::u16string text =
            choices.OneIn(3) ? Latin1TextOfSomeLength(choices) : TextOfSomeLength(choices);
        // The store as it is after an edit somewhere: the text on both sides of a gap.
        const std::size_t gap = choices.Below(text.size() + 1);
        const TStoreView store(text, gap);
        const TTextView& view = store.View();
        const std::pair<TSegmentKind, UBreakIteratorType> kinds[] = {
            {TSegmentKind::Grapheme, UBRK_CHARACTER},
            {TSegmentKind::Word, UBRK_WORD},
            {TSegmentKind::Sentence, UBRK_SENTENCE}};
        const TBoundaries graphemes(text, UBRK_CHARACTER);
        for (const auto& [kind, icuKind] : kinds) {
            TBoundaries whole(text, icuKind);
            whole.KeepOnly(graphemes);
            for (const std::size_t offset : OffsetsOf(choices, text.size())) {
                const TSegment segment = TextRules::SegmentAt(view, offset, kind);
                ASSERT_EQ((TextBoundariesOracle::TRange{static_cast<std::ptrdiff_t>(segment.Start),
                                                        static_cast<std::ptrdiff_t>(segment.End)}),
                          whole.Around(static_cast<std::ptrdiff_t>(offset)))
                    << "seed " << seed << ", kind " << icuKind << " at " << offset << " of "
                    << text.size() << ", gap at " << gap << (store.Narrow() ? ", narrow" : "");
            }
        }
    }
}

TEST(TextRules, CaretsAndWordsStopBetweenGraphemesWithoutSkippingAWord) {
    for (const std::uint32_t seed : Seeds(12)) {
        TChoices choices(seed, 100000);
        const std::u16string text = TextOfSomeLength(choices);
        const auto size = static_cast<std::ptrdiff_t>(text.size());
        const std::size_t gap = choices.Below(text.size() + 1);
        const TTextView view(text.data(), gap, text.data(), text.size());
        const TBoundaries graphemes(text, UBRK_CHARACTER);
        const TBoundaries words(text, UBRK_WORD);
        const auto isSpace = [&](std::ptrdiff_t at) {
            std::size_t length = 1;
            return u_isspace(static_cast<UChar32>(
                       CharacterAt(view, static_cast<std::size_t>(at), length))) != 0;
        };
        // A place a move by words always stops at: a word's start after a space or a line
        // break, or a line's start. Elsewhere it stops at punctuation too, and passes a symbol
        // or an emoji joined to a word, as a standard box does.
        const auto wordStart = [&](std::ptrdiff_t at) {
            const auto found = std::lower_bound(words.At.begin(), words.At.end(), at);
            const bool starts =
                found != words.At.end() && *found == at &&
                words.StartsItem[static_cast<std::size_t>(found - words.At.begin())];
            return (starts && isSpace(at - 1)) ||
                   (at > 0 && text[static_cast<std::size_t>(at - 1)] == u'\n');
        };
        const auto skipsAWord = [&](std::ptrdiff_t from, std::ptrdiff_t to) {
            for (std::ptrdiff_t at = from + 1; at < to; ++at) {
                if (wordStart(at)) {
                    return true;
                }
            }
            return false;
        };
        for (const std::size_t at : OffsetsOf(choices, text.size())) {
            const auto offset = static_cast<std::ptrdiff_t>(at);
            // The caret is only ever between graphemes.
            const TextBoundariesOracle::TRange around = graphemes.Around(offset);
            const std::ptrdiff_t caret = offset == size ? size : around.Start;
            const auto rule = [&](std::size_t (*find)(const TTextView&, std::size_t)) {
                return static_cast<std::ptrdiff_t>(find(view, static_cast<std::size_t>(caret)));
            };
            const std::string where = "seed " + std::to_string(seed) + " from " +
                                      std::to_string(caret) + " of " + std::to_string(size);
            ASSERT_EQ(rule(TextRules::NextGrapheme), caret == size ? size : around.End) << where;
            const std::ptrdiff_t previous =
                caret == 0 ? 0
                           : graphemes.At[static_cast<std::size_t>(
                                 std::lower_bound(graphemes.At.begin(), graphemes.At.end(), caret) -
                                 graphemes.At.begin() - 1)];
            ASSERT_EQ(rule(TextRules::PreviousGrapheme), previous) << where;

            const std::ptrdiff_t next = rule(TextRules::NextWordStart);
            ASSERT_TRUE(graphemes.Contains(next)) << where << " to " << next;
            ASSERT_TRUE(caret == size ? next == size : next > caret) << where << " to " << next;
            ASSERT_FALSE(skipsAWord(caret, next)) << where << " to " << next;
            const std::ptrdiff_t back = rule(TextRules::PreviousWordStart);
            ASSERT_TRUE(graphemes.Contains(back)) << where << " back to " << back;
            ASSERT_TRUE(caret == 0 ? back == 0 : back < caret) << where << " back to " << back;
            ASSERT_FALSE(skipsAWord(back, caret)) << where << " back to " << back;

            const TSegment word = TextRules::WordAt(view, at);
            ASSERT_TRUE(graphemes.Contains(static_cast<std::ptrdiff_t>(word.Start)) &&
                        graphemes.Contains(static_cast<std::ptrdiff_t>(word.End)))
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
        for (const std::ptrdiff_t at : TBoundaries(text, UBRK_CHARACTER).At) {
            boundaries[static_cast<std::size_t>(at)] = true;
        }
        return boundaries;
    }

private:
    static int Width(char32_t c) {
        switch (u_charType(static_cast<UChar32>(c))) {
        case U_NON_SPACING_MARK:
        case U_ENCLOSING_MARK:
        case U_FORMAT_CHAR:
            return 0;
        default:
            return c >= 0x1100 && !Utf16::IsSurrogate(c) ? 12 : 6;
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
