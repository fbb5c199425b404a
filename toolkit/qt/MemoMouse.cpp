// The box's mouse: clicks, double- and triple-clicks, drags, and the wheel. Drags of text out
// of the box and drops into it are MemoDrops'.

#include "MemoMouse.h"

#include "MemoBox.h"
#include "MemoComposition.h"
#include "MemoDrops.h"
#include "MemoEditor.h"
#include "MemoLines.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMouseEvent>
#include <algorithm>
#include <cstdlib>

namespace {

// Milliseconds before a drag just taken past the text's frame scrolls the first line.
constexpr int kAutoScrollStart = 100;

// Milliseconds before the next line while a drag is held distance pixels past the frame: the
// farther, the sooner, by the square of the distance, as a standard box scrolls (from 100 ms
// within 7 pixels of the frame down to 1 ms at 70 and beyond).
int AutoScrollInterval(int distance) {
    const int d = std::max(distance, 7);
    return std::max(4900 / (d * d), 1);
}

} // namespace

MemoMouse::MemoMouse(MemoBox& box, MemoEditor& editor, const MemoLines& lines,
                     MemoComposition& composition, MemoDrops& drops)
    : box_(box), editor_(editor), lines_(lines), composition_(composition), drops_(drops) {}

void MemoMouse::KeepUnitSelection() {
    const qsizetype caret = editor_.CaretPosition();
    const qsizetype anchor =
        caret == editor_.SelectionStart() ? editor_.SelectionEnd() : editor_.SelectionStart();
    unitSelection_ = {anchor, caret};
}

bool MemoMouse::ExtendsByUnits() const {
    const qsizetype caret = editor_.CaretPosition();
    const qsizetype anchor =
        caret == editor_.SelectionStart() ? editor_.SelectionEnd() : editor_.SelectionStart();
    return dragUnit_ != DragUnit::Character && editor_.HasSelection() &&
           unitSelection_ == TextSegments::TSegment{anchor, caret};
}

void MemoMouse::SelectByDrag(QPoint point, MemoEditor::ViewAfterMove view) {
    if (dragUnit_ != DragUnit::Character) {
        SelectByUnits(point, view);
        KeepUnitSelection();
        return;
    }
    // Above the first line is the text's start, as for a click.
    if (lines_.TopLine() == 0 && point.y() < lines_.TextArea().top()) {
        editor_.MoveCaret(0, true, false, view);
        return;
    }
    bool atLineEnd = false;
    const qsizetype at = lines_.ShownPositionAt(point, atLineEnd);
    editor_.MoveCaret(at, true, atLineEnd, view);
}

void MemoMouse::SelectByUnits(QPoint point, MemoEditor::ViewAfterMove view) {
    if (dragUnit_ == DragUnit::Word) {
        // Below the last line is the text's end, and above the first its start, as for a click.
        const bool aboveTheText = lines_.TopLine() == 0 && point.y() < lines_.TextArea().top();
        SelectByWords(point,
                      lines_.BelowTheText(point) ? editor_.TextSize()
                      : aboveTheText             ? 0
                                                 : box_.PositionAt(point),
                      view);
        return;
    }
    const qsizetype position = box_.PositionAt(point);
    // The paragraph first clicked stays selected, the drag grows it by whole paragraphs. The
    // start of the next line, where the selection ends, is still within it, as in a standard box.
    if (position >= dragOrigin_.Start && position <= dragOrigin_.End) {
        editor_.SetSelection(dragOrigin_.Start, dragOrigin_.End, view);
        return;
    }
    const TextSegments::TSegment unit = editor_.Paragraph(position);
    if (unit.Start < dragOrigin_.Start) {
        editor_.SetSelection(dragOrigin_.End, unit.Start, view);
    } else {
        editor_.SetSelection(dragOrigin_.Start, std::max(unit.End, dragOrigin_.End), view);
    }
}

void MemoMouse::SelectByWords(QPoint point, qsizetype position, MemoEditor::ViewAfterMove view) {
    // Within the word first clicked, that word.
    if (position >= dragOrigin_.Start && position <= dragOrigin_.End) {
        editor_.SetSelection(dragOrigin_.Start, dragOrigin_.End, view);
        return;
    }
    // Elsewhere the selection, still holding that word, reaches the nearer edge of the word
    // under the pointer; where no word is under it (over spaces, on an empty line) or the pointer
    // is at a paragraph's very start, from where no word starts before it, the selection stays as
    // it is, as in a standard box.
    const TextSegments::TSegment word = editor_.WordAt(position);
    if (word.Start == word.End || editor_.StartsParagraph(position)) {
        return;
    }
    const qsizetype anchor = position < dragOrigin_.Start ? dragOrigin_.End : dragOrigin_.Start;
    if (composition_.Composing()) {
        editor_.SetSelection(anchor, anchor == dragOrigin_.End ? word.Start : word.End, view);
        return;
    }
    const qsizetype line = lines_.LineOf(word.Start);
    if (lines_.LineOf(word.End) != line) {
        return;
    }
    const int x = point.x() - lines_.TextArea().left();
    const int startX = static_cast<int>(lines_.XOf(line, word.Start));
    const int endX = static_cast<int>(lines_.XOf(line, word.End));
    if (x < std::min(startX, endX) || x > std::max(startX, endX)) {
        return;
    }
    editor_.SetSelection(anchor, std::abs(x - startX) < std::abs(endX - x) ? word.Start : word.End,
                         view);
}

