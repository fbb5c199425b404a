#pragma once

// The editing model of an edit box, free of any toolkit: the text (UTF-16 code units, '\n'
// between lines), the caret and the selection, and the undo and redo history. Every edit goes
// through Replace, which either happens whole or, when it throws, leaves everything as it was.

#include "GapText.h"
#include "KeptText.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What kind of edit a change is. A run of typing, of Backspaces or of Deletes, each continuing
// where the last one left off, is one undo step, however the caret moved between them (away and
// back, as in a standard box); every other edit is a step of its own.
enum class TEditKind { Typing, Backspace, Delete, Other };

// One change of the text: at From, Removed code units gave way to Inserted ones.
struct TTextChange {
    std::size_t From = 0;
    std::size_t Removed = 0;
    std::size_t Inserted = 0;

    bool operator==(const TTextChange&) const = default;
};

class TEditBuffer {
public:
    // The longest text the buffer holds, in code units: positions stay within an int, as
    // accessibility and input-method interfaces count them.
    static constexpr std::size_t MaxLength = 0x7FFFFFFF;

    // The text read across the store's gap, at one byte a unit while every unit is below
    // U+0100 (see TGapText), and a part of it copied out as UTF-16.
    TTextView View() const { return text_.View(); }
    std::u16string Copy(std::size_t from, std::size_t count) const {
        return text_.Copy(from, count);
    }
    std::size_t Size() const { return text_.Size(); }

    // What an input method composes, shown at position but no part of the text, which no edit
    // or step of the history keeps (see TGapText::Hold).
    std::u16string Hold(std::size_t position, std::u16string units) {
        return text_.Hold(position, std::move(units));
    }
    void Drop() { text_.Drop(); }
    TTextView HeldView() const { return text_.HeldView(); }

    std::size_t Caret() const { return caret_; }
    std::size_t Anchor() const { return anchor_; }
    bool HasSelection() const { return caret_ != anchor_; }
    std::size_t SelectionStart() const { return std::min(caret_, anchor_); }
    std::size_t SelectionEnd() const { return std::max(caret_, anchor_); }

    // Replaces the whole text, with the caret at its start and no history. Throws
    // std::length_error for a text longer than MaxLength.
    void SetText(std::u16string_view text);
    // The same for the Latin-1 text that fill writes, at most most bytes, to the store it is
    // given, and gives the length of (see TGapText::AssignNarrow).
    void SetNarrowText(std::size_t most, const std::function<std::size_t(char*)>& fill);

    // Selects from anchor to caret, each clamped to the text.
    void Select(std::size_t anchor, std::size_t caret);

    // Replaces [from, to) (clamped to the text) with `with`, leaving the caret after it and
    // nothing selected; an edit that can be undone. Throws std::length_error when the text would
    // grow past MaxLength, and on any failure changes nothing.
    TTextChange Replace(std::size_t from, std::size_t to, std::u16string_view with, TEditKind kind);

    // Takes back the last Replace exactly, as if it had never happened: for when what follows
    // an edit (laying the text out again) fails. Its redo history is not brought back.
    void RollBack() noexcept;

    // Ends the run of typing or deleting, so that the next edit is a step of its own.
    void EndRun() { runOpen_ = false; }

    // Whether Replace(from, to, ..., kind) would keep the units it removes whole, as a step of
    // its own, for LastKept to share; a run of Backspaces or Deletes, which more may join, and
    // an edit that joins the last step keep theirs otherwise.
    bool KeepsWhole(std::size_t from, std::size_t to, TEditKind kind) const;
    // What the last Replace removed where it kept it whole (see KeepsWhole), shared with the
    // undo history; nothing otherwise.
    TKeptText LastKept() const;

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }

    // What Undo or Redo would change, without changing it; nothing when there is no step.
    std::optional<TTextChange> NextUndo() const;
    std::optional<TTextChange> NextRedo() const;

    // Takes back the last step, the caret after the text it brings back and nothing selected;
    // gives what changed in the text, or nothing when there is no step.
    std::optional<TTextChange> Undo();
    // Does the last undone step again, the caret after it.
    std::optional<TTextChange> Redo();
    // Takes back the last Undo or Redo exactly, its step back on its history and the caret and
    // selection as they were: for when what follows it fails. It needs no memory, as what the
    // step put back into the text is kept until the buffer changes again or Settle lets it go.
    void RollBackStep() noexcept;
    void Settle() noexcept { lastStep_.reset(); }

