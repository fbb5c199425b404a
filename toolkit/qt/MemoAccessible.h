#pragma once

// What assistive technology (a screen reader, through Qt's accessibility bridge) learns of a
// MemoBox: its text, caret and selection, its name from the label that names it, and an event
// for every change. All of it costs nothing while no assistive technology listens.

#include <QStringView>
#include <functional>

class MemoBox;

namespace MemoAccessible {

// Makes Qt describe every MemoBox through this module; safe to call more than once.
void Install();

// Tell listeners that [from, from + removed.size()) of box's text became inserted.
void TextChanged(MemoBox& box, qsizetype from, QStringView removed, QStringView inserted);
// Tell listeners that the caret or the selection of box moved.
void CaretMoved(MemoBox& box);
void SelectionChanged(MemoBox& box);

// Runs edit, which replaces [from, to) of box's text, and tells listeners of the change and of
// the caret's move unless the box told them itself while edit ran.
void ReportedEdit(MemoBox& box, qsizetype from, qsizetype to, const std::function<void()>& edit);
// Runs move, which moves box's caret or selection, and tells listeners unless the box did.
void ReportedMove(MemoBox& box, const std::function<void()>& move);

} // namespace MemoAccessible
