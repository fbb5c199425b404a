// Where the Linux edit box breaks its lines: where the line-breaking rules allow, anywhere inside
// a word longer than the line, at each line break, never inside a surrogate pair; and how an edit
// re-wraps only the lines near it.

#include "IcuGraphemes.h"
#include "LineWrapProperty.h"
#include "editor/BreakCursor.h"
#include "editor/GapText.h"
#include "editor/ScreenLines.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// 6 pixels a character, 12 for the wide ones, as in the window's 12-pixel Song face, and none for
// a combining accent.
int TestWidth(char32_t c) {
    return c == 0x301 || c == 0x200B ? 0 : c >= 0x2E80 ? 12 : 6;
}
const TCharacterWidths kWidths(TestWidth);

bool IsWide(char16_t c) {
    return c >= 0x2E80 && (c < 0xD800 || c >= 0xE000);
}

// A few of the line-breaking rules, enough to tell where the wrapping follows them: a break after
// spaces, after a hyphen, beside ideographs, never before "。" or "，" nor inside a surrogate pair.
class TRuleBreaks : public TLineBreaks {
public:
    void Find(std::u16string_view text, std::vector<std::size_t>& breaks) const override {
        for (std::size_t at = 1; at < text.size(); ++at) {
            if (MayBreakBefore(text[at - 1], text[at])) {
                breaks.push_back(at);
            }
        }
        breaks.push_back(text.size());
    }

private:
    static bool MayBreakBefore(char16_t before, char16_t c) {
        const auto space = [](char16_t u) { return u == u' ' || u == u'\t'; };
        if (before == u'\n') {
            return true;
        }
        if (space(c) || c == u'。' || c == u'，' || (c >= 0xDC00 && c < 0xE000) || c == 0x301) {
            return false;
        }
        return space(before) || before == u'-' || IsWide(before) || IsWide(c);
    }
};
const TRuleBreaks kBreaks;

std::string Narrow(const std::u16string& text) {
    std::string narrow;
    for (const char16_t c : text) {
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return narrow;
}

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
        {u"well-known", 36, {0, 5}},       // after a hyphen
        {u"abcde f", 30, {0, 6}},          // a space may hang past the edge
        {u"abcde   f", 30, {0, 8}},        // and so do the spaces after it
        {u"a            b", 30, {0, 13}},  // however many
        {u"中文中文", 30, {0, 2}},         // beside ideographs
        {u"ab中文", 30, {0, 3}},           // before an ideograph
        {u"中文。", 24, {0, 1}},           // "。" never starts a line
        {u"中文，中文", 24, {0, 1, 3}},    // nor does "，"
        {u"ab\ncd\n", 30, {0, 3, 6}},      // at each line break
        {u"abcde\U0001F600", 30, {0, 5}},  // a surrogate pair stays whole
        {u"abcde\u0301f", 30, {0, 6}},     // an accent of no width stays with its letter
        {u"abc", 3, {0, 1, 2}},            // at least one character a line
        {u"ab\tc", 56, {0}},               // a tab reaches the next stop, 8 "0"s on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrapLines(c.text, c.width, kWidths, kBreaks), c.starts)
            << Narrow(c.text) << " in " << c.width;
    }
}

TEST(WrapLines, ALongLineIsLaidOutInOnePass) {
    std::u16string hex;
    for (int i = 0; i < 100000; ++i) {
        hex += u"4A ";
    }
    const std::vector<std::size_t> starts = WrapLines(hex, 165, kWidths, kBreaks);
    // 165 pixels hold 27 characters: nine groups of three, spaces and all.
    ASSERT_EQ(starts.size(), 100000u / 9 + 1);
    for (std::size_t line = 0; line < starts.size(); ++line) {
        ASSERT_EQ(starts[line], line * 27);
    }
}

TEST(WrapLines, ALongRunOfSpacesHangsOnItsLineAFewThousandAtATime) {
    const std::u16string spaces(100000, u' ');
    const std::vector<std::size_t> starts = WrapLines(u"ab" + spaces + u"c", 30, kWidths, kBreaks);
    // The spaces hang past the edge, but a line is never laid out with more than a few
    // thousand units; the letter after them starts a line.
    ASSERT_GT(starts.size(), 2u);
    for (std::size_t line = 1; line + 1 < starts.size(); ++line) {
        ASSERT_EQ(starts[line] - starts[line - 1], 4096u);
    }
    EXPECT_EQ(starts.back(), spaces.size() + 2);
}

