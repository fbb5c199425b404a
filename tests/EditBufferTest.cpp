// The edit box's editing model: which edits make one undo step, what undo and redo bring back
// and select, and that a failed edit changes nothing.

#include "editor/EditBuffer.h"

#include "EditBufferProperty.h"
#include "editor/GapText.h"

#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

std::u16string Text(const TEditBuffer& buffer) {
    return buffer.Copy(0, buffer.Size());
}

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
         {{A::Move, {}, 5},
          {A::Backspace},
          {A::Move, {}, 1},
          {A::Move, {}, 4},
          {A::Backspace},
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
        EXPECT_EQ(Text(buffer), c.text) << c.name;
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
    ASSERT_EQ(Text(buffer), u"hello there");
    buffer.Undo();
    EXPECT_EQ(Text(buffer), u"hello world");
    EXPECT_EQ(buffer.Anchor(), 11U);
    EXPECT_EQ(buffer.Caret(), 11U);
}

TEST(EditBuffer, SetTextClearsTheHistory) {
    TEditBuffer buffer;
    buffer.Replace(0, 0, u"typed", TEditKind::Typing);
    buffer.SetText(u"set");
    EXPECT_FALSE(buffer.CanUndo());
    EXPECT_FALSE(buffer.Undo().has_value());
    EXPECT_EQ(Text(buffer), u"set");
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
        const std::u16string last(Text(buffer));
        // Each step changes what NextUndo and NextRedo said it would.
        while (buffer.CanUndo()) {
            const auto next = buffer.NextUndo();
            ASSERT_EQ(buffer.Undo(), next);
        }
        ASSERT_EQ(Text(buffer), first) << "round " << round;
        while (buffer.CanRedo()) {
            const auto next = buffer.NextRedo();
            ASSERT_EQ(buffer.Redo(), next);
        }
        ASSERT_EQ(Text(buffer), last) << "round " << round;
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
        const std::u16string text(Text(buffer));
        const std::size_t caret = buffer.Caret();
        Perform(buffer, c.failed);
        buffer.RollBack();
        EXPECT_EQ(Text(buffer), text) << c.name;
        EXPECT_EQ(buffer.Caret(), caret) << c.name;
        // The history is the one from before the failed edit: undoing it all gives the start.
        while (buffer.CanUndo()) {
            buffer.Undo();
        }
        EXPECT_EQ(Text(buffer), u"abcdef") << c.name;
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
    EXPECT_EQ(Text(buffer), u"ab");
    EXPECT_FALSE(buffer.CanUndo());
}

} // namespace

namespace {

std::u16string Read(const TTextView& view) {
    std::u16string text(view.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = view[i];
    }
    return text;
}

// A text of about size units in the letters a to z, which a store holds at one byte each.
std::u16string Letters(std::size_t size) {
    std::u16string text;
    for (std::size_t i = 0; text.size() < size; ++i) {
        text += static_cast<char16_t>(u'a' + i % 26);
    }
    return text;
}

} // namespace

// What an edit of a whole text held at one byte a unit takes away is kept at one byte a unit
// too, through undo and redo, and comes back whole; text typed after it widens nothing kept.
TEST(EditBuffer, TextTakenFromAOneByteStoreIsKeptAtOneByteAUnit) {
    constexpr std::size_t kSize = std::size_t{1} << 20;
    constexpr std::size_t kSlack = std::size_t{1} << 16; // room for all but the text itself
    const std::u16string text = Letters(kSize);
    for (const auto& [edit, with, kind] :
         {std::tuple{"deleted", u"", TEditKind::Other}, {"typed over", u"x", TEditKind::Typing}}) {
        TEditBuffer buffer;
        buffer.SetText(text);
        const std::u16string_view replacement(with);
        std::size_t before = AllocationFailures::bytesAllocated;
        buffer.Replace(0, kSize, replacement, kind);
        EXPECT_LT(AllocationFailures::bytesAllocated - before, kSize + kSlack) << edit;
        before = AllocationFailures::bytesAllocated;
        ASSERT_TRUE(buffer.Undo());
        EXPECT_LT(AllocationFailures::bytesAllocated - before, kSlack) << edit << ", undone";
        EXPECT_EQ(Text(buffer), text) << edit;
        before = AllocationFailures::bytesAllocated;
        ASSERT_TRUE(buffer.Redo());
        EXPECT_LT(AllocationFailures::bytesAllocated - before, kSize + kSlack)
            << edit << ", redone";
        EXPECT_EQ(Text(buffer), replacement) << edit;
        buffer.EndRun();
        buffer.Replace(buffer.Size(), buffer.Size(), u"\u4E2D", TEditKind::Typing);
        ASSERT_TRUE(buffer.Undo());
        ASSERT_TRUE(buffer.Undo());
        EXPECT_EQ(Text(buffer), text) << edit << ", undone after the store widened";
    }
}

