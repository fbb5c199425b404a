// The lines a box keeps of a long text: exact from the start up to a point, stand-ins after it,
// and an island wrapped far into the text; after edits anywhere in them, and once the idle wrap
// has caught up, they are the lines of a full wrap, and no line shown starts inside a character.

#include "editor/ScreenLines.h"

#include "IcuGraphemes.h"
#include "LineWrapProperty.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const LineWrapProperty::TRuleBreaks kRules;
const IcuGraphemes::TBreaks kBreaks(kRules);
const TCharacterWidths kWidths(LineWrapProperty::Width);

// A box's text and its lines, wrapped little at a time, as a long text's are; the calls are the
// box's own, with its order of them.
struct TBox {
    std::u16string Text;
    int Width = 100;
    const TCharacterWidths& Widths = kWidths;
    std::size_t AtOnce = 1000;
    TScreenLines Lines{};

    void WrapFirst(std::size_t lineLimit) {
        Lines = WrapFirstLines(Text, Width, Widths, kBreaks, lineLimit, AtOnce);
    }
    // The text with [from, from + removed) replaced (built anew: GCC 12 warns wrongly of an
    // overlap in std::u16string::replace where it inlines it here).
    void Edit(std::size_t from, std::size_t removed, std::u16string_view with) {
        Text = Text.substr(0, from) + std::u16string(with) + Text.substr(from + removed);
    }
    void Replace(std::size_t from, std::size_t removed, std::u16string_view with,
                 std::size_t lineLimit) {
        Edit(from, removed, with);
        RewrapLines(Text, Width, Widths, kBreaks, Lines, from, removed, with.size(), lineLimit,
                    AtOnce);
    }
    void LeaveOutOfDate(std::size_t from, std::size_t removed, std::u16string_view with) {
        Edit(from, removed, with);
        ::LeaveOutOfDate(Text, Lines, from, removed, with.size());
    }
    void WrapAround(std::size_t position, std::size_t before, std::size_t after) {
        ::WrapAround(Text, Width, Widths, kBreaks, Lines, position, before, after, AtOnce);
    }
    // A step of the idle wrap, of up to lineLimit lines.
    void WrapOn(std::size_t lineLimit) {
        ContinueWrapping(Text, Width, Widths, kBreaks, Lines, lineLimit);
    }
    // The idle wrap, run to its end.
    void WrapToTheEnd() {
        while (!ContinueWrapping(Text, Width, Widths, kBreaks, Lines, 50)) {
        }
    }
    std::vector<std::size_t> Full() const { return WrapLines(Text, Width, Widths, kBreaks); }
    std::vector<std::size_t> Starts() const { return Lines.Starts.ToVector(); }
};

std::u16string Repeated(std::u16string_view piece, std::size_t times) {
    std::u16string text;
    for (; times > 0; --times) {
        text += piece;
    }
    return text;
}

// Lines that start strictly after one another, each where a grapheme starts.
::testing::AssertionResult OnGraphemes(const TBox& box) {
    const std::vector<bool> graphemes = IcuGraphemes::Boundaries(box.Text);
    const std::vector<std::size_t> starts = box.Starts();
    for (std::size_t line = 0; line < starts.size(); ++line) {
        if (line > 0 && starts[line] <= starts[line - 1]) {
            return ::testing::AssertionFailure() << "line " << line << " starts at " << starts[line]
                                                 << ", after " << starts[line - 1];
        }
        if (starts[line] >= box.Text.size() && line > 0 && box.Text.back() != u'\n') {
            return ::testing::AssertionFailure()
                   << "line " << line << " starts at the text's end, after no line break";
        }
        if (starts[line] > box.Text.size() || !graphemes[starts[line]]) {
            return ::testing::AssertionFailure()
                   << "line " << line << " starts inside a grapheme, at " << starts[line];
        }
    }
    return ::testing::AssertionSuccess();
}