// Characters of no width fill no line, but a line of them would be laid out whole at every
// paint.
TEST(WrapLines, ALineOfCharactersOfNoWidthIsCutIntoLinesOfAFewThousand) {
    const std::u16string text = u"a" + std::u16string(200000, u'\u200B');
    const std::vector<std::size_t> starts = WrapLines(text, 30, kWidths, kBreaks);
    ASSERT_GT(starts.size(), 1u);
    for (std::size_t line = 1; line < starts.size(); ++line) {
        EXPECT_LE(starts[line] - starts[line - 1], 4096u);
    }
}

TEST(RewrapLines, RestartsEarlyEnoughForALineThatMovedAWord) {
    // " aaaa" fits in 30 pixels, but "。" after it may not start a line, so the word moves down,
    // and then "。" goes on a line of its own. Deleting "。" brings the word back up.
    std::u16string text = u" aaaa。";
    TLineStarts starts = WrapLines(text, 30, kWidths, kBreaks);
    ASSERT_EQ(starts.ToVector(), (std::vector<std::size_t>{0, 1, 5}));
    text.erase(5, 1);
    RewrapLines(text, 30, kWidths, kBreaks, starts, 5, 1, 0);
    EXPECT_EQ(starts.ToVector(), std::vector<std::size_t>{0});
}

// A break finder that notes which parts of the text it was shown.
class TRecordingBreaks : public TLineBreaks {
public:
    explicit TRecordingBreaks(std::u16string_view text) : text_(text) {}

    void Find(std::u16string_view window, std::vector<std::size_t>& breaks) const override {
        const auto offset = static_cast<std::size_t>(window.data() - text_.data());
        first = std::min(first, offset);
        last = std::max(last, offset + window.size());
        shown += window.size();
        kBreaks.Find(window, breaks);
    }

    mutable std::size_t first = SIZE_MAX;
    mutable std::size_t last = 0;
    mutable std::size_t shown = 0;

private:
    std::u16string_view text_;
};

TEST(RewrapLines, LooksOnlyAtTheTextNearTheEdit) {
    std::u16string text;
    while (text.size() < 1000000) {
        text += u"Zorvane translates text. ";
    }
    TLineStarts starts = WrapLines(text, 165, kWidths, kBreaks);
    const std::size_t from = text.size() / 2;
    text.insert(from, 1, u'x');
    const TRecordingBreaks recording(text);
    RewrapLines(text, 165, kWidths, recording, starts, from, 0, 1);
    EXPECT_EQ(starts.ToVector(), WrapLines(text, 165, kWidths, kBreaks));
    EXPECT_LT(recording.shown, 20000u);
    EXPECT_GT(recording.first + 20000, from);
    EXPECT_LT(recording.last, from + 20000);
}

TEST(RewrapLines, AgreesWithWrappingTheWholeTextAfterAnyEdit) {
    // Words of several lengths, spaces, ideographs, punctuation that cannot start a line,
    // hyphens, accents and line breaks, edited at random places, half of them at the start of a
    // line on screen, where an edit can change the lines before it most; in two widths. The
    // text is longer than what the break finder is shown at once.
    const std::u16string pieces[] = {u"a",  u"bc", u"defgh",   u"ijklmnopq", u" ",
                                     u"  ", u"中", u"。",      u"，",        u"-",
                                     u"\n", u"\t", u"e\u0301", u"\U0001F600"};
    std::mt19937 random(2026);
    const auto piece = [&] { return pieces[random() % std::size(pieces)]; };
    const auto isLowSurrogate = [](char16_t c) { return c >= 0xDC00 && c < 0xE000; };
    for (const int width : {40, 63}) {
        std::u16string text;
        while (text.size() < 10000) {
            text += piece();
        }
        TLineStarts starts = WrapLines(text, width, kWidths, kBreaks);
        for (int edit = 0; edit < 600; ++edit) {
            std::size_t from =
                random() % 2 == 0 ? starts[random() % starts.size()] : random() % (text.size() + 1);
            if (from < text.size() && isLowSurrogate(text[from])) {
                --from; // edits keep surrogate pairs whole
            }
            std::size_t removed = std::min<std::size_t>(random() % 4, text.size() - from);
            if (from + removed < text.size() && isLowSurrogate(text[from + removed])) {
                ++removed;
            }
            std::u16string inserted;
            for (std::size_t count = random() % 3; count > 0; --count) {
                inserted += piece();
            }
            text.replace(from, removed, inserted);
            RewrapLines(text, width, kWidths, kBreaks, starts, from, removed, inserted.size());
            ASSERT_EQ(starts.ToVector(), WrapLines(text, width, kWidths, kBreaks))
                << "edit " << edit << " at " << from << " in " << width;
        }
    }
}

