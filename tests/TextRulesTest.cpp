// The box's text rules: Unicode's own conformance tests passed over every way the store holds a
// text (one piece, a gap at every offset, one byte a unit), Backspace's convention by script,
// word stops in Chinese, and over random text of every script, no rule ever gives a place
// inside a character.

#include "editor/TextRules.h"

#include "IcuGraphemes.h"
#include "RandomText.h"
#include "TextBoundariesOracle.h"
#include "TextRulesProperty.h"
#include "editor/UnicodeLineBreaks.h"
#include "editor/Utf16.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TextRules::TSegmentKind;

// One line of a conformance test: a text and the offsets where it breaks, 0 and its end
// included.
struct TConformanceCase {
    std::u16string Text;
    std::vector<std::size_t> Breaks;
    std::string Line;
};

std::vector<TConformanceCase> ReadConformance(const std::string& name) {
    const std::string path = std::string(ZORVANE_UNICODE_DATA) + "/" + name;
    std::ifstream file(path);
    EXPECT_TRUE(file) << path << " is missing: it comes with Debian's unicode-data package";
    std::vector<TConformanceCase> cases;
    for (std::string line; std::getline(file, line);) {
        const std::string fields = line.substr(0, line.find('#'));
        if (fields.find_first_not_of(" \t") == std::string::npos) {
            continue;
        }
        TConformanceCase test{{}, {}, line};
        std::istringstream in(fields);
        for (std::string token; in >> token;) {
            if (token == "\xC3\xB7") { // ÷
                test.Breaks.push_back(test.Text.size());
            } else if (token != "\xC3\x97") { // ×
                const auto c = static_cast<char32_t>(std::stoul(token, nullptr, 16));
                if (c >= 0x10000) {
                    test.Text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                    test.Text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
                } else {
                    test.Text += static_cast<char16_t>(c);
                }
            }
        }
        cases.push_back(std::move(test));
    }
    return cases;
}

// The text held every way a box's store holds it: in one piece, with the gap at each offset,
// and at one byte a unit where every unit is below U+0100.
class TStores {
public:
    explicit TStores(const std::u16string& text) {
        for (std::size_t gap = 0; gap <= text.size(); ++gap) {
            views_.emplace_back(text.data(), gap, text.data(), text.size());
        }
        if (std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x100; })) {
            latin1_.assign(text.begin(), text.end());
            for (std::size_t gap = 0; gap <= text.size(); ++gap) {
                views_.emplace_back(latin1_.data(), gap, latin1_.data(), text.size());
            }
        }
    }
    const std::vector<TTextView>& Views() const { return views_; }

private:
    std::string latin1_;
    std::vector<TTextView> views_;
};

// The boundaries of a whole text by segments of kind, walked from its start.
std::vector<std::size_t> SegmentEnds(const TTextView& text, TSegmentKind kind) {
    std::vector<std::size_t> ends{0};
    while (ends.back() < text.size()) {
        const TextRules::TSegment segment = TextRules::SegmentAt(text, ends.back(), kind);
        if (segment.Start != ends.back() || segment.End <= segment.Start) {
            ADD_FAILURE() << "segment " << segment.Start << "-" << segment.End << " at "
                          << ends.back();
            break;
        }
        ends.push_back(segment.End);
    }
    return ends;
}

std::vector<std::size_t> GraphemeBoundaries(const TTextView& text) {
    std::vector<std::size_t> at{0};
    while (at.back() < text.size()) {
        at.push_back(TextRules::NextGrapheme(text, at.back()));
    }
    return at;
}

TEST(TextRules, GraphemesPassUnicodesConformanceTestInEveryStore) {
    for (const TConformanceCase& test : ReadConformance("GraphemeBreakTest.txt")) {
        const TStores stores(test.Text);
        for (const TTextView& view : stores.Views()) {
            ASSERT_EQ(GraphemeBoundaries(view), test.Breaks) << test.Line;
            for (std::size_t i = 0; i <= test.Text.size(); ++i) {
                const bool boundary = std::binary_search(test.Breaks.begin(), test.Breaks.end(), i);
                ASSERT_EQ(TextRules::IsGraphemeBoundary(view, i), boundary) << test.Line << i;
                const std::size_t start = TextRules::GraphemeStart(view, i);
                ASSERT_EQ(start, *(std::upper_bound(test.Breaks.begin(), test.Breaks.end(), i) - 1))
                    << test.Line << i;
                if (i > 0) {
                    const std::size_t before = TextRules::PreviousGrapheme(view, i);
                    ASSERT_EQ(before,
                              *(std::lower_bound(test.Breaks.begin(), test.Breaks.end(), i) - 1))
                        << test.Line << i;
                }
            }
        }
    }
}

