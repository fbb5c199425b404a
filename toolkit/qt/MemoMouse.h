#pragma once

// The box's mouse: Qt's mouse events handed to the editing core's mouse rules (TMouseGestures:
// clicks, double- and triple-clicks, drags that select and scroll), and what those ask of the
// box carried out here (TMouseHost); and the wheel. Drops into the box are MemoDrops'.

#include "../editor/KeyMap.h"
#include "../editor/MouseGestures.h"
#include "../editor/MouseHost.h"

#include <QBasicTimer>
#include <QtGlobal>

class MemoComposition;
class MemoDrops;
class MemoEditor;
class MemoLines;
class QMouseEvent;
class QWheelEvent;
class QWidget;

class MemoMouse : public TMouseHost {
public:
    // The mouse on box, whose commands editor carries out on its lines; composition goes along
    // with a click, and drops drags the selection. The drag's timer goes to box, which hands it
    // back to TimerFired.
    MemoMouse(QWidget& box, MemoEditor& editor, MemoLines& lines, MemoComposition& composition,
              MemoDrops& drops);

    // Qt's mouse events; a double-click's second press comes as a press like any other, the
    // clicks being counted by the mouse rules.
    void Press(QMouseEvent& event);
    void Move(const QMouseEvent& event);
    void Release(const QMouseEvent& event);
    void Wheel(QWheelEvent& event);
    // Does the work of the drag's scrolling when the timer is its own.
    bool TimerFired(int timerId);
    // Forgets the words or paragraphs a double- or triple-click selected: a text set anew has
    // none of them.
    void ForgetUnits() { gestures_.ForgetUnits(); }

    // What the mouse rules ask of the box (TMouseHost).
    TMouseMetrics Metrics() const override;
    TPixelRect TextArea() const override;
    TPixelRect Frame() const override;
    std::size_t LineAtY(int y) const override;
    bool BelowTheText(TPoint point) const override;
    std::size_t CompositionSize() const override;
    bool InputMethodGoesOnComposing() override;
    void EndComposition() override;
    void Select(std::size_t anchor, std::size_t caret, bool viewFollows) override;
    void MoveCaret(std::size_t position, bool extend, bool atLineEnd, bool viewFollows) override;
    bool HasPrimarySelection() const override;
    void PastePrimarySelection() override;
    void PublishPrimarySelection() override;
    void DragSelection() override;
    void StartAutoScrollTimer(int milliseconds) override;
    void StopAutoScrollTimer() override;

private:
    // Scrolls the view lines down (up when below 0), as far as the lines go.
    void ScrollBy(qsizetype lines);

    QWidget& box_;
    MemoEditor& editor_;
    const MemoLines& lines_;
    MemoComposition& composition_;
    MemoDrops& drops_;
    TMouseGestures gestures_;
    QBasicTimer autoScroll_;
    int wheelRemainder_ = 0; // eighths of a degree, or pixels, not yet scrolled
};