// With a limit on how far an edit re-wraps, lines before the stale offset are always exact,
// and wrapping on later brings every line up to date, whatever edits came between: evenly
// spaced hex, where a group more on one line moves every group after it.
TEST(RewrapLines, LinesLeftStaleAreBroughtUpToDateLater) {
    std::mt19937 random(1221);
    std::u16string text;
    for (int i = 0; i < 3000; ++i) {
        text += u"5A ";
    }
    TScreenLines lines{WrapLines(text, 40, kWidths, kBreaks)};
    const auto exactBefore = [&](const std::vector<std::size_t>& full) {
        const std::size_t limit = lines.UpToDate() ? text.size() + 1 : lines.StaleFrom;
        for (std::size_t line = 0; line < full.size() && full[line] <= limit; ++line) {
            if (lines.Starts.size() <= line || lines.Starts[line] != full[line]) {
                return false;
            }
        }
        return true;
    };
    bool everStale = false;
    for (int edit = 0; edit < 300; ++edit) {
        const std::size_t from = random() % (text.size() + 1);
        const std::size_t removed = std::min<std::size_t>(random() % 3, text.size() - from);
        const std::u16string inserted(random() % 3, u'B');
        text.replace(from, removed, inserted);
        RewrapLines(text, 40, kWidths, kBreaks, lines, from, removed, inserted.size(), 5);
        everStale = everStale || !lines.UpToDate();
        const std::vector<std::size_t> full = WrapLines(text, 40, kWidths, kBreaks);
        ASSERT_TRUE(exactBefore(full)) << "edit " << edit;
        const std::vector<std::size_t> starts = lines.Starts.ToVector();
        ASSERT_TRUE(std::is_sorted(starts.begin(), starts.end()));
        if (random() % 4 == 0) {
            ContinueWrapping(text, 40, kWidths, kBreaks, lines, 50);
            ASSERT_TRUE(exactBefore(full)) << "after wrapping on, edit " << edit;
        }
    }
    EXPECT_TRUE(everStale) << "no edit ran into the limit";
    while (!ContinueWrapping(text, 40, kWidths, kBreaks, lines, 50)) {
    }
    EXPECT_EQ(lines.Starts.ToVector(), WrapLines(text, 40, kWidths, kBreaks));
}

// Random texts with long runs of flags, marks and letters, and of mixed scripts, edited at random
// with random limits on how far each edit re-wraps, left out of date, wrapped on a little at a
// time between the edits and around places far into them: after every step no line starts inside
// a grapheme, and the lines are a full wrap's once wrapping has caught up.
TEST(RewrapLines, AnyEditsAndIdleStepsEndInTheLinesOfAFullWrap) {
    const LineWrapProperty::TTableAlphabet table;
    const LineWrapProperty::TMixedAlphabet mixed;
    for (const std::uint32_t seed : Seeds(4)) {
        const LineWrapProperty::TAlphabet* alphabets[] = {&table, &mixed};
        for (const LineWrapProperty::TAlphabet* alphabet : alphabets) {
            TChoices choices(seed, std::size_t{1} << 30);
            ASSERT_EQ(LineWrapProperty::Check(choices, *alphabet, 40), "") << "seed " << seed;
        }
    }
}

