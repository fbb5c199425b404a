#pragma once

// The box's drag and drop of text, as a standard box does it: the selection dragged with the
// mouse moves to where it is dropped, or with Ctrl held is copied there; text dropped from
// another program goes in at the drop. Every change goes through the box's one way of editing,
// so that it can be undone and a screen reader is told of it.

#include <QtGlobal>

class QWidget;
class MemoComposition;
class MemoEditor;
class MemoLines;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;

class MemoDrops {
public:
    // Drags from box and drops into it, its text changed by editor where lines show it.
    MemoDrops(QWidget& box, MemoEditor& editor, const MemoLines& lines,
              MemoComposition& composition);

    // Drags the selection out, to be moved or copied wherever it is dropped.
    void DragSelection();
    // Where text dragged over the box would land, or -1.
    qsizetype DropPosition() const { return dropPosition_; }

    // Text dragged into the box, over it, out of it again, and dropped into it.
    void Enter(QDragEnterEvent& event);
    void Move(QDragMoveEvent& event);
    void Leave(QDragLeaveEvent& event);
    void Drop(QDropEvent& event);

private:
    // Moves the selection to position, or leaves the text as it is when position is within it.
    void MoveSelectionTo(qsizetype position);
    // Puts the text dropped where it is dropped: moved, copied, or from another program.
    void TakeDropped(const QDropEvent& event);

    QWidget& box_;
    MemoEditor& editor_;
    const MemoLines& lines_;
    MemoComposition& composition_;
    qsizetype dropPosition_ = -1;
};
