#pragma once

// How assistive technology (a screen reader, through Qt's accessibility bridge) hears of the
// changes of a MemoBox (which MemoAccessibleText describes): each change of its text, caret or
// selection is sent as an event. None of it costs anything while no assistive technology
// listens.

#include <QStringView>
#include <algorithm>
#include <limits>

class QWidget;

// An offset as accessibility interfaces count it, in an int; the box's length limit keeps every
// offset within one.
inline int AccessibleOffset(qsizetype offset) {
    return static_cast<int>(std::min<qsizetype>(offset, std::numeric_limits<int>::max()));
}

namespace MemoAccessibilityEvents {

// The most units of a changed text an event carries: what a screen reader does with it is
// speak it, echo a typed character, or compare it with the selection it was told of, and no
// one listens to more than a few pages being read out after an edit; where and how much changed
// the event says exactly, whatever the length.
constexpr qsizetype kEventTextUnits = 4096;

// How many units of a change of count units an event carries: count, at most kEventTextUnits.
inline qsizetype EventTextSize(qsizetype count) {
    return count < kEventTextUnits ? count : kEventTextUnits;
}

// Tell listeners that removed units at from of box's text became the inserted units now there;
// removedHead holds the first EventTextSize(removed) of those removed, insertedHead the first
// EventTextSize(inserted) of those inserted. Callers copy the heads only if anyone listens
// (QAccessible::isActive()).
void TextChanged(QWidget& box, qsizetype from, qsizetype removed, QStringView removedHead,
                 QStringView insertedHead, qsizetype inserted);
// Tell listeners that the caret of box is at caret now, or that its selection is [start, end)
// with the caret at caret.
void CaretMoved(QWidget& box, qsizetype caret);
void SelectionChanged(QWidget& box, qsizetype start, qsizetype end, qsizetype caret);

} // namespace MemoAccessibilityEvents
