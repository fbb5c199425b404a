#pragma once

// What assistive technology (a screen reader, through Qt's accessibility bridge) learns of a
// MemoBox: its text, caret and selection, its name from the label that names it, and an event
// for every change. All of it costs nothing while no assistive technology listens.

#include <QStringView>

class MemoBox;

namespace MemoAccessible {

// Makes Qt describe every MemoBox through this module; safe to call more than once.
void Install();

// Tell listeners that [from, from + removed.size()) of box's text became inserted.
void TextChanged(MemoBox& box, qsizetype from, QStringView removed, QStringView inserted);
// Tell listeners that the caret or the selection of box moved.
void CaretMoved(MemoBox& box);
void SelectionChanged(MemoBox& box);

} // namespace MemoAccessible
