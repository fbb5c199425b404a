// The edit box's editing model: which edits make one undo step, what undo and redo bring back
// and select, and that a failed edit changes nothing.

#include "editor/EditBuffer.h"

#include "EditBufferProperty.h"
#include "editor/GapText.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// One user action on the buffer.
struct Action {
    enum What { Type, Backspace, Delete, Paste, Move, Undo, Redo } what;
    std::u16string text = {}; // for Type and Paste
    std::size_t position = 0; // for Move
};

void Perform(TEditBuffer& buffer, const Action& action) {
    const std::size_t caret = buffer.Caret();
    switch (action.what) {
    case Action::Type:
        buffer.Replace(buffer.SelectionStart(), buffer.SelectionEnd(), action.text,
                       TEditKind::Typing);
        break;
    case Action::Backspace:
        buffer.Replace(caret > 0 ? caret - 1 : 0, caret, {}, TEditKind::Backspace);
        break;
    case Action::Delete:
        buffer.Replace(caret, caret + 1, {}, TEditKind::Delete);
        break;
    case Action::Paste:
        buffer.Replace(buffer.SelectionStart(), buffer.SelectionEnd(), action.text,
                       TEditKind::Other);
        break;
    case Action::Move:
        buffer.Select(action.position, action.position);
        break;
    case Action::Undo:
        buffer.Undo();
        break;
    case Action::Redo:
        buffer.Redo();
        break;
    }
}

TEST(EditBuffer, UndoTakesBackOneRunAndLeavesTheCaretAfterWhatItRestores) {
    struct Case {
        const char* name;
        std::u16string start;
        std::vector<Action> actions;
        std::u16string text;
        std::size_t anchor, caret;
    };
    using A = Action;
    const std::vector<Case> cases = {
        {"typing is one step",
         u"",
         {{A::Type, u"a"}, {A::Type, u"b"}, {A::Type, u"c"}, {A::Undo}},
         u"",
         0,
         0},
        {"typing elsewhere ends the run",
         u"",
         {{A::Type, u"ab"}, {A::Move, {}, 1}, {A::Type, u"x"}, {A::Undo}},
         u"ab",
         1,
         1},
        {"typing where the run left off continues it after moves away",
         u"",
         {{A::Type, u"ab"}, {A::Move, {}, 0}, {A::Move, {}, 2}, {A::Type, u"c"}, {A::Undo}},
         u"",
         0,
         0},
        {"so do Backspaces",
         u"hello",
         {{A::Move, {}, 5}, {A::Backspace}, {A::Move, {}, 1}, {A::Move, {}, 4}, {A::Backspace},
          {A::Undo}},
         u"hello",
         5,
         5},
        {"Backspaces are one step, the caret after them again",
         u"hello",
         {{A::Move, {}, 5}, {A::Backspace}, {A::Backspace}, {A::Backspace}, {A::Undo}},
         u"hello",
         5,
         5},
        {"Deletes are one step",
         u"hello",
         {{A::Move, {}, 1}, {A::Delete}, {A::Delete}, {A::Delete}, {A::Undo}},
         u"hello",
         4,
         4},
        {"typing then Backspace are two steps",
         u"",
         {{A::Type, u"abc"}, {A::Backspace}, {A::Backspace}, {A::Undo}},
         u"abc",
         3,
         3},
        {"several levels",
         u"",
         {{A::Type, u"a"}, {A::Paste, u"P"}, {A::Type, u"b"}, {A::Undo}, {A::Undo}},
         u"a",
         1,
         1},
        {"an empty edit is no step",
         u"xyz",
         {{A::Move, {}, 0}, {A::Paste, u""}, {A::Type, u"q"}},
         u"qxyz",
         1,
         1},
        {"redo after undo", u"", {{A::Type, u"ab"}, {A::Undo}, {A::Redo}}, u"ab", 2, 2},
        {"an edit drops what could be redone",
         u"",
         {{A::Type, u"ab"}, {A::Undo}, {A::Type, u"c"}, {A::Redo}},
         u"c",
         1,
         1},
        {"undo with nothing to undo", u"abc", {{A::Undo}}, u"abc", 0, 0},
    };
    for (const Case& c : cases) {
        TEditBuffer buffer;
        buffer.SetText(c.start);
        for (const Action& action : c.actions) {
            Perform(buffer, action);
        }
        EXPECT_EQ(buffer.Text(), c.text) << c.name;
        EXPECT_EQ(buffer.Anchor(), c.anchor) << c.name;
        EXPECT_EQ(buffer.Caret(), c.caret) << c.name;
    }
}

