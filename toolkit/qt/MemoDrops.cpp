// The box's drag and drop of text: the selection dragged out, moved or copied within the box,
// and text from another program dropped in.

#include "MemoDrops.h"

#include "MemoComposition.h"
#include "MemoEditor.h"
#include "MemoLines.h"
#include "MemoText.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

using namespace MemoText;

MemoDrops::MemoDrops(QWidget& box, MemoEditor& editor, const MemoLines& lines,
                     MemoComposition& composition)
    : box_(box), editor_(editor), lines_(lines), composition_(composition) {}

void MemoDrops::DragSelection() {
    composition_.Commit();
    const TextSegments::TSegment dragged{editor_.SelectionStart(), editor_.SelectionEnd()};
    auto* selection = new QMimeData;
    // Other programs get a replacement mark for a kept byte; a drop here takes the box's own text.
    selection->setText(WithReplacementMarks(editor_.TextCopy(dragged.Start, dragged.End)));
    const QPointer<QDrag> drag = new QDrag(&box_);
    drag->setMimeData(selection);
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    // Moved into another box or program: it leaves this one. A move within this box is done.
    if (action == Qt::MoveAction && drag && drag->target() != &box_ &&
        dragged == TextSegments::TSegment{editor_.SelectionStart(), editor_.SelectionEnd()}) {
        editor_.Replace(dragged.Start, dragged.End, {}, TEditKind::Other);
    }
}

void MemoDrops::MoveSelectionTo(qsizetype position) {
    const qsizetype start = editor_.SelectionStart();
    const qsizetype end = editor_.SelectionEnd();
    if (position >= start && position <= end) {
        // Onto itself: the text stays, the caret after it.
        editor_.MoveCaret(end, false);
        return;
    }
    // One edit over the selection and the text between it and the drop, the caret after the
    // text where it lands: one step to undo.
    const QString moved = editor_.TextCopy(start, end);
    qsizetype caret = position;
    if (position > end) {
        editor_.InsertFromOutside(start, position, editor_.TextCopy(end, position) + moved);
    } else {
        caret = position + moved.size();
        editor_.InsertFromOutside(position, end, moved + editor_.TextCopy(position, start));
    }
    // Where the moved text joins the character after it into one, at that character's start.
    if (editor_.CaretStop(caret) != editor_.CaretPosition()) {
        editor_.MoveCaret(editor_.CaretStop(caret), false);
    }
}

void MemoDrops::TakeDropped(const QDropEvent& event) {
    composition_.Commit();
    bool atLineEnd = false;
    const qsizetype position = lines_.ClickedPosition(event.position().toPoint(), atLineEnd);
    if (event.source() == &box_ && event.dropAction() == Qt::MoveAction) {
        MoveSelectionTo(position);
        return;
    }
    // Copied from this box: its own text, kept bytes and all; from elsewhere, as a paste.
    const QString dropped = event.source() == &box_
                                ? editor_.TextCopy(editor_.SelectionStart(), editor_.SelectionEnd())
                                : FromOutside(event.mimeData()->text());
    if (!dropped.isEmpty()) {
        editor_.InsertFromOutside(position, position, dropped);
    }
    if (editor_.CaretStop(editor_.CaretPosition()) != editor_.CaretPosition()) {
        editor_.MoveCaret(editor_.CaretStop(editor_.CaretPosition()), false);
    }
}

void MemoDrops::Enter(QDragEnterEvent& event) {
    if (event.mimeData()->hasText()) {
        event.acceptProposedAction();
    } else {
        event.ignore();
    }
}

void MemoDrops::Move(QDragMoveEvent& event) {
    if (!event.mimeData()->hasText()) {
        event.ignore();
        return;
    }
    event.acceptProposedAction();
    bool atLineEnd = false;
    const qsizetype position = lines_.ClickedPosition(event.position().toPoint(), atLineEnd);
    if (position != dropPosition_) {
        dropPosition_ = position;
        box_.update();
    }
}

void MemoDrops::Leave(QDragLeaveEvent& event) {
    dropPosition_ = -1;
    box_.update();
    event.accept();
}

void MemoDrops::Drop(QDropEvent& event) {
    dropPosition_ = -1;
    box_.update();
    if (!event.mimeData()->hasText()) {
        event.ignore();
        return;
    }
    event.acceptProposedAction();
    TakeDropped(event);
    editor_.AimFromCaret();
}