TEST(TextRules, WordsAndSentencesPassUnicodesConformanceTestsInEveryStore) {
    // ICU keeps a colon out of words, a tailoring the rules allow: there it is held to ICU.
    // Words and sentences are whole characters: a boundary inside one is none.
    const auto whole = [](const std::u16string& text, std::vector<std::size_t> breaks) {
        std::erase_if(breaks, [&](std::size_t at) {
            return !TextRules::IsGraphemeBoundary(TTextView(text), at);
        });
        return breaks;
    };
    for (const TConformanceCase& test : ReadConformance("WordBreakTest.txt")) {
        const bool colon = test.Text.find_first_of(u":\uFE13\uFE55\uFF1A") != std::u16string::npos;
        const std::vector<std::size_t> expected = whole(
            test.Text, colon ? TextBoundariesOracle::Plain(UBRK_WORD, test.Text) : test.Breaks);
        const TStores stores(test.Text);
        for (const TTextView& view : stores.Views()) {
            ASSERT_EQ(SegmentEnds(view, TSegmentKind::Word), expected) << test.Line;
        }
    }
    for (const TConformanceCase& test : ReadConformance("SentenceBreakTest.txt")) {
        const TStores stores(test.Text);
        for (const TTextView& view : stores.Views()) {
            ASSERT_EQ(SegmentEnds(view, TSegmentKind::Sentence), whole(test.Text, test.Breaks))
                << test.Line;
        }
    }
}

TEST(TextRules, LineBreaksPassUnicodesConformanceTestButForKorean) {
    const TUnicodeLineBreaks breaks;
    for (const TConformanceCase& test : ReadConformance("LineBreakTest.txt")) {
        // Korean breaks between words here, as Latin text does: a tailoring of its own, below.
        const bool hangul = std::any_of(test.Text.begin(), test.Text.end(), [](char16_t unit) {
            return (unit >= 0x1100 && unit < 0x1200) || (unit >= 0xA960 && unit < 0xA980) ||
                   (unit >= 0xAC00 && unit < 0xD800);
        });
        if (hangul) {
            continue;
        }
        // ICU keeps some punctuation beside a number with it (a hyphen-minus or a comma
        // before digits), a tailoring the rules allow: there the breaks are held to ICU's own.
        std::vector<std::size_t> expected = test.Breaks;
        if (const std::vector<std::size_t> icu = TextBoundariesOracle::Plain(UBRK_LINE, test.Text);
            std::vector<std::size_t>(icu.begin() + 1, icu.end()) != expected) {
            EXPECT_NE(test.Text.find_first_of(u"-0123456789"), std::u16string::npos) << test.Line;
            expected.assign(icu.begin() + 1, icu.end());
        }
        std::vector<std::size_t> found;
        breaks.Find(test.Text, found);
        ASSERT_EQ(found, expected) << test.Line;
    }
}

TEST(TextRules, KoreanBreaksBetweenWordsOnly) {
    const TUnicodeLineBreaks breaks;
    const std::u16string text = u"\uD55C\uAD6D\uC5B4 \u1100\u1161\u11A8\uD55C abc \uD55C\uAD6D";
    std::vector<std::size_t> found;
    breaks.Find(text, found);
    EXPECT_EQ(found, (std::vector<std::size_t>{4, 9, 13, 15}));
}

struct TBackspaceCase {
    const char* Name;
    std::u16string Text;
    std::size_t Expected; // where Backspace at the text's end deletes from
};

TEST(TextRules, BackspaceTakesACodePointOnlyWhereTheScriptIsTypedSo) {
    const TBackspaceCase cases[] = {
        {"a combining mark", u"ae\u0301", 2},
        {"the last of two marks", u"a\u0308\u0323", 2},
        {"a Devanagari vowel sign", u"\u0915\u093F", 1},
        {"the letter after a virama", u"\u0915\u094D\u0937", 2},
        {"a Hangul final jamo", u"\u1100\u1161\u11A8", 2},
        {"a precomposed syllable", u"x\uD55C", 1},
        {"a pair", u"x\U0001F600", 1},
        {"a skin tone with its emoji", u"x\U0001F44D\U0001F3FD", 1},
        {"a family", u"x\U0001F468\u200D\U0001F469\u200D\U0001F467", 1},
        {"a flag", u"x\U0001F1E8\U0001F1F3", 1},
        {"a keycap", u"x1\uFE0F\u20E3", 1},
        {"a variation sequence", u"x\u263A\uFE0F", 1},
        {"a mark on a kept byte", u"x\xDC80\u0301", 2},
        {"at the start", u"", 0},
    };
    for (const TBackspaceCase& test : cases) {
        const TStores stores(test.Text);
        for (const TTextView& view : stores.Views()) {
            EXPECT_EQ(TextRules::BackspaceStart(view, test.Text.size()), test.Expected)
                << test.Name;
        }
    }
}