TEST(EditBuffer, TypingOverASelectionUndoesToTheTextItReplaced) {
    TEditBuffer buffer;
    buffer.SetText(u"hello world");
    buffer.Select(6, 11);
    for (const char16_t c : std::u16string(u"there")) {
        buffer.Replace(buffer.SelectionStart(), buffer.SelectionEnd(), {&c, 1}, TEditKind::Typing);
    }
    ASSERT_EQ(buffer.Text(), u"hello there");
    buffer.Undo();
    EXPECT_EQ(buffer.Text(), u"hello world");
    EXPECT_EQ(buffer.Anchor(), 11U);
    EXPECT_EQ(buffer.Caret(), 11U);
}

TEST(EditBuffer, SetTextClearsTheHistory) {
    TEditBuffer buffer;
    buffer.Replace(0, 0, u"typed", TEditKind::Typing);
    buffer.SetText(u"set");
    EXPECT_FALSE(buffer.CanUndo());
    EXPECT_FALSE(buffer.Undo().has_value());
    EXPECT_EQ(buffer.Text(), u"set");
}

// Undoing every step after random edits gives the first text back, and redoing all of them the
// last text: whatever the runs joined, no step loses or doubles a unit.
TEST(EditBuffer, UndoingAllAndRedoingAllAfterRandomEdits) {
    std::mt19937 random(20261221);
    for (int round = 0; round < 200; ++round) {
        TEditBuffer buffer;
        const std::u16string first = u"The quick brown fox";
        buffer.SetText(first);
        for (int i = 0; i < 40; ++i) {
            const auto size = buffer.Size();
            switch (random() % 5) {
            case 0:
                Perform(buffer, {Action::Type, std::u16string(1, u"xyz\n"[random() % 4])});
                break;
            case 1:
                Perform(buffer, {Action::Backspace});
                break;
            case 2:
                Perform(buffer, {Action::Delete});
                break;
            case 3:
                Perform(buffer, {Action::Paste, u"pasted"});
                break;
            default:
                buffer.Select(random() % (size + 1), random() % (size + 1));
                break;
            }
        }
        const std::u16string last(buffer.Text());
        // Each step changes what NextUndo and NextRedo said it would.
        while (buffer.CanUndo()) {
            const auto next = buffer.NextUndo();
            ASSERT_EQ(buffer.Undo(), next);
        }
        ASSERT_EQ(buffer.Text(), first) << "round " << round;
        while (buffer.CanRedo()) {
            const auto next = buffer.NextRedo();
            ASSERT_EQ(buffer.Redo(), next);
        }
        ASSERT_EQ(buffer.Text(), last) << "round " << round;
    }
}

// A rolled-back edit leaves text, caret and history as they were, also inside a run.
TEST(EditBuffer, RollBackUndoesExactlyTheLastEdit) {
    struct Case {
        const char* name;
        std::vector<Action> before;
        Action failed;
    };
    using A = Action;
    const std::vector<Case> cases = {
        {"fresh typing", {}, {A::Type, u"x"}},
        {"typing in a run", {{A::Type, u"ab"}}, {A::Type, u"c"}},
        {"Backspace in a run", {{A::Move, {}, 4}, {A::Backspace}}, {A::Backspace}},
        {"Delete in a run", {{A::Move, {}, 1}, {A::Delete}}, {A::Delete}},
        {"paste over a selection", {{A::Move, {}, 2}}, {A::Paste, u"P"}},
        // An edit that changes nothing (a screen reader deleting an empty range) has nothing
        // to take back, and the edit before it stands.
        {"an edit of nothing after typing", {{A::Type, u"x"}}, {A::Paste, u""}},
    };
    for (const Case& c : cases) {
        TEditBuffer buffer;
        buffer.SetText(u"abcdef");
        for (const Action& action : c.before) {
            Perform(buffer, action);
        }
        const std::u16string text(buffer.Text());
        const std::size_t caret = buffer.Caret();
        Perform(buffer, c.failed);
        buffer.RollBack();
        EXPECT_EQ(buffer.Text(), text) << c.name;
        EXPECT_EQ(buffer.Caret(), caret) << c.name;
        // The history is the one from before the failed edit: undoing it all gives the start.
        while (buffer.CanUndo()) {
            buffer.Undo();
        }
        EXPECT_EQ(buffer.Text(), u"abcdef") << c.name;
    }
}

