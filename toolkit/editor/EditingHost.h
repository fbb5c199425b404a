#pragma once

// What the editing rules read of the editor they command and what they have it do: its text,
// caret and selection, where Up, Down and the Page keys aim, and the edits, moves and
// scrolling that the editor carries out and shows. Positions are in the text unless said.

#include "EditBuffer.h"
#include "TextRules.h"

#include <cstddef>
#include <optional>
#include <string_view>

class TEditingHost {
public:
    virtual ~TEditingHost() = default;

    // The text, without what an input method composes; the caret, and the selection from its
    // start to its end (both the caret with nothing selected).
    virtual TTextView View() const = 0;
    virtual std::size_t Caret() const = 0;
    virtual TextRules::TSegment Selection() const = 0;
    // The caret in the text as shown, the screen line it shows on, and the text's position for
    // a position in the text as shown (within a composition, the caret).
    virtual std::size_t ShownCaret() const = 0;
    virtual std::size_t CaretScreenLine() const = 0;
    virtual std::size_t TextPositionOf(std::size_t shown) const = 0;

    // Where Up and Down aim, below 0 for from the caret; any move of the caret forgets it.
    virtual double GoalX() const = 0;
    virtual void KeepGoalX(double x) = 0;
    // The row a run of Page keys keeps the caret on, or nothing once the caret has moved from
    // where the last of them left it; and the row to keep, for the caret where it is now.
    virtual std::optional<int> PageRow() const = 0;
    virtual void KeepPageRow(int row) = 0;

    // Moves the caret to position, the selection from its anchor with extend, at the end of the
    // line above with atLineEnd; the view follows.
    virtual void MoveCaretTo(std::size_t position, bool extend, bool atLineEnd) = 0;
    // Deletes the selection if there is one, else range, as an edit of kind.
    virtual void DeleteSelectionOrRange(TextRules::TSegment range, TEditKind kind) = 0;
    // Replaces the selection (or inserts at the caret) with text, as an edit of kind.
    virtual void ReplaceSelection(std::u16string_view text, TEditKind kind) = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual void Copy() const = 0;
    virtual void Cut() = 0;
    virtual void PasteClipboard() = 0;
    virtual void SelectAll() = 0;
    // Scrolls as little as shows the caret; and puts line at the view's top, as far as the
    // lines go.
    virtual void ScrollToCaret() = 0;
    virtual void ScrollTopTo(std::size_t line) = 0;
};