TEST(TextRules, BackspaceAfterASkinToneInMixedScriptsTakesTheWholeEmoji) {
    // Devanagari, an emoji with a skin tone, Arabic: Backspace right after the skin tone.
    const std::u16string text = u"\u0915\u094D\u0937\U0001F44D\U0001F3FD\u0645\u0631\u062D";
    const TStores stores(text);
    for (const TTextView& view : stores.Views()) {
        EXPECT_EQ(TextRules::BackspaceStart(view, 7), 3U);
        EXPECT_EQ(TextRules::PreviousGrapheme(view, 7), 3U);
        EXPECT_EQ(TextRules::NextGrapheme(view, 3), 7U);
    }
}

TEST(TextRules, WordStopsCutChineseByTheDictionaryAndLatinAsAStandardBox) {
    const std::u16string text = u"把文本转换为十六进制 hello, world";
    std::vector<std::size_t> stops{0};
    while (stops.back() < text.size()) {
        stops.push_back(TextRules::NextWordStart(text, stops.back()));
    }
    EXPECT_EQ(stops, (std::vector<std::size_t>{0, 1, 3, 5, 6, 8, 11, 16, 18, 23}));
    std::vector<std::size_t> back{text.size()};
    while (back.back() > 0) {
        back.push_back(TextRules::PreviousWordStart(text, back.back()));
    }
    EXPECT_EQ(back, (std::vector<std::size_t>{23, 18, 16, 11, 8, 6, 5, 3, 1, 0}));
    EXPECT_EQ(TextRules::WordAt(text, 4), (TextRules::TSegment{3, 5}));
    EXPECT_EQ(TextRules::WordAt(text, 13), (TextRules::TSegment{11, 16}));
}

// Unicode's words can start inside a grapheme, after a byte kept as a lone surrogate that marks
// follow; a double-click takes the whole grapheme.
TEST(TextRules, ADoubleClickedWordIsWholeGraphemes) {
    EXPECT_EQ(TextRules::WordAt(std::u16string_view(u"\xDC80\u0301\u0301x y"), 2),
              (TextRules::TSegment{0, 3}));
}

TEST(TextRules, NoRuleGivesAPlaceInsideACharacterInRandomText) {
    for (const std::uint32_t seed : Seeds(60)) {
        TChoices choices(seed, 1U << 20);
        ASSERT_EQ(TextRulesProperty::Check(choices), "") << "seed " << seed;
    }
}

} // namespace

namespace {

// No edit moves a grapheme boundary after the offset GraphemesSettleAt gives: random texts with
// random text put in at random places, over a few units or none, have the boundaries there that
// the text before had, shifted, as ICU finds them in each.
TEST(TextRules, NoEditMovesAGraphemeBoundaryAfterWhereGraphemesSettle) {
    for (const std::uint32_t seed : Seeds(300)) {
        TChoices choices(seed, 1U << 20);
        const std::u16string before = RandomText::Text(choices, choices.Below(400));
        const std::size_t from = choices.Below(before.size() + 1);
        const std::size_t removed = std::min(choices.Below(6), before.size() - from);
        const std::u16string inserted = RandomText::Text(choices, choices.Below(8));
        const std::u16string after =
            before.substr(0, from) + inserted + before.substr(from + removed);
        const std::size_t settled =
            TextRules::GraphemesSettleAt(TTextView(after), from + inserted.size());
        ASSERT_GE(settled, from + inserted.size());
        ASSERT_LE(settled, after.size());
        const std::vector<bool> was = IcuGraphemes::Boundaries(before);
        const std::vector<bool> is = IcuGraphemes::Boundaries(after);
        for (std::size_t at = settled + 1; at <= after.size(); ++at) {
            ASSERT_EQ(is[at], was[at - inserted.size() + removed])
                << "seed " << seed << ": at " << at << ", settled at " << settled;
        }
    }
}

} // namespace