// Edits, moves, undos, redos and roll-backs at random, with allocations failing at random: each
// edit changes just what it asks for, a failed one nothing, a roll-back exactly the last edit.
TEST(EditBuffer, RandomEditsChangeWhatTheyAskAndFailedOnesNothing) {
    for (const std::uint32_t seed : Seeds(300)) {
        TChoices choices(seed, 600);
        ASSERT_EQ(EditBufferProperty::Check(choices), "") << "seed " << seed;
    }
}

// Each separate edit adds a step; the history grows by a share of itself at a time, not by one
// step with a copy of all the others, and so does the redo history.
TEST(EditBuffer, AHistoryOfManyStepsCostsMemoryInProportionToItsLength) {
    constexpr std::size_t kEdits = 20000;
    TEditBuffer buffer;
    buffer.SetText(u"");
    const std::size_t before = AllocationFailures::bytesAllocated;
    for (std::size_t i = 0; i < kEdits; ++i) {
        const std::size_t at = i % 2 == 0 ? 0 : buffer.Size();
        buffer.Replace(at, at, u"x", TEditKind::Other);
    }
    while (buffer.Undo()) {
    }
    while (buffer.Redo()) {
    }
    EXPECT_EQ(buffer.Size(), kEdits);
    EXPECT_LT(AllocationFailures::bytesAllocated - before, kEdits * 1024);
}

TEST(EditBuffer, RefusesATextPastItsLimit) {
    TEditBuffer buffer;
    buffer.SetText(u"ab");
    const std::u16string_view huge(u"x", 1);
    // A view that claims to be longer than the limit is never read: the length check comes first.
    const std::u16string_view tooLong(huge.data(), TEditBuffer::MaxLength);
    EXPECT_THROW(buffer.Replace(1, 1, tooLong, TEditKind::Other), std::length_error);
    EXPECT_EQ(buffer.Text(), u"ab");
    EXPECT_FALSE(buffer.CanUndo());
}

} // namespace

// What an input method composes is shown in a long text wherever readers looked in between,
// near it or over the whole text, and readers' views of the text stay as they were given.
TEST(GapText, HeldUnitsShowHoweverFarReadersLook) {
    std::u16string text;
    for (int i = 0; text.size() < 3 * TGapText::kHeldReach; ++i) {
        text += static_cast<char16_t>(u'a' + i % 26);
    }
    const std::size_t at = 1000;
    const std::u16string units = u"zhong";
    const std::u16string shown = text.substr(0, at) + units + text.substr(at);
    for (const std::size_t look : {std::size_t{0}, std::size_t{5000}, TGapText::kHeldReach - 10,
                                   TGapText::kHeldReach + 10, text.size()}) {
        TGapText store;
        store.Assign(text);
        store.Hold(at, units);
        const std::u16string_view looked = store.Prefix(at + look);
        const TTextView view = store.HeldView();
        std::u16string read(view.size(), u'\0');
        for (std::size_t i = 0; i < read.size(); ++i) {
            read[i] = view[i];
        }
        EXPECT_EQ(read, shown) << "looking " << look << " past it";
        EXPECT_EQ(looked, std::u16string_view(text).substr(0, at + look)) << "looking " << look;
        store.Drop();
        EXPECT_EQ(store.Whole(), text);
    }
}
