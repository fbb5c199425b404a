#pragma once

// The box's mouse: clicks, double- and triple-clicks, drags that select, and the wheel. A drag
// of the selection itself is MemoDrops'.

#include "MemoEditor.h"
#include "TextSegments.h"

#include <QBasicTimer>
#include <QPoint>

class MemoBox;
class MemoComposition;
class MemoDrops;
class MemoEditor;
class MemoLines;
class QMouseEvent;
class QWheelEvent;

class MemoMouse {
public:
    // The mouse on box, whose commands editor carries out on its lines; composition goes along
    // with a click, and drops drags the selection.
    MemoMouse(MemoBox& box, MemoEditor& editor, const MemoLines& lines,
              MemoComposition& composition, MemoDrops& drops);

    void Press(QMouseEvent& event);
    void Move(const QMouseEvent& event);
    void Release(const QMouseEvent& event);
    void DoubleClick(const QMouseEvent& event);
    void Wheel(QWheelEvent& event);
    // Does the work of a timer of the mouse's (a drag's scrolling, the triple-click's interval)
    // when the timer is one of them.
    bool TimerFired(int timerId);
    // Forgets the words or paragraphs a double- or triple-click selected: a text set anew has
    // none of them.
    void ForgetUnits() { dragUnit_ = DragUnit::Character; }

private:
    // What a drag of the mouse extends the selection by: characters, words or paragraphs.
    enum class DragUnit { Character, Word, Paragraph };

    // A drag or Shift+click to point; view tells whether the view follows the caret; by words or
    // paragraphs after a double- or triple-click.
    void SelectByDrag(QPoint point, MemoEditor::ViewAfterMove view);
    void SelectByUnits(QPoint point, MemoEditor::ViewAfterMove view);
    // A drag or Shift+click by words after a double-click, to point at position.
    void SelectByWords(QPoint point, qsizetype position, MemoEditor::ViewAfterMove view);
    // Notes the selection the mouse made by words or paragraphs, and whether it is still the
    // selection: a Shift+click extends by them only while it is.
    void KeepUnitSelection();
    bool ExtendsByUnits() const;
    // Whether a click at point while composing lands on the composition.
    bool OnComposition(QPoint point) const;
    // A click at point, off the composition, while composing: the caret moves there, the
    // composition with it.
    void MoveComposition(QPoint point);

    MemoBox& box_;
    MemoEditor& editor_;
    const MemoLines& lines_;
    MemoComposition& composition_;
    MemoDrops& drops_;
    // What a drag extends by, from which word or paragraph, and where it is now.
    DragUnit dragUnit_ = DragUnit::Character;
    TextSegments::TSegment dragOrigin_;
    TextSegments::TSegment unitSelection_; // its anchor and caret, as the mouse left them
    QPoint dragPoint_;
    QBasicTimer autoScroll_;
    bool dragging_ = false;
    // A press on the selection starts a drag of it once the mouse moves far enough, or puts the
    // caret where it is let go.
    bool dragPending_ = false;
    QPoint pressPoint_;
    QBasicTimer tripleClick_; // runs for the double-click interval after a double-click
    QPoint doubleClickPoint_;
    int wheelRemainder_ = 0; // eighths of a degree, or pixels, not yet scrolled
};