// Runs of printable ASCII wrap from a table of widths as the general step wraps them: random
// texts of words, spaces, tabs, hyphens, line breaks and what is no ASCII among them, in widths
// from a character's to wider than the most units a line holds, and in a store whose gap lies
// anywhere.
TEST(WrapLines, PlainAsciiFromATableWrapsAsEveryOtherCharacter) {
    const std::u16string pieces[] = {u"a",
                                     u"bc",
                                     u"defgh",
                                     u"ijklmnopqrstu",
                                     u" ",
                                     u"   ",
                                     u"-",
                                     u"\t",
                                     u"\n",
                                     u"x-ray ",
                                     u"中",
                                     u"。",
                                     u"e\u0301",
                                     u"\U0001F600",
                                     u"\U0001F1E8\U0001F1F3",
                                     u"12.5"};
    const TCharacterWidths general(TestWidth, {}, false);
    ASSERT_EQ(general.PlainAscii(), nullptr);
    std::mt19937 random(2612);
    for (const int width : {1, 6, 40, 41, 63, 165, 30000}) {
        for (int round = 0; round < 20; ++round) {
            std::u16string text;
            const std::size_t length = round == 0 ? 10000 : random() % 3000;
            while (text.size() < length) {
                text += pieces[random() % (round % 2 == 0 ? 10 : std::size(pieces))];
            }
            TGapText store;
            store.Assign(text);
            store.Replace(random() % (text.size() + 1), 0, {});
            const std::vector<std::size_t> expected = WrapLines(text, width, general, kBreaks);
            ASSERT_EQ(WrapLines(text, width, kWidths, kBreaks), expected)
                << Narrow(text) << " in " << width;
            ASSERT_EQ(WrapLines(store.View(), width, kWidths, kBreaks), expected)
                << Narrow(text) << " in " << width;
        }
    }
}

// A font shapes an emoji sequence as one symbol, measured whole, and an emoji with nothing joined
// to it is as wide as alone: here every shaped run is 14 pixels wide, every emoji alone 12.
TEST(WrapLines, EmojiSequencesAreMeasuredShapedAndLoneEmojiAlone) {
    const TCharacterWidths shaped(TestWidth, [](std::u16string_view) {
        return TCharacterWidths::TRunWidth{14, 0};
    });
    struct Case {
        std::u16string text;
        int width;
        std::vector<std::size_t> starts;
    };
    const std::vector<Case> cases = {
        {u"\U0001F600\U0001F600\U0001F600\U0001F600", 24, {0, 4}}, // two alone a line
        {u"\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD", 28, {0, 8}}, // two shaped
        {u"\U0001F600\U0001F44D\U0001F3FD\U0001F600", 26, {0, 6}}, // 12 and 14 fit, not 12 more
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrapLines(c.text, c.width, shaped, kBreaks), c.starts) << "in " << c.width;
    }
}

// The ink a shaped word's last letter draws past its advance (2 pixels here, for a run of two
// Arabic letters 12 wide) must fit where the line would end after it, as in Qt's layout; within
// a line it takes no room, nor where the word is the first on its line.
TEST(WrapLines, AShapedWordsOverhangMustFitWhereTheLineEndsAfterIt) {
    const TCharacterWidths overhanging(TestWidth, [](std::u16string_view) {
        return TCharacterWidths::TRunWidth{12, 2};
    });
    struct Case {
        std::u16string text;
        int width;
        std::vector<std::size_t> starts;
    };
    const std::vector<Case> cases = {
        {u"ab \u0645\u0631 cd", 30, {0, 3}}, // 18 + 12 fits, 2 more does not
        {u"ab \u0645\u0631 cd", 32, {0, 6}}, // 32 holds the ink; the space hangs, "cd" goes on
        {u"ab \u0645\u0631", 31, {0, 3}},    // at the text's end too
        {u"ab \u0645\u0631", 32, {0}},
        {u"\u0645\u0631 ab", 30, {0}},      // a word's ink within the line takes no room
        {u"abc\u0645\u0631 x", 30, {0, 6}}, // nor the ink of a line's first word
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrapLines(c.text, c.width, overhanging, kBreaks), c.starts) << "in " << c.width;
    }
}

