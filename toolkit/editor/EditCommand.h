#pragma once

// The commands an edit box carries out for its keys: the caret's moves (which with Extend grow
// the selection from its anchor instead), deletions, a line break, the history and the
// clipboard. Left and Right name the keys' own directions on screen: in a right-to-left
// paragraph they go the other way through the text.

enum class TCommandKind {
    GraphemeLeft,
    GraphemeRight,
    WordLeft,
    WordRight,
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    LineStart,
    LineEnd,
    DocumentStart,
    DocumentEnd,
    DeleteBackward, // Backspace
    DeleteForward,  // Delete
    DeleteWordBackward,
    DeleteWordForward,
    InsertLineBreak,
    Undo,
    Redo,
    Copy,
    Cut,
    Paste,
    SelectAll,
};

struct TEditCommand {
    TCommandKind Kind = TCommandKind::GraphemeRight;
    bool Extend = false; // a move grows the selection from its anchor
    bool operator==(const TEditCommand&) const = default;
};
