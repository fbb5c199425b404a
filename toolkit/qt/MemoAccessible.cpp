/*
 * Turns what happens in a box into Qt accessibility events, and registers the factory through
 * which Qt gets an AccessibleMemo for it. The public calls ask first whether accessibility is
 * active, so no event or string copy is built otherwise. Positions pass through AccessibleOffset
 * before they enter an event, and each event lives on the stack because updateAccessibility
 * delivers it before returning.
 */
#include "MemoAccessible.h"

#include "AccessibleMemo.h"
#include "MemoBox.h"

#include <QAccessible>
#include <algorithm>
#include <limits>

namespace MemoAccessible {

namespace {

QAccessibleInterface* Describe(const QString&, QObject* object) {
    auto* box = dynamic_cast<MemoBox*>(object);
    // Null for any other object lets Qt go on to its other factories; Qt's accessibility cache
    // owns the interface returned.
    return box != nullptr ? new AccessibleMemo(box) : nullptr;
}

void SendCaret(MemoBox& box) {
    QAccessibleTextCursorEvent event(&box, AccessibleOffset(box.CaretPosition()));
    QAccessible::updateAccessibility(&event);
}

void SendText(MemoBox& box, qsizetype from, QStringView removed, QStringView inserted) {
    const int at = AccessibleOffset(from);
    if (removed.isEmpty() && inserted.isEmpty()) {
        return;
    }
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(&box, at, inserted.toString());
        QAccessible::updateAccessibility(&event);
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(&box, at, removed.toString());
        QAccessible::updateAccessibility(&event);
    } else {
        // A replacement is one update event, not a removal followed by an insertion.
        QAccessibleTextUpdateEvent event(&box, at, removed.toString(), inserted.toString());
        QAccessible::updateAccessibility(&event);
    }
}

void SendSelection(MemoBox& box) {
    QAccessibleTextSelectionEvent event(&box, AccessibleOffset(box.SelectionStart()),
                                        AccessibleOffset(box.SelectionEnd()));
    // The event's constructor puts the cursor at the selection's end, which is wrong for a
    // selection made backwards, with the caret at its start.
    event.setCursorPosition(AccessibleOffset(box.CaretPosition()));
    QAccessible::updateAccessibility(&event);
}

} // namespace

void Install() {
    static const bool installed = [] {
        QAccessible::installFactory(Describe);
        return true;
    }();
    Q_UNUSED(installed);
}

void TextChanged(MemoBox& box, qsizetype from, QStringView removed, QStringView inserted) {
    if (!QAccessible::isActive()) {
        return;
    }
    SendText(box, from, removed, inserted);
}

void CaretMoved(MemoBox& box) {
    if (!QAccessible::isActive()) {
        return;
    }
    SendCaret(box);
}

void SelectionChanged(MemoBox& box) {
    if (!QAccessible::isActive()) {
        return;
    }
    SendSelection(box);
}

} // namespace MemoAccessible
