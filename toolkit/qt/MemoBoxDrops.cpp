// The box's drag and drop of text, as a standard box does it: the selection dragged with the
// mouse moves to where it is dropped, or with Ctrl held is copied there; text dropped from
// another program goes in at the drop. Every change goes through the box's one way of editing,
// so that it can be undone and a screen reader is told of it.

#include "MemoBox.h"
#include "MemoBoxParts.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>

using namespace MemoBoxParts;

void MemoBox::DragSelection() {
    CommitComposition();
    const TextSegments::TSegment dragged{SelectionStart(), SelectionEnd()};
    auto* selection = new QMimeData;
    // Other programs get a replacement mark for a kept byte; a drop here takes the box's own text.
    selection->setText(
        WithReplacementMarks(Text().mid(dragged.Start, dragged.End - dragged.Start)));
    const QPointer<QDrag> drag = new QDrag(this);
    drag->setMimeData(selection);
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    // Moved into another box or program: it leaves this one. A move within this box is done.
    if (action == Qt::MoveAction && drag && drag->target() != this &&
        dragged == TextSegments::TSegment{SelectionStart(), SelectionEnd()}) {
        Replace(dragged.Start, dragged.End, {}, TEditKind::Other);
    }
}

void MemoBox::MoveSelectionTo(qsizetype position) {
    const qsizetype start = SelectionStart();
    const qsizetype end = SelectionEnd();
    if (position >= start && position <= end) {
        // Onto itself: the text stays, the caret after it.
        MoveCaret(end, false);
        return;
    }
    // One edit over the selection and the text between it and the drop, the caret after the
    // text where it lands: one step to undo.
    const QStringView text = Text();
    const QStringView moved = text.mid(start, end - start);
    qsizetype caret = position;
    if (position > end) {
        InsertFromOutside(start, position,
                          text.mid(end, position - end).toString() + moved.toString());
    } else {
        caret = position + moved.size();
        InsertFromOutside(position, end,
                          moved.toString() + text.mid(position, start - position).toString());
    }
    // Where the moved text joins the character after it into one, at that character's start.
    if (CaretStop(caret) != CaretPosition()) {
        MoveCaret(CaretStop(caret), false);
    }
}

void MemoBox::Drop(const QDropEvent& event) {
    CommitComposition();
    bool atLineEnd = false;
    const qsizetype position = ClickedPosition(event.position().toPoint(), atLineEnd);
    if (event.source() == this && event.dropAction() == Qt::MoveAction) {
        MoveSelectionTo(position);
        return;
    }
    // Copied from this box: its own text, kept bytes and all; from elsewhere, as a paste.
    const QString dropped =
        event.source() == this
            ? Text().mid(SelectionStart(), SelectionEnd() - SelectionStart()).toString()
            : FromOutside(event.mimeData()->text());
    if (!dropped.isEmpty()) {
        InsertFromOutside(position, position, dropped);
    }
    if (CaretStop(CaretPosition()) != CaretPosition()) {
        MoveCaret(CaretStop(CaretPosition()), false);
    }
}

void MemoBox::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasText()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void MemoBox::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    bool atLineEnd = false;
    const qsizetype position = ClickedPosition(event->position().toPoint(), atLineEnd);
    if (position != dropPosition_) {
        dropPosition_ = position;
        update();
    }
}

void MemoBox::dragLeaveEvent(QDragLeaveEvent* event) {
    dropPosition_ = -1;
    update();
    event->accept();
}

void MemoBox::dropEvent(QDropEvent* event) {
    dropPosition_ = -1;
    update();
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Drop(*event);
}