private:
    // The caret at the start, and no history: for a text set anew.
    void Restart();

    // One undo step: at From, Removed units gave way to Inserted ones; the caret and anchor
    // before it. Of the two only the one not in the text is kept: on the undo history the units
    // it removed, on the redo history those it put in. The other is copied out of the text when
    // the step is undone or redone, so that a paste is not held twice. The units kept are in
    // Away while a run may add to them, else in Kept, at the store's width and shared.
    struct TStep {
        std::size_t From = 0;
        std::size_t Removed = 0;
        std::size_t Inserted = 0;
        std::u16string Away;
        std::size_t CaretBefore = 0;
        std::size_t AnchorBefore = 0;
        TEditKind Kind = TEditKind::Other;
        // How many units had been put in (inserted_) when the step last put text in.
        std::size_t InsertedUpTo = 0;
        // Whether Away holds its units last first: a run of Backspaces adds what each one
        // removes at its end, so that a long run costs time in proportion to its length.
        bool Reversed = false;
        // The units where nothing can add to them (a step of its own, or one undone or
        // redone): Away is then empty. A run of typing that joins such a step removes nothing.
        TKeptText Kept;
    };

    // A step's units as UTF-16 where they are kept so, and as Latin-1 where Kept holds them at
    // one byte each: one of the two is empty.
    static std::u16string_view WideUnits(const TStep& step) {
        return step.Kept.Narrow()  ? std::u16string_view()
               : step.Kept.Empty() ? step.Away
                                   : step.Kept.WideUnits();
    }

    // Puts a step's Away back in the text's order.
    static void InOrder(TStep& step) noexcept;
    // Replaces [from, from + removed) with the Latin-1 units of narrow a piece at a time, without
    // a copy of them all as UTF-16; fails only as TGapText::Replace does, so never where the
    // text had the room before and the store held it at one byte a unit.
    void PutBackNarrow(std::size_t from, std::size_t removed, std::string_view narrow);

    // What a step changes when it is undone or redone.
    static TTextChange ChangeOf(const TStep& step, bool undoing);
    // Undoes the last step of from (undoing) or redoes it, and moves it onto to.
    std::optional<TTextChange> Step(std::vector<TStep>& from, std::vector<TStep>& to, bool undoing);

    // Whether an edit of kind at [from, to) continues the last step.
    bool ContinuesRun(std::size_t from, std::size_t to, TEditKind kind) const;
    static void Merge(TStep& step, std::size_t from, std::u16string_view removed,
                      std::size_t inserted);

    // The last Replace, for RollBack: where, how much, and whether it joined the last step.
    struct TLastEdit {
        TTextChange Change;
        bool Merged = false;
        bool RunWasOpen = false;
        std::size_t CaretBefore = 0;
        std::size_t AnchorBefore = 0;
        std::size_t InsertedUpToBefore = 0; // the last step's, before a merge
    };

    // The last Undo or Redo, for RollBackStep: what it changed, which way, what it put back into
    // the text, and the caret, anchor and run before it.
    struct TLastStep {
        TTextChange Change;
        bool Undoing = false;
        std::u16string PutBack;
        std::size_t CaretBefore = 0;
        std::size_t AnchorBefore = 0;
        bool RunWasOpen = false;
        TKeptText PutBackKept; // what PutBack would hold, as TStep::Kept
    };

    TGapText text_;
    std::optional<TLastEdit> last_;
    std::optional<TLastStep> lastStep_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    std::vector<TStep> undo_;
    std::vector<TStep> redo_;
    bool runOpen_ = false;
    // Units put in by edits since the text was set, undone ones too: typing continues a step
    // only where nothing has been put in since it.
    std::size_t inserted_ = 0;
};