// The store holds its text at one byte a unit while every unit is below U+0100, and widens to
// UTF-16 once an edit or a hold brings one at or above it, keeping every unit as it was.
TEST(GapText, HoldsOneByteAUnitUntilAUnitNeedsTwo) {
    struct Case {
        const char* name;
        std::u16string text;
        std::u16string with;
        bool held; // with is held (composed) rather than put in
        bool narrowAfter;
    };
    const Case cases[] = {
        {"ASCII typed into ASCII", u"hello", u"!", false, true},
        {"Latin-1 typed into ASCII", u"hello", u"\u00E9\u00FF\u0080", false, true},
        {"a Chinese character typed into Latin-1", u"caf\u00E9", u"\u4E2D", false, false},
        {"U+0100, the first unit beyond one byte", u"abc", u"\u0100", false, false},
        {"a kept byte typed into ASCII", u"abc", u"\xDC80", false, false},
        {"pinyin composed in ASCII", u"abc", u"zhong", true, true},
        {"an emoji composed in ASCII", u"abc", u"\U0001F600", true, false},
        {"text that starts wide", u"\u4E2D\u6587", u"ab", false, false},
    };
    for (const Case& c : cases) {
        TGapText store;
        store.Assign(c.text);
        EXPECT_EQ(store.Narrow(), EditBufferProperty::FitsOneByte(c.text)) << c.name;
        const std::u16string shown = c.text.substr(0, 2) + c.with + c.text.substr(2);
        if (c.held) {
            store.Hold(2, c.with);
            EXPECT_EQ(Read(store.HeldView()), shown) << c.name;
            store.Drop();
            EXPECT_EQ(Read(store.View()), c.text) << c.name;
        } else {
            store.Replace(2, 0, c.with);
            EXPECT_EQ(Read(store.View()), shown) << c.name;
            EXPECT_EQ(store.Copy(0, store.Size()), shown) << c.name;
        }
        EXPECT_EQ(store.Narrow(), c.narrowAfter) << c.name;
    }
}

// In a long text, far from where the gap was: a composition that goes on from pinyin to the
// character it makes widens the store while it is held; without the memory to widen, an edit or
// a hold throws and leaves text, store and what is held as they were.
TEST(GapText, WidensInTheMiddleOfACompositionOrNotAtAll) {
    const std::u16string text = Letters(300'000);
    const std::size_t at = 150'001;
    const std::u16string before = text.substr(0, at);
    const std::u16string after = text.substr(at);
    TGapText store;
    store.Assign(text);
    store.Replace(10, 1, u"K");
    std::u16string expected = text;
    expected[10] = u'K';
    store.Hold(at, u"zhong");
    ASSERT_TRUE(store.Narrow());
    {
        const AllocationFailures::TFailing failing(0);
        EXPECT_THROW(store.Hold(at, u"\u4E2D"), std::bad_alloc);
        EXPECT_THROW(store.Replace(at, 0, u"\u4E2D"), std::bad_alloc);
    }
    EXPECT_TRUE(store.Narrow());
    EXPECT_EQ(Read(store.HeldView()), expected.substr(0, at) + u"zhong" + after);
    EXPECT_EQ(store.Hold(at, u"\u4E2D"), u"zhong");
    EXPECT_FALSE(store.Narrow());
    EXPECT_EQ(Read(store.HeldView()), expected.substr(0, at) + u"\u4E2D" + after);
    store.Drop();
    EXPECT_EQ(Read(store.View()), expected);
    store.Replace(at, 0, u"\u4E2D");
    EXPECT_EQ(store.Copy(0, store.Size()), expected.substr(0, at) + u"\u4E2D" + after);
}

// A copy of a store holds the same text and composition in a store of its own; a store moved
// from is empty.
// The memory a deletion of megabytes leaves in the gap goes back to the system, pages the text
// had written included, and the store keeps its room for undo to fill again.
TEST(GapText, GivesBackTheMemoryOfWhatIsDeleted) {
    const auto resident = [] {
        std::ifstream statm("/proc/self/statm");
        std::size_t pages = 0;
        std::size_t held = 0;
        statm >> pages >> held;
        return held * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    };
    constexpr std::size_t kSize = std::size_t{64} << 20;
    for (const auto& [what, unit] : {std::pair{"one byte a unit", u'x'}, {"UTF-16", u'\u4E2D'}}) {
        TGapText text;
        text.Assign(std::u16string(kSize, unit));
        const std::size_t before = resident();
        text.Replace(kSize / 4, kSize / 2, u"");
        EXPECT_LT(resident() + kSize / 8, before) << what;
        text.Replace(kSize / 4, 0, std::u16string(kSize / 2, unit));
        EXPECT_EQ(text.Size(), kSize) << what;
        EXPECT_EQ(text[kSize / 4], unit) << what;
        EXPECT_EQ(text[kSize - 1], unit) << what;
    }
}

TEST(GapText, CopiesHoldTheirOwnText) {
    for (const std::u16string& text : {Letters(5000), Letters(5000) + u"\u4E2D"}) {
        TGapText store;
        store.Assign(text);
        store.Hold(100, u"ab");
        TGapText copy = store;
        store.Replace(0, 10, u"");
        EXPECT_EQ(Read(copy.HeldView()), text.substr(0, 100) + u"ab" + text.substr(100));
        copy.Drop();
        EXPECT_EQ(copy.Copy(0, copy.Size()), text);
        EXPECT_EQ(copy.Narrow(), store.Narrow());
        // A store moved from is left empty, and can be used again.
        TGapText moved = std::move(copy);
        EXPECT_EQ(moved.Copy(0, moved.Size()), text);
        EXPECT_EQ(copy.Size(), 0U); // NOLINT(bugprone-use-after-move): its state after a move
        copy.Replace(0, 0, u"ab");
        EXPECT_EQ(copy.Copy(0, copy.Size()), u"ab");
    }
}
