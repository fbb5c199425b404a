#pragma once

// The box's keyboard: which command each key gives, the standard keys of an edit box, typing,
// and the caret's moves by lines and pages.

#include <QtGlobal>

class MemoBox;
class MemoComposition;
class MemoEditor;
class MemoLines;
class QKeyEvent;

class MemoKeys {
public:
    // Keys of box, whose commands editor carries out on its lines, with what composition composes.
    MemoKeys(MemoBox& box, MemoEditor& editor, MemoLines& lines,
             const MemoComposition& composition);

    // Does what the key pressed gives the box to do; false for a key that is none of the box's,
    // for the widget's own handling.
    bool Press(QKeyEvent& event);

private:
    bool HandleStandardKey(const QKeyEvent& event);
    void MoveVertically(qsizetype lines, bool extend);
    // Page Up and Page Down (direction -1 or 1).
    void MoveByPage(int direction, bool extend);
    // End and Shift+End on line.
    void MoveToLineEnd(qsizetype line, bool extend);

    MemoBox& box_;
    MemoEditor& editor_;
    MemoLines& lines_;
    const MemoComposition& composition_;
};
