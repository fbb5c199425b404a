#pragma once

// The editing rules of an edit box's commands, free of any toolkit: where each move takes the
// caret (by characters as the user sees them, words, screen lines, pages, to a line's or the
// text's ends), what each deletion takes, and what goes along: the column Up and Down aim at,
// the row a run of Page keys keeps, a right-to-left paragraph's reversed arrows. It reads and
// commands an editor through TEditingHost, and its lines through TLineLayout.

#include "EditCommand.h"
#include "EditingHost.h"
#include "LineLayout.h"

#include <cstddef>

class TCommandRunner {
public:
    // Commands host, whose text shows in layout.
    TCommandRunner(TEditingHost& host, TLineLayout& layout) : host_(host), layout_(layout) {}

    // Carries out command.
    void Run(const TEditCommand& command);

private:
    // Left and Right: a character on, or to the selection's edge that way.
    void MoveByGrapheme(bool right, bool extend);
    // Ctrl+Left and Ctrl+Right: to the start of a word.
    void MoveByWord(bool right, bool extend);
    // Up and Down (lines -1 or 1), towards the column they aim at.
    void MoveVertically(int lines, bool extend);
    // Page Up and Page Down (direction -1 or 1).
    void MoveByPage(int direction, bool extend);
    void MoveToLineEnd(bool extend);
    // Deletes the selection, or what lies between the caret and the boundary find gives.
    void DeleteTo(std::size_t (*find)(const TTextView&, std::size_t), TEditKind kind);
    // The goal column, taken from the caret's x on line at shown when there is none yet.
    double AimFrom(std::size_t line, std::size_t shown);

    TEditingHost& host_;
    TLineLayout& layout_;
};
