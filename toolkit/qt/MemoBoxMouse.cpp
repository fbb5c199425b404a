// The box's mouse: clicks, double- and triple-clicks, drags, the wheel and the context menu.
// Drags of text out of the box and drops into it are MemoBoxDrops'.

#include "MemoBox.h"
#include "MemoBoxParts.h"
#include "TextBoundaries.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>

using namespace MemoBoxParts;

void MemoBox::SelectByDrag(QPoint point) {
    if (dragUnit_ == DragUnit::Character) {
        // Above the first line is the text's start, as for a click.
        if (topLine_ == 0 && point.y() < TextArea().top()) {
            MoveCaret(0, true);
            return;
        }
        bool atLineEnd = false;
        const qsizetype at =
            PositionAtX(LineAtY(point.y()), point.x() - TextArea().left(), atLineEnd);
        MoveCaret(at, true, atLineEnd);
        return;
    }
    // The word or paragraph first clicked stays selected, the drag grows it by whole units.
    const qsizetype position = PositionAt(point);
    const TextSegments::TSegment unit = dragUnit_ == DragUnit::Word
                                            ? TextBoundaries::WordAt(Text(), position)
                                            : TextSegments::Paragraph(Text(), position);
    if (unit.Start < dragOrigin_.Start) {
        SetSelection(dragOrigin_.End, unit.Start);
    } else {
        SetSelection(dragOrigin_.Start, std::max(unit.End, dragOrigin_.End));
    }
}

qsizetype MemoBox::ClickedPosition(QPoint point, bool& atLineEnd) const {
    atLineEnd = false;
    if (BelowTheText(point)) {
        return TextSize();
    }
    if (topLine_ == 0 && point.y() < TextArea().top()) {
        return 0;
    }
    return PositionAtX(LineAtY(point.y()), point.x() - TextArea().left(), atLineEnd);
}

bool MemoBox::BelowTheText(QPoint point) const {
    return point.y() >= TextArea().top() + (LineCount() - topLine_) * LineHeight();
}

void MemoBox::MoveComposition(QPoint point) {
    // A click on the composition itself is the input method's, and changes nothing here.
    bool atLineEnd = false;
    const qsizetype shown =
        PositionAtX(LineAtY(point.y()), point.x() - TextArea().left(), atLineEnd);
    if (!BelowTheText(point) && shown >= CaretPosition() &&
        shown <= CaretPosition() + preedit_.size()) {
        return;
    }
    const qsizetype position = BelowTheText(point) ? TextSize() : PositionAt(point);
    if (position == CaretPosition()) {
        return;
    }
    // The input method goes on composing: what it composes moves along with the caret, as in a
    // standard box, and its commit lands there.
    MoveCaret(position, false);
}

void MemoBox::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (Composing() && event->button() == Qt::LeftButton) {
        MoveComposition(point);
        event->accept();
        return;
    }
    CommitComposition();
    dragPending_ = false;
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        dragPoint_ = point;
        bool atLineEnd = false;
        const qsizetype position = ClickedPosition(point, atLineEnd);
        const bool tripleClick =
            tripleClick_.isActive() &&
            (point - doubleClickPoint_).manhattanLength() < QApplication::startDragDistance();
        tripleClick_.stop();
        if (tripleClick) {
            dragUnit_ = DragUnit::Paragraph;
            dragOrigin_ = TextSegments::Paragraph(Text(), PositionAt(point));
            SetSelection(dragOrigin_.Start, dragOrigin_.End);
        } else if (event->modifiers().testFlag(Qt::ShiftModifier) && dragUnit_ == DragUnit::Word &&
                   buffer_.HasSelection()) {
            // Shift+click after a double-click extends the selection by words.
            SelectByDrag(point);
        } else if (!event->modifiers().testFlag(Qt::ShiftModifier) && buffer_.HasSelection() &&
                   position >= SelectionStart() && position <= SelectionEnd()) {
            // On the selection (its edges too): a drag of it, or a click once let go.
            dragUnit_ = DragUnit::Character;
            dragging_ = false;
            dragPending_ = true;
            pressPoint_ = point;
        } else {
            dragUnit_ = DragUnit::Character;
            MoveCaret(position, event->modifiers().testFlag(Qt::ShiftModifier), atLineEnd);
        }
    } else if (event->button() == Qt::MiddleButton &&
               QApplication::clipboard()->supportsSelection()) {
        MoveCaret(PositionAt(point), false);
        Paste(QClipboard::Selection);
    }
    event->accept(); // so that the moves of a drag come here
}