// Deleting from inside the island's first line to the text's end leaves the island ending at the
// text's end, and no empty line after it.
// The idle wrap asks for the widths of characters it has not met a few dozen at a time, so that
// a text of thousands of different characters is wrapped on in slices as short as any other's;
// the first lines and those around a place the view goes to are wrapped whole at once.
TEST(ScreenLines, WrappingOnWhileIdleMeasuresAFewNewCharactersAtATime) {
    const TCharacterWidths widths(LineWrapProperty::Width);
    TBox box{.Text = {}, .Width = 100, .Widths = widths, .AtOnce = 100, .Lines = {}};
    for (char16_t c = 0x4E00; c < 0x4E00 + 5000; ++c) {
        box.Text += c;
        box.Text += u' ';
    }
    box.WrapFirst(5);
    std::size_t before = widths.Measurements();
    ContinueWrapping(box.Text, box.Width, widths, kBreaks, box.Lines, 1000);
    const std::size_t mostOnALine = static_cast<std::size_t>(box.Width);
    EXPECT_LE(widths.Measurements() - before, kMeasurementsAtATime + mostOnALine);
    EXPECT_GT(widths.Measurements() - before, 0U);
    // Far ahead, where nothing is measured yet.
    const std::size_t far = box.Text.size() * 3 / 4;
    box.WrapAround(far, 10, 100);
    const std::size_t line = box.Lines.Starts.LineOf(far);
    EXPECT_TRUE(box.Lines.Sure(line - 10, line + 100));
    box.WrapToTheEnd();
    EXPECT_EQ(box.Starts(), box.Full());
}

TEST(ScreenLines, ADeleteFromInsideTheIslandToTheEndLeavesNoEmptyLine) {
    TBox box{Repeated(u"a line of text\n", 2000)};
    box.WrapFirst(20);
    box.WrapAround(box.Text.size(), 20, 20);               // the end of the text
    const std::size_t top = box.Lines.Starts.size() - 300; // a view a little above it
    box.WrapAround(box.Lines.Starts[top], 0, 21);
    const std::size_t caret = box.Lines.Starts[top] + 3;
    box.WrapAround(caret, 0, 1);
    ASSERT_TRUE(box.Lines.HasIsland());
    box.Replace(caret, box.Text.size() - caret, u"", 200);
    EXPECT_TRUE(OnGraphemes(box));
    box.WrapAround(box.Text.size(), 20, 20);
    EXPECT_TRUE(OnGraphemes(box));
    box.WrapToTheEnd();
    EXPECT_EQ(box.Starts(), box.Full());
}

} // namespace

// "i" is 3 pixels wide, everything else 7 (marks none).
int NarrowI(char32_t c) {
    return c == U'i' ? 3 : c == 0x301 ? 0 : 7;
}

// A line counted exact ends where the line after it began to overflow; an edit in that line
// past where it starts can move its start, and the exact line's end with it: "ab " ends the
// first line while the word after it fills a line, but a space typed into the word lets its
// first part join "ab ".
TEST(ScreenLines, AnEditInTheLineAfterTheExactOnesReWrapsTheLastExactLine) {
    const TCharacterWidths widths(NarrowI);
    TBox box{u"ab " + std::u16string(400, u'i') + Repeated(u" some more words", 100), 100, widths};
    box.WrapFirst(1);
    box.Replace(28, 0, u" ", 5);
    const std::vector<std::size_t> full = box.Full();
    for (std::size_t line = 0; line < full.size() && full[line] <= box.Lines.StaleFrom; ++line) {
        ASSERT_EQ(box.Lines.Starts[line], full[line]) << "line " << line;
    }
    box.WrapToTheEnd();
    EXPECT_EQ(box.Starts(), full);
}

// An edit at the text's start, left for the idle wrap, as when a composition ends without
// memory to wrap with: line 0 stays the only line at 0.
TEST(ScreenLines, AnEditAtTheStartLeftOutOfDateKeepsOneFirstLine) {
    for (const std::size_t removed : {std::size_t{0}, std::size_t{3}, std::size_t{4}}) {
        TBox box{Repeated(u"ab\n", 500)};
        box.WrapFirst(kUpToDate);
        box.LeaveOutOfDate(0, removed, removed == 4 ? u"x" : u"");
        EXPECT_TRUE(OnGraphemes(box)) << "removing " << removed;
        box.WrapToTheEnd();
        EXPECT_EQ(box.Starts(), box.Full()) << "removing " << removed;
    }
}

