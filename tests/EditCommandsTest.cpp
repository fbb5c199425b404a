// The editing core's key map and the rules of its commands, without Qt and without a display:
// each command run on a fake editor whose lines a fixed-width layout stands in for.

#include "FakeEditingHost.h"
#include "editor/CommandRunner.h"
#include "editor/KeyMap.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks the key map and the command runner without a display, mostly through tables of cases that
// each test loops over. The command tests build a new fake host per case, place its caret or
// selection, run commands through one helper, then read back the caret and anchor or the log of
// requests. Offsets are UTF-16 code units, so a flag spans four. The Up/Down and Page tests play
// several commands on one host, because what they check is the state carried from one command to
// the next.
void RunCommand(TFakeHost& host, TCommandKind kind, bool extend = false) {
    // The runner lives for one command, so whatever must last until the next one, such as the
    // aimed-at column, has to be kept by the host.
    TCommandRunner(host, host.Layout()).Run({kind, extend});
}

using K = TCommandKind;

TEST(KeyMap, GivesTheBoxsOwnKeysTheirCommands) {
    struct TCase {
        TKey Key;
        unsigned Modifiers;
        std::optional<TEditCommand> Command;
    };
    // Shift sets Extend only on the keys that move the caret; Shift with Backspace or Return gives
    // the plain command.
    const TCase cases[] = {
        {TKey::Left, 0, TEditCommand{K::GraphemeLeft, false}},
        {TKey::Left, kShift, TEditCommand{K::GraphemeLeft, true}},
        {TKey::Right, kAlt, TEditCommand{K::GraphemeRight, false}}, // Alt changes nothing
        {TKey::Down, kShift | kMeta, TEditCommand{K::LineDown, true}},
        {TKey::Up, 0, TEditCommand{K::LineUp, false}},
        {TKey::PageUp, 0, TEditCommand{K::PageUp, false}},
        {TKey::PageDown, kShift, TEditCommand{K::PageDown, true}},
        {TKey::Backspace, kShift, TEditCommand{K::DeleteBackward, false}},
        {TKey::Delete, 0, TEditCommand{K::DeleteForward, false}},
        {TKey::Return, kShift, TEditCommand{K::InsertLineBreak, false}},
        {TKey::Return, kOtherModifier, TEditCommand{K::InsertLineBreak, false}}, // the keypad's
        {TKey::Y, kControl, TEditCommand{K::Redo, false}},
        // With Ctrl nothing else: the desktop's standard shortcuts are the front's to match.
        {TKey::Y, kControl | kShift, std::nullopt},
        {TKey::Left, kControl, std::nullopt},
        {TKey::Return, kControl, std::nullopt},
        {TKey::Backspace, kControl | kShift, std::nullopt},
        {TKey::PageDown, kControl, std::nullopt},
        {TKey::Y, 0, std::nullopt}, // typed text
        {TKey::Other, 0, std::nullopt},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(KeyMap::CommandFor({c.Key, c.Modifiers}), c.Command)
            << "key " << static_cast<int>(c.Key) << " modifiers " << c.Modifiers;
    }
}

TEST(EditCommands, MoveByGraphemesAndWordsReversedInRightToLeftParagraphs) {
    struct TCase {
        std::u16string Text;
        std::size_t Anchor, Caret;
        TEditCommand Command;
        std::size_t NewAnchor, NewCaret;
    };
    // A selection collapses to its near edge instead of moving a grapheme on: with anchor 1 and
    // caret 3, Left gives 1 and Right gives 3. With Shift the anchor holds and only the caret
    // moves, so the same Right gives 1 and 4.
    const TCase cases[] = {
        {u"ab", 0, 0, {K::GraphemeRight}, 1, 1},
        {u"e\u0301x", 0, 0, {K::GraphemeRight}, 2, 2},             // a letter with its mark
        {u"x\U0001F1E8\U0001F1F3", 5, 5, {K::GraphemeLeft}, 1, 1}, // a flag is one
        {u"abcd", 1, 3, {K::GraphemeLeft}, 1, 1},                  // to the selection's start
        {u"abcd", 1, 3, {K::GraphemeRight}, 3, 3},                 // and its end
        {u"abcd", 1, 3, {K::GraphemeRight, true}, 1, 4},           // Shift grows it
        {u"abcd", 0, 0, {K::GraphemeLeft}, 0, 0},                  // nowhere to go
        {u"\u05D0\u05D1 \u05D2", 1, 1, {K::GraphemeLeft}, 2, 2},   // Left goes on in Hebrew
        {u"\u05D0\u05D1 \u05D2", 1, 1, {K::GraphemeRight}, 0, 0},
        {u"one two", 0, 0, {K::WordRight}, 4, 4},
        {u"one two", 7, 7, {K::WordLeft}, 4, 4},
        {u"one two", 0, 0, {K::WordRight, true}, 0, 4},
        {u"\u05D0\u05D1 \u05D2\u05D3", 0, 0, {K::WordLeft}, 3, 3},
        {u"\u05D0\u05D1 \u05D2\u05D3", 3, 3, {K::WordRight}, 0, 0},
        {u"ab\ncd", 0, 0, {K::DocumentEnd, true}, 0, 5},
        {u"ab\ncd", 4, 4, {K::DocumentStart}, 0, 0},
    };
    for (const TCase& c : cases) {
        // Eighty columns are more than any case's text, so nothing soft-wraps here. The layout
        // reports a paragraph as right-to-left when its first unit is Hebrew.
        TFakeHost host(c.Text, 80, 5);
        host.Select(c.Anchor, c.Caret);
        RunCommand(host, c.Command.Kind, c.Command.Extend);
        EXPECT_EQ(host.Anchor(), c.NewAnchor)
            << "command " << static_cast<int>(c.Command.Kind) << " from " << c.Caret
            << " in text of " << c.Text.size();
        EXPECT_EQ(host.Caret(), c.NewCaret)
            << "command " << static_cast<int>(c.Command.Kind) << " from " << c.Caret
            << " in text of " << c.Text.size();
    }
}