void MemoBox::mouseMoveEvent(QMouseEvent* event) {
    if (dragPending_ && event->buttons().testFlag(Qt::LeftButton)) {
        if ((event->position().toPoint() - pressPoint_).manhattanLength() >
            QApplication::startDragDistance()) {
            DragSelection();
        }
        return;
    }
    if (!dragging_ || !event->buttons().testFlag(Qt::LeftButton)) {
        return;
    }
    dragPoint_ = event->position().toPoint();
    // Past the top or bottom the box goes on scrolling while the mouse is held there.
    const bool outside = dragPoint_.y() < TextArea().top() || dragPoint_.y() > TextArea().bottom();
    if (outside && !autoScroll_.isActive()) {
        autoScroll_.start(kAutoScrollInterval, this);
    } else if (!outside) {
        autoScroll_.stop();
    }
    SelectByDrag(dragPoint_);
}

void MemoBox::mouseReleaseEvent(QMouseEvent* event) {
    if (dragPending_ && event->button() == Qt::LeftButton) {
        // Let go without a drag: a click on the selection, which puts the caret there.
        dragPending_ = false;
        bool atLineEnd = false;
        const qsizetype position = ClickedPosition(event->position().toPoint(), atLineEnd);
        MoveCaret(position, false, atLineEnd);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
        autoScroll_.stop();
        PublishPrimarySelection();
    }
}

void MemoBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    CommitComposition();
    const QPoint point = event->position().toPoint();
    dragging_ = true;
    dragUnit_ = DragUnit::Word;
    // Below the last line is the text's end, where no word is.
    dragOrigin_ =
        TextBoundaries::WordAt(Text(), BelowTheText(point) ? TextSize() : PositionAt(point));
    SetSelection(dragOrigin_.Start, dragOrigin_.End);
    doubleClickPoint_ = point;
    tripleClick_.start(QApplication::doubleClickInterval(), this);
    PublishPrimarySelection();
}

void MemoBox::wheelEvent(QWheelEvent* event) {
    // Fine steps (a touchpad, a free-spinning wheel) add up until they make a whole line.
    if (!event->pixelDelta().isNull()) {
        wheelRemainder_ += event->pixelDelta().y();
        const int lines = wheelRemainder_ / LineHeight();
        wheelRemainder_ -= lines * LineHeight();
        SetTopLine(topLine_ - lines);
    } else {
        wheelRemainder_ += event->angleDelta().y() * QApplication::wheelScrollLines();
        const int lines = wheelRemainder_ / 120;
        wheelRemainder_ -= lines * 120;
        SetTopLine(topLine_ - lines);
    }
    event->accept();
}

void MemoBox::ShowContextMenu(QPoint globalPosition) {
    CommitComposition();
    const bool selection = buffer_.HasSelection();
    QMenu menu(this);
    // Each entry with its access key and, after a tab, its shortcut, as a standard box shows it.
    const auto add = [&](const QString& caption, QKeySequence::StandardKey key, bool enabled,
                         auto action) {
        const QKeySequence shortcut(key);
        const QString text = shortcut.isEmpty()
                                 ? caption
                                 : caption + u'\t' + shortcut.toString(QKeySequence::NativeText);
        menu.addAction(text, this, [this, action] { Guarded(action); })->setEnabled(enabled);
    };
    add(QStringLiteral("撤消(&U)"), QKeySequence::Undo, CanUndo(), [this] { Undo(); });
    add(QStringLiteral("重做(&R)"), QKeySequence::Redo, CanRedo(), [this] { Redo(); });
    menu.addSeparator();
    add(QStringLiteral("剪切(&T)"), QKeySequence::Cut, selection, [this] { Cut(); });
    add(QStringLiteral("复制(&C)"), QKeySequence::Copy, selection, [this] { Copy(); });
    add(QStringLiteral("粘贴(&P)"), QKeySequence::Paste,
        !QApplication::clipboard()->text().isEmpty(), [this] { Paste(QClipboard::Clipboard); });
    add(QStringLiteral("删除(&D)"), QKeySequence::Delete, selection,
        [this] { DeleteSelectionOr(0, 0, TEditKind::Other); });
    menu.addSeparator();
    add(QStringLiteral("全选(&A)"), QKeySequence::SelectAll, TextSize() > 0,
        [this] { SelectAll(); });
    menu.exec(globalPosition);
}

void MemoBox::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint at = event->reason() == QContextMenuEvent::Mouse
                          ? event->globalPos()
                          : mapToGlobal(CaretRect().bottomLeft());
    ShowContextMenu(at);
}