TEST(CharacterWidths, MeasuresEachCharacterOnceInEveryPlane) {
    int measured = 0;
    const TCharacterWidths widths([&measured](char32_t c) {
        ++measured;
        return TestWidth(c);
    });
    const int atStart = measured; // printable ASCII, for its table and the tab stops
    const char32_t characters[] = {U'é', U'中', 0x301, 0xD800, U'\U0001F600', U'\U0010FFFD'};
    for (int round = 0; round < 3; ++round) {
        for (const char32_t c : characters) {
            EXPECT_EQ(widths.Advance(c, 0), TestWidth(c));
        }
    }
    EXPECT_EQ(measured - atStart, static_cast<int>(std::size(characters)));
    EXPECT_EQ(widths.Advance(U'\t', 10), 8 * 6 - 10);
}

} // namespace

namespace {

// 7 pixels a character, none for a combining accent.
int SevenPixels(char32_t c) {
    return c == 0x301 ? 0 : 7;
}

// A line of characters of no width is cut a few thousand units on, where a character starts:
// where that is depends on how far the character reaches, so an edit far inside a long one can
// move a line's end thousands of units before it, past the lines counted exact, and re-wrapping
// must find that.
TEST(RewrapLines, FindsLinesThatTheCutOfALongLineOfMarksMoves) {
    const TCharacterWidths widths(SevenPixels);
    const IcuGraphemes::TBreaks breaks(kBreaks);
    std::u16string start = u"hello W5" + std::u16string(5000, u'\u0301');
    for (int i = 0; i < 200; ++i) {
        start += u" and more words";
    }
    for (const std::size_t lineLimit : {std::size_t{1}, std::size_t{2}, kUpToDate}) {
        std::u16string text = start;
        TScreenLines lines = WrapFirstLines(text, 50, widths, breaks, lineLimit, 1000);
        text.erase(2000, 2500);
        RewrapLines(text, 50, widths, breaks, lines, 2000, 2500, 0, lineLimit, 1000);
        while (!ContinueWrapping(text, 50, widths, breaks, lines, 50)) {
        }
        EXPECT_EQ(lines.Starts.ToVector(), WrapLines(text, 50, widths, breaks))
            << "re-wrapping " << lineLimit << " lines";
    }
}

// Runs of ASCII that a font shapes with what comes before them (a letter after an emoji and a
// joiner) wrap from the table as in the general step: the ink the run's last letter draws past
// its advance must fit.
TEST(WrapLines, PlainAsciiInAShapedRunKeepsItsOverhang) {
    const auto run = [](std::u16string_view) { return TCharacterWidths::TRunWidth{14, 5}; };
    const TCharacterWidths table(TestWidth, run);
    const TCharacterWidths general(TestWidth, run, false);
    for (const std::u16string text : {u"xx \U0001F600\u200Da b", u"\U0001F466\u200Dab c d"}) {
        for (int width = 20; width <= 60; ++width) {
            EXPECT_EQ(WrapLines(text, width, table, kBreaks),
                      WrapLines(text, width, general, kBreaks))
                << "in " << width;
        }
    }
}

} // namespace