TEST(EditCommands, DeleteWhatTheirKeysDeleteAsTheirKindOfEdit) {
    struct TCase {
        std::u16string Text;
        std::size_t Caret;
        TCommandKind Command;
        std::string Asked;
    };
    // The numbers in each expected entry are the start and end of the range, end excluded. At the
    // text's end DeleteForward still asks for a deletion, with the empty range 2-2.
    const TCase cases[] = {
        {u"ab", 2, K::DeleteBackward, "delete 1-2 backspace"},
        {u"e\u0301", 2, K::DeleteBackward, "delete 1-2 backspace"},              // the mark alone
        {u"\U0001F1E8\U0001F1F3", 4, K::DeleteBackward, "delete 0-4 backspace"}, // a flag whole
        {u"e\u0301x", 0, K::DeleteForward, "delete 0-2 delete"}, // the letter with its mark
        {u"ab", 2, K::DeleteForward, "delete 2-2 delete"},       // nothing after
        {u"one two", 7, K::DeleteWordBackward, "delete 4-7 other"},
        {u"one two", 0, K::DeleteWordForward, "delete 0-4 other"},
        {u"ab\ncd", 3, K::DeleteWordBackward, "delete 2-3 other"}, // the line break alone
        {u"ab", 1, K::InsertLineBreak, "line break"},
        {u"ab", 1, K::Undo, "undo"},
        {u"ab", 1, K::Redo, "redo"},
        {u"ab", 1, K::Copy, "copy"},
        {u"ab", 1, K::Cut, "cut"},
        {u"ab", 1, K::Paste, "paste"},
        {u"ab", 1, K::SelectAll, "select all"},
    };
    for (const TCase& c : cases) {
        TFakeHost host(c.Text, 80, 5);
        host.Select(c.Caret, c.Caret);
        RunCommand(host, c.Command);
        // Comparing the whole log also catches a command that asks twice or not at all. The fake
        // only records requests, so the text is the same afterwards.
        EXPECT_EQ(host.Log(), std::vector<std::string>{c.Asked})
            << "command " << static_cast<int>(c.Command) << " at " << c.Caret;
    }
}

// A run of commands from a caret, and where the caret and anchor are after each.
struct TStep {
    TEditCommand Command;
    // The caret comes first here, whereas Select takes the anchor first: 7, 5 after a step means
    // the caret at 7 and the anchor at 5.
    std::size_t Caret;
    std::size_t Anchor;
};

// Each step starts from where the one before left the host, so the first failure reported is the
// one to look at; later steps still run and may fail as a result.
void Play(TFakeHost& host, const std::vector<TStep>& steps, const char* name) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        RunCommand(host, steps[i].Command.Kind, steps[i].Command.Extend);
        EXPECT_EQ(host.Caret(), steps[i].Caret) << name << ", step " << i;
        EXPECT_EQ(host.Anchor(), steps[i].Anchor) << name << ", step " << i;
    }
}

