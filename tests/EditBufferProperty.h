#pragma once

// A property of the edit box's editing model over any sequence of edits, moves, undos, redos and
// roll-backs, with allocations failing at random: each edit changes the text exactly as asked,
// an edit that fails or is rolled back leaves text, caret and history as they were, and undoing
// everything gives the first text back. AllocationFailures.h must be part of the program.

#include "AllocationFailures.h"
#include "Choices.h"
#include "editor/EditBuffer.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>

namespace EditBufferProperty {

// What can be seen of a buffer; equal before and after an edit that changed nothing.
struct TState {
    std::u16string Text;
    std::size_t Caret = 0;
    std::size_t Anchor = 0;
    std::optional<TTextChange> NextUndo;
    std::optional<TTextChange> NextRedo;

    explicit TState(const TEditBuffer& buffer)
        : Text(AcrossTheGap(buffer)), Caret(buffer.Caret()), Anchor(buffer.Anchor()),
          NextUndo(buffer.NextUndo()), NextRedo(buffer.NextRedo()) {}
    bool operator==(const TState&) const = default;

    // The text read unit by unit across the store's gap, which leaves the gap where it is.
    static std::u16string AcrossTheGap(const TEditBuffer& buffer) {
        const TTextView view = buffer.View();
        std::u16string text(view.size(), u'\0');
        for (std::size_t i = 0; i < text.size(); ++i) {
            text[i] = view[i];
        }
        return text;
    }
};

inline std::u16string RandomPiece(TChoices& choices) {
    static const std::u16string pieces[] = {u"a",       u"bc",         u"\n",      u" ",
                                            u"中文",    u"\U0001F600", u"e\u0301", u"\xDC80",
                                            u"\u00E9",  u"xyz pasted", u"\u00FF",  u"\u0100",
                                            u"\u00A0x", u"caf\u00E9",  u""};
    return choices.Pick(pieces);
}

// A text for the buffer to start from: one that its store holds at one byte a unit (ASCII or
// Latin-1), or one with a unit that needs two.
inline std::u16string RandomFirstText(TChoices& choices) {
    static const std::u16string texts[] = {u"first text\nof two lines", u"",
                                           u"caf\u00E9 \u00FF\n\u00A0", u"wide \u4E2D\u6587",
                                           u"\u0100"};
    return choices.Pick(texts);
}

// Whether every unit of text is below U+0100, which the store holds at one byte each.
inline bool FitsOneByte(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x100; });
}