namespace {

// A font that draws each run it shapes 4 pixels a unit and 3 more, so that where a long run is
// cut into the pieces measured bears on every line's end; a character alone is 6.
TCharacterWidths::TRunWidth FourAndThree(std::u16string_view run) {
    return {4 * static_cast<int>(run.size()) + 3, 0};
}

// Arabic letters 2 to 8 pixels wide alone, so that how a run's width is shared out depends on
// which letters lie where in its pieces; the rest as TestWidth.
int VariedArabic(char32_t c) {
    return c >= 0x0600 && c < 0x0700 ? 2 + static_cast<int>(c % 7) : TestWidth(c);
}

std::u16string Repeated(std::u16string_view piece, std::size_t times) {
    std::u16string text;
    for (; times > 0; --times) {
        text += piece;
    }
    return text;
}

// Runs a font shapes, longer than one measure of them: Arabic letters, Devanagari conjuncts with
// Latin letters among them, a long chain of joined emoji; and a run of a joiner and what it
// joins, which the font does not shape but for the joiner (Hangul syllables, Latin letters).
std::u16string LongShapedRuns() {
    return u"\uD55C\uAD6D\uC5B4\u200Dworda ab " + Repeated(u"\u0645\u0631\u062D\u0628\u0627", 90) +
           u" cd " + Repeated(u"\u0915\u094D\u0937\u0940", 70) + u"xy" +
           Repeated(u"\u0928\u092E", 50) + u" " + Repeated(u"\U0001F466\u200D", 60) +
           u"\U0001F466 " + Repeated(u"\u1100\u1161\u11A8", 90) + u" the end";
}

// How a character in a shaped run is measured follows from the text alone, not from where a wrap
// began: where a long run is cut into the pieces measured, and that a character the font does
// not shape is as wide as alone, whichever of its run's characters the wrap came to first. A
// wrap from any line of a full wrap gives the full wrap's lines after it.
TEST(WrapLines, AWrapFromAnyLineInALongShapedRunGivesTheFullWrapsLines) {
    const TCharacterWidths widths(VariedArabic, FourAndThree);
    const IcuGraphemes::TBreaks breaks(kBreaks);
    const std::u16string text = LongShapedRuns();
    for (const int width : {41, 100, 165}) {
        const std::vector<std::size_t> full = WrapLines(text, width, widths, breaks);
        for (std::size_t line = 0; line + 1 < full.size(); ++line) {
            ASSERT_EQ(LineStartAfter(text, width, widths, breaks, full[line], 1), full[line + 1])
                << "from line " << line << " at " << full[line] << " in " << width;
        }
    }
}

// An edit inside a long shaped run moves where the rest of the run is cut, however far it goes:
// the lines re-wrapped after it are those of a full wrap.
TEST(RewrapLines, AnEditInALongShapedRunReWrapsTheRestOfIt) {
    const TCharacterWidths widths(VariedArabic, FourAndThree);
    const IcuGraphemes::TBreaks breaks(kBreaks);
    const std::u16string start = u"ab " + Repeated(u"\u0645\u0631\u062D\u0628\u0627", 600) +
                                 Repeated(u" more words", 50) + LongShapedRuns();
    struct Case {
        std::size_t from;
        std::size_t removed;
        std::u16string_view inserted;
    };
    const Case cases[] = {
        {5, 1, u"\u0645\u0645"},          {10, 0, u"\u0645"}, {10, 3, u""},
        {1000, 2, u"\u0628\u0628\u0628"}, {2, 1, u""},        {3003, 1, u"\u0645"}};
    for (const int width : {41, 100}) {
        for (const Case& c : cases) {
            std::u16string text = start;
            TLineStarts lines(WrapLines(text, width, widths, breaks));
            text.replace(c.from, c.removed, c.inserted);
            RewrapLines(text, width, widths, breaks, lines, c.from, c.removed, c.inserted.size());
            EXPECT_EQ(lines.ToVector(), WrapLines(text, width, widths, breaks))
                << "replacing " << c.removed << " at " << c.from << " in " << width;
        }
    }
}

} // namespace

namespace {

// Marks take the class of the character before their run, however long the run: a break cursor
// started far inside one finds the breaks the whole text has after it, as after an emoji, an
// ideograph or a hyphen, which let a line break before the letters after the marks.
TEST(BreakCursor, StartedFarInsideALongRunOfMarksFindsTheWholeTextsBreaks) {
    const LineWrapProperty::TRuleBreaks rules;
    for (const std::u16string_view base : {u"\U0001F4BB", u"\u4E2D", u"-"}) {
        const std::u16string text =
            u"ab " + std::u16string(base) + std::u16string(1500, u'\u0301') + u"\u0928\u092E xy";
        std::vector<std::size_t> whole;
        rules.Find(text, whole);
        for (const std::size_t from : {std::size_t{1200}, std::size_t{1450}}) {
            TBreakCursor cursor(text, rules, from);
            for (std::size_t at = from + 1; at <= text.size(); ++at) {
                EXPECT_EQ(cursor.LastBreak(from, at) == at,
                          std::binary_search(whole.begin(), whole.end(), at))
                    << "from " << from << " at " << at << " after U+" << std::hex
                    << static_cast<unsigned>(base[0]);
            }
        }
    }
}

} // namespace
