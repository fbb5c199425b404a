#pragma once

// How assistive technology (a screen reader, through Qt's accessibility bridge) hears of a
// MemoBox: Qt is told to describe every box by a MemoAccessibleText, and each change of its
// text, caret or selection is sent as an event. None of it costs anything while no assistive
// technology listens.

#include <QStringView>

class MemoBox;

namespace MemoAccessibilityEvents {

// Makes Qt describe every MemoBox by a MemoAccessibleText; safe to call more than once.
void Install();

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
// removedHead holds the first EventTextSize(removed) of those removed, if anyone listens.
void TextChanged(MemoBox& box, qsizetype from, qsizetype removed, QStringView removedHead,
                 qsizetype inserted);
// Tell listeners that the caret or the selection of box moved.
void CaretMoved(MemoBox& box);
void SelectionChanged(MemoBox& box);

} // namespace MemoAccessibilityEvents
