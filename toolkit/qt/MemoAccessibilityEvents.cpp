#include "MemoAccessibilityEvents.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace MemoAccessibilityEvents {

namespace {

void SendCaret(QWidget& box, qsizetype caret) {
    QAccessibleTextCursorEvent event(&box, AccessibleOffset(caret));
    QAccessible::updateAccessibility(&event);
}

// The text an event carries of a changed text: its first units, never half a surrogate pair.
QStringView Head(QStringView text, qsizetype count) {
    QStringView head = text.first(std::min(text.size(), EventTextSize(count)));
    if (head.size() < count && !head.isEmpty() && head.back().isHighSurrogate()) {
        head.chop(1);
    }
    return head;
}

// Sends the accessibility bus, on bus, the event that kind ("insert" or "delete") of count
// units at at happened, carrying text: as Qt's bridge sends it, but with the count apart from
// the text.
void SendOverBus(const QDBusConnection& bus, QWidget& box, const char* kind, int at,
                 qsizetype count, QStringView text) {
    QAccessibleInterface* described = QAccessible::queryAccessibleInterface(&box);
    if (described == nullptr) {
        return;
    }
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/") +
                         QString::number(QAccessible::uniqueId(described));
    QDBusMessage signal = QDBusMessage::createSignal(
        path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("TextChanged"));
    QDBusArgument application;
    application.beginStructure();
    application << bus.baseService()
                << QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"));
    application.endStructure();
    signal << QString::fromLatin1(kind) << at << AccessibleOffset(count)
           << QVariant::fromValue(QDBusVariant(text.toString()))
           << QVariant::fromValue(application);
    bus.send(signal);
}

void SendText(QWidget& box, qsizetype from, qsizetype removed, QStringView removedHead,
              QStringView insertedText, qsizetype inserted) {
    const int at = AccessibleOffset(from);
    if (removed == 0 && inserted == 0) {
        return;
    }
    const QStringView removedText = Head(removedHead, removed);
    const QStringView insertedHead = Head(insertedText, inserted);
    // Qt's bridge counts what changed by the text an event carries: a text cut short goes on
    // the bus apart from it, where there is one, on the bridge's own connection so that it
    // keeps its place among the other events.
    if (removedText.size() < removed || insertedHead.size() < inserted) {
        if (const QDBusConnection bus(QStringLiteral("a11y")); bus.isConnected()) {
            if (removed > 0) {
                SendOverBus(bus, box, "delete", at, removed, removedText);
            }
            if (inserted > 0) {
                SendOverBus(bus, box, "insert", at, inserted, insertedHead);
            }
            return;
        }
    }
    if (removed == 0) {
        QAccessibleTextInsertEvent event(&box, at, insertedHead.toString());
        QAccessible::updateAccessibility(&event);
    } else if (inserted == 0) {
        QAccessibleTextRemoveEvent event(&box, at, removedText.toString());
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(&box, at, removedText.toString(), insertedHead.toString());
        QAccessible::updateAccessibility(&event);
    }
}

void SendSelection(QWidget& box, qsizetype start, qsizetype end, qsizetype caret) {
    QAccessibleTextSelectionEvent event(&box, AccessibleOffset(start), AccessibleOffset(end));
    event.setCursorPosition(AccessibleOffset(caret));
    QAccessible::updateAccessibility(&event);
}

} // namespace

void TextChanged(QWidget& box, qsizetype from, qsizetype removed, QStringView removedHead,
                 QStringView insertedHead, qsizetype inserted) {
    if (!QAccessible::isActive()) {
        return;
    }
    SendText(box, from, removed, removedHead, insertedHead, inserted);
}

void CaretMoved(QWidget& box, qsizetype caret) {
    if (!QAccessible::isActive()) {
        return;
    }
    SendCaret(box, caret);
}

void SelectionChanged(QWidget& box, qsizetype start, qsizetype end, qsizetype caret) {
    if (!QAccessible::isActive()) {
        return;
    }
    SendSelection(box, start, end, caret);
}

} // namespace MemoAccessibilityEvents