// Runs the property for as long as choices last; gives what went wrong, or nothing.
inline std::string Check(TChoices& choices) {
    TEditBuffer buffer;
    std::u16string first = u"first text\nof two lines";
    buffer.SetText(first);
    // Whether the store must still hold one byte a unit: no unit at or above U+0100 has been
    // put in since the text was set. It widens once one is, and only then.
    bool narrow = true;
    std::ostringstream log; // what was done, for a failure's report
    const auto failure = [&](const char* what) {
        return std::string(what) + " after: " + log.str();
    };
    // The state before the last edit that succeeded, while it may still be rolled back.
    std::optional<TState> beforeLast;
    while (choices.More()) {
        if (buffer.View().Narrow() != narrow) {
            return failure(narrow ? "the store widened with no unit that needs it"
                                  : "the store holds at one byte a unit that needs two");
        }
        const TState before(buffer);
        const std::size_t size = buffer.Size();
        const std::size_t caret = buffer.Caret();
        const long succeeding = choices.OneIn(3) ? static_cast<long>(choices.Below(4)) : -1;
        switch (choices.Below(12)) {
        case 0:
        case 1:
        case 2: {
            // An edit as typing, a Backspace, a Delete, or any range at all.
            std::size_t from = choices.Below(size + 3);
            std::size_t to = choices.Below(size + 3);
            std::u16string with = RandomPiece(choices);
            TEditKind kind = TEditKind::Other;
            switch (choices.Below(4)) {
            case 0:
                kind = TEditKind::Typing;
                from = buffer.SelectionStart();
                to = buffer.SelectionEnd();
                break;
            case 1:
                kind = TEditKind::Backspace;
                from = caret > 0 ? caret - 1 : 0;
                to = caret;
                with.clear();
                break;
            case 2:
                kind = TEditKind::Delete;
                from = caret;
                to = caret + 1;
                with.clear();
                break;
            default:
                break;
            }
            log << "Replace(" << from << ", " << to << ", " << with.size() << " units, kind "
                << static_cast<int>(kind) << ")" << (succeeding >= 0 ? " failing" : "") << "; ";
            std::optional<TTextChange> change;
            try {
                const AllocationFailures::TFailing failing(succeeding);
                change = buffer.Replace(from, to, with, kind);
            } catch (const std::bad_alloc&) {
            }
            if (!change) {
                if (TState(buffer) != before) {
                    return failure("a failed edit changed the buffer");
                }
                beforeLast.reset();
                break;
            }
            narrow = narrow && FitsOneByte(with);
            const std::size_t start = std::min(from, size);
            const std::size_t end = std::clamp(to, start, size);
            std::u16string expected = before.Text;
            expected.replace(start, end - start, with);
            if (TState::AcrossTheGap(buffer) != expected) {
                return failure("the text is not what the edit asked for");
            }
            // An edit that changes nothing may leave the selection as it was.
            const bool changes = start < end || !with.empty();
            if (*change != TTextChange{start, end - start, with.size()} ||
                (changes && (buffer.Caret() != start + with.size() || buffer.HasSelection()))) {
                return failure("the edit's change or caret is wrong");
            }
            beforeLast = before;
            break;
        }
        case 3:
        case 4: {
            const bool undoing = choices.OneIn(2);
            log << (undoing ? "Undo" : "Redo") << (succeeding >= 0 ? " failing" : "") << "; ";
            const std::optional<TTextChange> next = undoing ? before.NextUndo : before.NextRedo;
            std::optional<TTextChange> change;
            try {
                const AllocationFailures::TFailing failing(succeeding);
                change = undoing ? buffer.Undo() : buffer.Redo();
            } catch (const std::bad_alloc&) {
                if (TState(buffer) != before) {
                    return failure("a failed undo or redo changed the buffer");
                }
                break;
            }
            beforeLast.reset();
            if (change != next) {
                return failure("undo or redo changed other than it said it would");
            }
            if (!change) {
                if (TState(buffer) != before) {
                    return failure("undo or redo with no step changed the buffer");
                }
                break;
            }
            const std::u16string text = TState::AcrossTheGap(buffer);
            const std::size_t kept = before.Text.size() - change->From - change->Removed;
            if (text.size() != before.Text.size() - change->Removed + change->Inserted ||
                text.substr(0, change->From) !=
                    std::u16string_view(before.Text).substr(0, change->From) ||
                text.substr(text.size() - kept) !=
                    std::u16string_view(before.Text).substr(before.Text.size() - kept)) {
                return failure("undo or redo changed text outside its step");
            }
            const std::size_t after = change->From + change->Inserted;
            // Undo and redo leave the caret after what they bring back, nothing selected.
            if (buffer.Caret() != after || buffer.Anchor() != after) {
                return failure("undo or redo left the caret elsewhere");
            }
            // Taken back, as when what follows fails, with no memory to be had.
            if (choices.OneIn(3)) {
                log << "RollBackStep; ";
                {
                    const AllocationFailures::TFailing failing(0);
                    buffer.RollBackStep();
                }
                if (TState(buffer) != before) {
                    return failure("taking back an undo or redo left other than before it");
                }
            }
            break;
        }
        case 5:
            log << "RollBack; ";
            if (beforeLast) {
                buffer.RollBack();
                // The redo history an edit dropped is not brought back.
                TState expected = *beforeLast;
                expected.NextRedo = buffer.NextRedo();
                if (TState(buffer) != expected) {
                    return failure("rolling back left other than before the last edit");
                }
                beforeLast.reset();
            }
            break;
        case 6:
            log << "EndRun; ";
            buffer.EndRun();
            break;
        case 7: {
            // A reader's look at the text, anywhere in it, as UTF-16 whatever the store holds,
            // which changes nothing.
            const std::size_t from = choices.Below(size + 2);
            const std::size_t count = choices.Below(size + 2);
            log << "Copy(" << from << ", " << count << "); ";
            std::u16string scratch;
            const std::u16string expected(
                std::u16string_view(before.Text).substr(std::min(from, size), count));
            if (buffer.Copy(from, count) != expected ||
                buffer.View().Piece(from, count, scratch) != expected || TState(buffer) != before) {
                return failure("reading the text went wrong");
            }
            break;
        }
        case 8: {
            // What an input method composes, held in the text and shown with it, and no part
            // of it; units beyond one byte widen the store, also while others are held, and a
            // hold that fails for memory changes nothing.
            const std::size_t at = choices.Below(size + 1);
            const std::u16string units = RandomPiece(choices) + u"composed";
            log << "Hold(" << at << ", " << units.size() << " units)"
                << (succeeding >= 0 ? " failing" : "") << "; ";
            const auto read = [](const TTextView& view) {
                std::u16string text(view.size(), u'\0');
                for (std::size_t i = 0; i < text.size(); ++i) {
                    text[i] = view[i];
                }
                return text;
            };
            const std::u16string shownBefore = read(buffer.HeldView());
            try {
                const AllocationFailures::TFailing failing(succeeding);
                buffer.Hold(at, units);
            } catch (const std::bad_alloc&) {
                if (read(buffer.HeldView()) != shownBefore || TState(buffer) != before) {
                    return failure("a failed hold changed what is shown");
                }
                break;
            }
            narrow = narrow && FitsOneByte(units);
            const std::u16string shown = before.Text.substr(0, at) + units + before.Text.substr(at);
            if (read(buffer.HeldView()) != shown || TState(buffer) != before) {
                return failure("what is held shows wrong, or changes the text");
            }
            if (choices.OneIn(2)) {
                buffer.Drop();
            }
            break;
        }
        case 9:
            if (choices.OneIn(4)) {
                // A text set anew, held at one byte a unit again where it can be; the
                // history starts with it.
                first = RandomFirstText(choices);
                log << "SetText(" << first.size() << " units); ";
                buffer.SetText(first);
                narrow = FitsOneByte(first);
                beforeLast.reset();
                if (TState::AcrossTheGap(buffer) != first || buffer.CanUndo() || buffer.CanRedo()) {
                    return failure("setting the text went wrong");
                }
                break;
            }
            [[fallthrough]];
        default: {
            const std::size_t anchor = choices.Below(size + 2);
            const std::size_t to = choices.Below(size + 2);
            log << "Select(" << anchor << ", " << to << "); ";
            buffer.Select(anchor, to);
            beforeLast.reset();
            if (TState::AcrossTheGap(buffer) != before.Text ||
                buffer.Anchor() != std::min(anchor, size) || buffer.Caret() != std::min(to, size)) {
                return failure("selecting went wrong");
            }
            break;
        }
        }
    }
    // Undoing every step gives the first text back, and redoing them all the text with every
    // step done.
    TEditBuffer redone = buffer;
    while (redone.Redo()) {
    }
    const std::u16string last = TState::AcrossTheGap(redone);
    while (buffer.Undo()) {
    }
    if (TState::AcrossTheGap(buffer) != first) {
        return failure("undoing everything does not give the first text");
    }
    while (buffer.Redo()) {
    }
    if (TState::AcrossTheGap(buffer) != last) {
        return failure("redoing everything does not give the last text");
    }
    return {};
}

} // namespace EditBufferProperty
