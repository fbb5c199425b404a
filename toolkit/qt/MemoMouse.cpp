// The box's mouse: Qt's events translated for the editing core's mouse rules, what they ask of
// the box, and the wheel.

#include "MemoMouse.h"

#include "MemoComposition.h"
#include "MemoDrops.h"
#include "MemoEditor.h"
#include "MemoLines.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <algorithm>

namespace {

TMouseButton ButtonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::NoButton:
        return TMouseButton::None;
    case Qt::LeftButton:
        return TMouseButton::Left;
    case Qt::MiddleButton:
        return TMouseButton::Middle;
    default:
        return TMouseButton::Other;
    }
}

// The event as the mouse rules take it: the modifiers they tell apart are Shift's alone.
TMouseEvent Translated(const QMouseEvent& event) {
    const QPoint point = event.position().toPoint();
    return {ButtonOf(event.button()), event.buttons().testFlag(Qt::LeftButton),
            static_cast<std::int64_t>(event.timestamp()), TPoint{point.x(), point.y()},
            event.modifiers().testFlag(Qt::ShiftModifier) ? unsigned{kShift} : 0U};
}

TPixelRect RectOf(const QRect& rect) {
    return {rect.left(), rect.top(), rect.right(), rect.bottom()};
}

qsizetype Signed(std::size_t n) {
    return static_cast<qsizetype>(n);
}

MemoEditor::ViewAfterMove ViewAfter(bool viewFollows) {
    return viewFollows ? MemoEditor::ViewAfterMove::FollowsCaret : MemoEditor::ViewAfterMove::Stays;
}

} // namespace

MemoMouse::MemoMouse(QWidget& box, MemoEditor& editor, MemoLines& lines,
                     MemoComposition& composition, MemoDrops& drops)
    : box_(box), editor_(editor), lines_(lines), composition_(composition), drops_(drops),
      gestures_(editor, lines, *this) {}

void MemoMouse::Press(QMouseEvent& event) {
    gestures_.Press(Translated(event));
    event.accept(); // so that the moves of a drag come here
}

void MemoMouse::Move(const QMouseEvent& event) {
    gestures_.Move(Translated(event));
}

void MemoMouse::Release(const QMouseEvent& event) {
    gestures_.Release(Translated(event));
}

void MemoMouse::ScrollBy(qsizetype lines) {
    // Above the first line is the first line.
    editor_.ScrollTopTo(static_cast<std::size_t>(std::max<qsizetype>(lines_.TopLine() + lines, 0)));
}

void MemoMouse::Wheel(QWheelEvent& event) {
    // With Shift or Ctrl held a turn scrolls by the page, at most a page an event however far
    // the wheel turned, as a standard box's scroll bar takes it; the caret stays where it is.
    if ((event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0) {
        const qsizetype page = lines_.VisibleLines();
        const qsizetype lines =
            std::clamp<qsizetype>(event.angleDelta().y() * page / 120, -page, page);
        wheelRemainder_ = 0;
        ScrollBy(-lines);
        event.accept();
        return;
    }
    // Fine steps (a touchpad, a free-spinning wheel) add up until they make a whole line.
    if (!event.pixelDelta().isNull()) {
        wheelRemainder_ += event.pixelDelta().y();
        const int lines = wheelRemainder_ / lines_.LineHeight();
        wheelRemainder_ -= lines * lines_.LineHeight();
        ScrollBy(-lines);
    } else {
        wheelRemainder_ += event.angleDelta().y() * QApplication::wheelScrollLines();
        const int lines = wheelRemainder_ / 120;
        wheelRemainder_ -= lines * 120;
        ScrollBy(-lines);
    }
    event.accept();
}

bool MemoMouse::TimerFired(int timerId) {
    if (timerId != autoScroll_.timerId()) {
        return false;
    }
    gestures_.AutoScrollTick();
    return true;
}

TMouseMetrics MemoMouse::Metrics() const {
    return {QApplication::doubleClickInterval(),
            QGuiApplication::styleHints()->mouseDoubleClickDistance(),
            QApplication::startDragDistance()};
}

TPixelRect MemoMouse::TextArea() const {
    return RectOf(lines_.TextArea());
}

TPixelRect MemoMouse::Frame() const {
    return RectOf(lines_.TextArea().adjusted(-MemoLines::kMargin, -MemoLines::kMargin,
                                             MemoLines::kMargin, MemoLines::kMargin));
}

std::size_t MemoMouse::LineAtY(int y) const {
    return static_cast<std::size_t>(lines_.LineAtY(y));
}

bool MemoMouse::BelowTheText(TPoint point) const {
    return lines_.BelowTheText({point.X, point.Y});
}

std::size_t MemoMouse::CompositionSize() const {
    return static_cast<std::size_t>(composition_.Size());
}

bool MemoMouse::InputMethodGoesOnComposing() {
    QGuiApplication::inputMethod()->commit();
    return composition_.Composing();
}

void MemoMouse::EndComposition() {
    composition_.Commit();
}

void MemoMouse::Select(std::size_t anchor, std::size_t caret, bool viewFollows) {
    editor_.SetSelection(Signed(anchor), Signed(caret), ViewAfter(viewFollows));
}

void MemoMouse::MoveCaret(std::size_t position, bool extend, bool atLineEnd, bool viewFollows) {
    editor_.MoveCaret(Signed(position), extend, atLineEnd, ViewAfter(viewFollows));
}

bool MemoMouse::HasPrimarySelection() const {
    return QApplication::clipboard()->supportsSelection();
}

void MemoMouse::PastePrimarySelection() {
    editor_.Paste(QClipboard::Selection);
}

void MemoMouse::PublishPrimarySelection() {
    editor_.PublishPrimarySelection();
}

void MemoMouse::DragSelection() {
    drops_.DragSelection();
}

void MemoMouse::StartAutoScrollTimer(int milliseconds) {
    autoScroll_.start(milliseconds, &box_);
}

void MemoMouse::StopAutoScrollTimer() {
    autoScroll_.stop();
}