TEST(EditCommands, UpAndDownKeepTheColumnTheyAimAt) {
    struct TCase {
        const char* Name;
        std::u16string Text;
        std::size_t Columns;
        std::size_t Caret;
        std::vector<TStep> Steps;
    };
    // In the first case the caret aims at column 5. The middle line holds offsets 7 to 9, so it
    // stops at 9, yet the next Down reaches 10 + 5 = 15. In the second, Left to 8 drops that aim,
    // and Down then goes from column 1 to 10 + 1 = 11. In the Shift case, Down on the last line
    // jumps to the text's end at 7, and Up aims from there at column 3, not the column 1 it
    // started in.
    const TCase cases[] = {
        {"through a short line and back out to the column",
         u"abcdef\nab\nabcdef",
         80,
         5,
         {{{K::LineDown}, 9, 9},
          {{K::LineDown}, 15, 15},
          {{K::LineUp}, 9, 9},
          {{K::LineUp}, 5, 5}}},
        {"a move across aims anew",
         u"abcdef\nab\nabcdef",
         80,
         5,
         {{{K::LineDown}, 9, 9}, {{K::GraphemeLeft}, 8, 8}, {{K::LineDown}, 11, 11}}},
        {"with Shift on the first and last line to the text's ends",
         u"abc\nabc",
         80,
         5,
         {{{K::LineDown, true}, 7, 5},
          {{K::LineUp, true}, 3, 5},
          {{K::LineUp, true}, 0, 5},
          {{K::LineUp}, 0, 5}}}, // without Shift nowhere to go: the selection stays
        {"without Shift the caret stays",
         u"abc\nabc",
         80,
         1,
         {{{K::LineUp}, 1, 1}, {{K::LineDown}, 5, 5}, {{K::LineDown}, 5, 5}}},
        {"soft-wrapped lines are lines: right of one's end, before its space",
         u"abc def ghi",
         4,
         6,
         {{{K::LineUp}, 2, 2}, {{K::LineDown}, 6, 6}, {{K::LineDown}, 10, 10}}},
    };
    for (const TCase& c : cases) {
        TFakeHost host(c.Text, c.Columns, 5);
        host.Select(c.Caret, c.Caret);
        Play(host, c.Steps, c.Name);
    }
}

TEST(EditCommands, PageKeysMoveAPageAndARunOfThemKeepsTheRow) {
    // Twenty lines of one digit each, five in view: line n starts at 2n.
    std::u16string lines;
    for (int n = 0; n < 20; ++n) {
        lines += static_cast<char16_t>(u'a' + n);
        // The last line gets no break, since a trailing one would add an empty twenty-first line
        // and shift the expected last page.
        lines += n < 19 ? u"\n" : u"";
    }
    const auto at = [](std::size_t line) { return 2 * line; };
    struct TCase {
        const char* Name;
        std::size_t Caret;
        std::vector<TStep> Steps;
    };
    const TCase cases[] = {
        {"down and up a page, on the same row",
         at(2),
         {{{K::PageDown}, at(7), at(7)},
          {{K::PageDown}, at(12), at(12)},
          {{K::PageUp}, at(7), at(7)},
          {{K::PageDown, true}, at(12), at(7)}}},
        {"at the end of the view, to the last line, and back up on the row the run began on",
         at(12),
         {{{K::PageDown}, at(17), at(17)},
          {{K::PageDown}, at(19), at(19)},
          {{K::PageUp}, at(12), at(12)},
          {{K::PageUp}, at(7), at(7)},
          {{K::PageUp}, at(2), at(2)},
          {{K::PageUp}, at(0), at(0)}}},
        {"a move between ends the run: the row is the caret's",
         at(17),
         {{{K::PageDown}, at(19), at(19)},
          {{K::GraphemeRight}, at(19) + 1, at(19) + 1},
          {{K::PageUp}, at(14) + 1, at(14) + 1}}},
    };
    for (const TCase& c : cases) {
        TFakeHost host(lines, 80, 5);
        host.Select(c.Caret, c.Caret);
        host.Layout().SetTop(c.Caret == at(12) ? 10 : c.Caret == at(17) ? 15 : 0);
        Play(host, c.Steps, c.Name);
    }
}

TEST(EditCommands, HomeAndEndKeepToTheScreenLine) {
    struct TCase {
        std::u16string Text;
        std::size_t Caret;
        TEditCommand Command;
        std::size_t NewCaret;
    };
    // At four columns both long texts wrap into lines starting at 0, 4 and 8. In the cut word, End
    // from 1 gives 4, an offset that is also the next line's start; only the offset is checked
    // here, not which of the two lines the caret shows on.
    const TCase cases[] = {
        {u"abc def ghi", 1, {K::LineEnd}, 3}, // before the space a soft wrap leaves
        {u"abc def ghi", 5, {K::LineEnd}, 7},
        {u"abc def ghi", 9, {K::LineEnd}, 11},  // the text's end
        {u"abc def ghi", 6, {K::LineStart}, 4}, // the screen line's start, not the paragraph's
        {u"abcdefghij", 1, {K::LineEnd}, 4},    // a word cut: the next line's start
        {u"abcdefghij", 6, {K::LineStart}, 4},
        {u"ab\ncd", 0, {K::LineEnd}, 2}, // before the line break
        {u"ab\ncd", 4, {K::LineStart}, 3},
    };
    for (const TCase& c : cases) {
        TFakeHost host(c.Text, 4, 5);
        host.Select(c.Caret, c.Caret);
        RunCommand(host, c.Command.Kind, c.Command.Extend);
        EXPECT_EQ(host.Caret(), c.NewCaret)
            << "command " << static_cast<int>(c.Command.Kind) << " from " << c.Caret
            << " in text of " << c.Text.size();
    }
}

} // namespace