bool MemoMouse::OnComposition(QPoint point) const {
    bool atLineEnd = false;
    const qsizetype shown = lines_.ShownPositionAt(point, atLineEnd);
    return !lines_.BelowTheText(point) && shown >= editor_.CaretPosition() &&
           shown <= editor_.CaretPosition() + composition_.Size();
}

void MemoMouse::MoveComposition(QPoint point) {
    const qsizetype position =
        lines_.BelowTheText(point) ? editor_.TextSize() : box_.PositionAt(point);
    if (position == editor_.CaretPosition()) {
        return;
    }
    // The input method goes on composing: what it composes moves along with the caret, as in a
    // standard box, and its commit lands there.
    editor_.MoveCaret(position, false);
}

void MemoMouse::Press(QMouseEvent& event) {
    const QPoint point = event.position().toPoint();
    if (composition_.Composing() && event.button() == Qt::LeftButton) {
        // A click on the composition itself is the input method's, and changes nothing here.
        if (OnComposition(point)) {
            event.accept();
            return;
        }
        // Elsewhere the input method is asked to commit first, as a standard box asks it: one
        // that does (ibus) puts what it composed where it stands, and the click goes on as any
        // other; one that goes on composing (fcitx5) has its composition follow the caret.
        QGuiApplication::inputMethod()->commit();
        if (composition_.Composing()) {
            MoveComposition(point);
            event.accept();
            return;
        }
    }
    composition_.Commit();
    dragPending_ = false;
    if (event.button() == Qt::LeftButton) {
        dragging_ = true;
        dragPoint_ = point;
        bool atLineEnd = false;
        const qsizetype position = lines_.ClickedPosition(point, atLineEnd);
        // A press elsewhere leaves the double-click's time running: a press back at its point
        // within that time is still its third click, and selects where the caret is.
        const bool tripleClick =
            tripleClick_.isActive() &&
            (point - doubleClickPoint_).manhattanLength() < QApplication::startDragDistance();
        const bool shift = event.modifiers().testFlag(Qt::ShiftModifier);
        if (tripleClick) {
            tripleClick_.stop();
            dragUnit_ = DragUnit::Paragraph;
            // The paragraph the caret is in, which a click elsewhere since the double-click
            // has moved.
            dragOrigin_ = editor_.Paragraph(editor_.CaretPosition());
            editor_.SetSelection(dragOrigin_.Start, dragOrigin_.End);
            KeepUnitSelection();
        } else if (shift && ExtendsByUnits()) {
            // Shift+click after a double- or triple-click extends the selection by words or
            // paragraphs.
            SelectByDrag(point, MemoEditor::ViewAfterMove::FollowsCaret);
        } else if (!shift && editor_.HasSelection() && position >= editor_.SelectionStart() &&
                   position <= editor_.SelectionEnd()) {
            // On the selection (its edges too): a drag of it, or a click once let go. A drag
            // leaves what a Shift+click extends by as it was, as in a standard box.
            dragging_ = false;
            dragPending_ = true;
            pressPoint_ = point;
        } else {
            dragUnit_ = DragUnit::Character;
            editor_.MoveCaret(position, shift, atLineEnd);
        }
    } else if (event.button() == Qt::MiddleButton &&
               QApplication::clipboard()->supportsSelection()) {
        editor_.MoveCaret(box_.PositionAt(point), false);
        editor_.Paste(QClipboard::Selection);
    }
    event.accept(); // so that the moves of a drag come here
}

