#include "MemoAccessible.h"

#include "AccessibleMemo.h"
#include "MemoBox.h"

#include <QAccessible>
#include <algorithm>
#include <limits>
#include <utility>

namespace MemoAccessible {

namespace {

int ToInt(qsizetype value) {
    return static_cast<int>(std::min<qsizetype>(value, std::numeric_limits<int>::max()));
}

QAccessibleInterface* Describe(const QString&, QObject* object) {
    auto* box = dynamic_cast<MemoBox*>(object);
    return box != nullptr ? new AccessibleMemo(box) : nullptr;
}

// What the box told listeners of itself while a reported edit or move ran on it.
struct TToldByBox {
    const MemoBox* Box = nullptr;
    bool Text = false;
    bool Caret = false;
    bool Selection = false;
};

TToldByBox* watched = nullptr;

void Note(const MemoBox& box, bool TToldByBox::*what) {
    if (watched != nullptr && watched->Box == &box) {
        watched->*what = true;
    }
}

// Watches box while it lives; restores the watch it replaced.
class TWatch {
public:
    explicit TWatch(const MemoBox& box) : told_{&box}, outer_(std::exchange(watched, &told_)) {}
    ~TWatch() { watched = outer_; }
    TWatch(const TWatch&) = delete;
    TWatch& operator=(const TWatch&) = delete;
    const TToldByBox& Told() const { return told_; }

private:
    TToldByBox told_;
    TToldByBox* outer_;
};

void SendCaret(MemoBox& box) {
    QAccessibleTextCursorEvent event(&box, ToInt(box.CaretPosition()));
    QAccessible::updateAccessibility(&event);
}

void SendText(MemoBox& box, qsizetype from, QStringView removed, QStringView inserted) {
    const int at = ToInt(from);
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
        QAccessibleTextUpdateEvent event(&box, at, removed.toString(), inserted.toString());
        QAccessible::updateAccessibility(&event);
    }
}

void SendSelection(MemoBox& box) {
    QAccessibleTextSelectionEvent event(&box, ToInt(box.SelectionStart()),
                                        ToInt(box.SelectionEnd()));
    event.setCursorPosition(ToInt(box.CaretPosition()));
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
    Note(box, &TToldByBox::Text);
    SendText(box, from, removed, inserted);
}

void CaretMoved(MemoBox& box) {
    if (!QAccessible::isActive()) {
        return;
    }
    Note(box, &TToldByBox::Caret);
    SendCaret(box);
}

void SelectionChanged(MemoBox& box) {
    if (!QAccessible::isActive()) {
        return;
    }
    Note(box, &TToldByBox::Selection);
    SendSelection(box);
}

void ReportedEdit(MemoBox& box, qsizetype from, qsizetype to, const std::function<void()>& edit) {
    if (!QAccessible::isActive()) {
        edit();
        return;
    }
    const QString removed = QStringView(box.Text()).sliced(from, to - from).toString();
    const qsizetype sizeBefore = box.Text().size();
    TWatch watch(box);
    edit();
    if (!watch.Told().Text) {
        const qsizetype insertedSize = box.Text().size() - sizeBefore + removed.size();
        const QStringView inserted = QStringView(box.Text()).sliced(from, insertedSize);
        // An edit the box refused leaves the text as it was.
        if (inserted != removed) {
            SendText(box, from, removed, inserted);
        }
    }
    if (!watch.Told().Caret) {
        SendCaret(box);
    }
}

void ReportedMove(MemoBox& box, const std::function<void()>& move) {
    if (!QAccessible::isActive()) {
        move();
        return;
    }
    const auto selectionBefore = std::pair(box.SelectionStart(), box.SelectionEnd());
    TWatch watch(box);
    move();
    if (!watch.Told().Caret) {
        SendCaret(box);
    }
    if (!watch.Told().Selection &&
        selectionBefore != std::pair(box.SelectionStart(), box.SelectionEnd())) {
        SendSelection(box);
    }
}

} // namespace MemoAccessible