// Lines that stand in for those not wrapped yet, and an island's first lines, wrapped from a
// guessed start, start where a character does, however long the characters: letters with an
// accent, and flags.
TEST(ScreenLines, StandInsAndIslandsStartWhereCharactersStart) {
    for (const std::u16string_view character : {u"e\u0301", u"\U0001F1E8\U0001F1F3"}) {
        TBox box{Repeated(u"a line\n", 30) + Repeated(character, 20000 / character.size())};
        box.WrapFirst(20);
        EXPECT_TRUE(OnGraphemes(box));
        box.WrapAround(box.Text.size(), 20, 20);
        for (const std::size_t up : {std::size_t{45}, std::size_t{300}, std::size_t{1000}}) {
            box.WrapAround(box.Lines.Starts[box.Lines.Starts.size() - 20 - up], 0, 21);
            EXPECT_TRUE(OnGraphemes(box)) << up << " lines up";
        }
        box.WrapToTheEnd();
        EXPECT_EQ(box.Starts(), box.Full());
    }
}

// An edit that moves every line after it re-wraps the exact lines up to the first line at or
// past the stale ones, which may lie past the island's first line: the island starts at its
// first line left after the re-wrap, so that the idle wrap meets only the island's own lines.
// The island starts at a guessed line start, inside a line of the full wrap, just after the
// last exact line; one more group of evenly spaced hex before them moves every line.
TEST(ScreenLines, AnIslandWhoseFirstLineAnEditReWrapsAwayStartsAtItsNextLine) {
    const std::size_t hexFrom = 60; // after 20 short lines
    TBox box{Repeated(u"ab\n", 20) + Repeated(u"5A ", 2000)};
    box.WrapFirst(20);
    box.WrapAround(4000, 0, 1);
    ASSERT_TRUE(box.Lines.HasIsland());
    const std::size_t islandFrom = box.Lines.IslandFrom;
    // Lines of five groups, 15 units each; the island's start is none of theirs.
    box.WrapOn((islandFrom - hexFrom) / 15);
    ASSERT_EQ(box.Lines.StaleFrom, islandFrom - (islandFrom - hexFrom) % 15);
    ASSERT_LT(islandFrom - box.Lines.StaleFrom, 12u);
    ASSERT_TRUE(box.Lines.HasIsland());
    box.Replace(hexFrom, 0, u"5A ", kUpToDate);
    EXPECT_TRUE(OnGraphemes(box));
    if (box.Lines.HasIsland()) {
        const TLineStarts& starts = box.Lines.Starts;
        EXPECT_EQ(starts[starts.LineOf(box.Lines.IslandFrom)], box.Lines.IslandFrom);
    }
    box.WrapToTheEnd();
    EXPECT_EQ(box.Starts(), box.Full());
}

// Arabic letters 2 to 8 pixels wide alone, shaped in runs 4 pixels a unit and 3 more.
int VariedArabic(char32_t c) {
    return c >= 0x0600 && c < 0x0700 ? 2 + static_cast<int>(c % 7) : LineWrapProperty::Width(c);
}
TCharacterWidths::TRunWidth FourAndThree(std::u16string_view run) {
    return {4 * static_cast<int>(run.size()) + 3, 0};
}

// An edit inside a long run a font shapes moves where the rest of the run is cut into the
// pieces measured, so an island far after it in the same run is wrapped anew, not kept.
TEST(ScreenLines, AnEditInALongShapedRunReachesAnIslandInTheSameRun) {
    const TCharacterWidths widths(VariedArabic, FourAndThree);
    TBox box{Repeated(u"ab\n", 20) + Repeated(u"\u0645\u0631\u062D\u0628\u0627", 2000) +
                 Repeated(u" more words", 100),
             100, widths};
    box.WrapFirst(20);
    box.WrapAround(6000, 5, 5);
    ASSERT_TRUE(box.Lines.HasIsland());
    ASSERT_GT(box.Lines.IslandFrom, 3000u);
    box.Replace(65, 0, u"\u0645", 5);
    box.WrapToTheEnd();
    EXPECT_EQ(box.Starts(), box.Full());
}