void MemoMouse::Move(const QMouseEvent& event) {
    if (dragPending_ && event.buttons().testFlag(Qt::LeftButton)) {
        if ((event.position().toPoint() - pressPoint_).manhattanLength() >
            QApplication::startDragDistance()) {
            drops_.DragSelection();
        }
        return;
    }
    if (!dragging_ || !event.buttons().testFlag(Qt::LeftButton)) {
        return;
    }
    dragPoint_ = event.position().toPoint();
    // Outside the box's frame (its margins are inside) the box scrolls on while the mouse is
    // held there: past the top or bottom a line at a time, the sooner the farther; and once let
    // go, as far as shows the caret, as in a standard box.
    const QRect area = lines_.TextArea().adjusted(-MemoLines::kMargin, -MemoLines::kMargin,
                                                  MemoLines::kMargin, MemoLines::kMargin);
    const bool outside = !area.contains(dragPoint_);
    if (outside && !autoScroll_.isActive()) {
        autoScroll_.start(kAutoScrollStart, &box_);
    } else if (!outside) {
        autoScroll_.stop();
    }
    // Only the drag's scrolling past an edge moves the view, not the caret it moves.
    SelectByDrag(dragPoint_, MemoEditor::ViewAfterMove::Stays);
}

void MemoMouse::Release(const QMouseEvent& event) {
    if (dragPending_ && event.button() == Qt::LeftButton) {
        // Let go without a drag: a click on the selection, which puts the caret there.
        dragPending_ = false;
        dragUnit_ = DragUnit::Character;
        bool atLineEnd = false;
        const qsizetype position = lines_.ClickedPosition(event.position().toPoint(), atLineEnd);
        editor_.MoveCaret(position, false, atLineEnd);
        return;
    }
    if (event.button() == Qt::LeftButton) {
        dragging_ = false;
        if (autoScroll_.isActive()) {
            autoScroll_.stop();
            editor_.ScrollToCaret();
        }
        editor_.PublishPrimarySelection();
    }
}

void MemoMouse::DoubleClick(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton) {
        return;
    }
    composition_.Commit();
    const QPoint point = event.position().toPoint();
    dragging_ = true;
    dragUnit_ = DragUnit::Word;
    // Below the last line is the text's end, where no word is, and above the first its start,
    // as for a click.
    bool atLineEnd = false;
    dragOrigin_ = editor_.WordAt(lines_.ClickedPosition(point, atLineEnd));
    // The view stays, as in a standard box: the press before showed the caret's line already,
    // and one shown in part stays so.
    editor_.SetSelection(dragOrigin_.Start, dragOrigin_.End, MemoEditor::ViewAfterMove::Stays);
    KeepUnitSelection();
    doubleClickPoint_ = point;
    tripleClick_.start(QApplication::doubleClickInterval(), &box_);
    editor_.PublishPrimarySelection();
}

void MemoMouse::Wheel(QWheelEvent& event) {
    // With Shift or Ctrl held a turn scrolls by the page, at most a page an event however far
    // the wheel turned, as a standard box's scroll bar takes it; the caret stays where it is.
    if ((event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0) {
        const qsizetype page = lines_.VisibleLines();
        const qsizetype lines =
            std::clamp<qsizetype>(event.angleDelta().y() * page / 120, -page, page);
        wheelRemainder_ = 0;
        box_.SetTopLine(lines_.TopLine() - lines);
        event.accept();
        return;
    }
    // Fine steps (a touchpad, a free-spinning wheel) add up until they make a whole line.
    if (!event.pixelDelta().isNull()) {
        wheelRemainder_ += event.pixelDelta().y();
        const int lines = wheelRemainder_ / lines_.LineHeight();
        wheelRemainder_ -= lines * lines_.LineHeight();
        box_.SetTopLine(lines_.TopLine() - lines);
    } else {
        wheelRemainder_ += event.angleDelta().y() * QApplication::wheelScrollLines();
        const int lines = wheelRemainder_ / 120;
        wheelRemainder_ -= lines * 120;
        box_.SetTopLine(lines_.TopLine() - lines);
    }
    event.accept();
}

bool MemoMouse::TimerFired(int timerId) {
    if (timerId == autoScroll_.timerId()) {
        const QRect frame = lines_.TextArea().adjusted(-MemoLines::kMargin, -MemoLines::kMargin,
                                                       MemoLines::kMargin, MemoLines::kMargin);
        // How far past the frame the drag is held, up or down and left or right; a line at a
        // time, sooner the farther.
        const int down = std::max(dragPoint_.y() - frame.top(), frame.bottom() - dragPoint_.y()) -
                         frame.height();
        const int across =
            std::max(dragPoint_.x() - frame.left(), frame.right() - dragPoint_.x()) - frame.width();
        autoScroll_.start(AutoScrollInterval(std::max(down, across)), &box_);
        if (down > 0) {
            box_.SetTopLine(lines_.TopLine() + (dragPoint_.y() < frame.center().y() ? -1 : 1));
        }
        SelectByDrag(dragPoint_, MemoEditor::ViewAfterMove::Stays);
        return true;
    }
    if (timerId == tripleClick_.timerId()) {
        tripleClick_.stop();
        return true;
    }
    return false;
}
