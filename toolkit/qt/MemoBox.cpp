// The box itself: what the program asks of it, painting, and Qt's events, each handed to the
// piece of the box that handles it.

#include "MemoBox.h"

#include "../Application.h"
#include "../editor/CommandRunner.h"
#include "MemoKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace {

// Whether typed text is something to insert: anything but control characters, which keys such as
// Escape or Ctrl+letters carry.
bool IsInsertable(QStringView typed) {
    // Empty text, as a lone modifier key gives, is refused, and one control character refuses the
    // whole string. Tab and Return are control characters too, so they are not inserted by this
    // path.
    return !typed.isEmpty() && std::none_of(typed.begin(), typed.end(), [](QChar c) {
        return c.category() == QChar::Other_Control;
    });
}

} // namespace

// Members are built in the order the header declares them, so composition_ is given lines_ and
// editor_ before they exist. A piece's constructor may keep such a reference but must not call
// through it.
MemoBox::MemoBox(QWidget* parent)
    : QFrame(parent), composition_(*this, buffer_, lines_, editor_),
      lines_(*this, buffer_, composition_), editor_(*this, buffer_, lines_, composition_),
      drops_(*this, editor_, lines_, composition_),
      mouse_(*this, editor_, lines_, composition_, drops_) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    // paintEvent draws no background of its own: the fill from this palette role is what clears
    // the old text before each repaint.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setAcceptDrops(true);
}

QRect MemoBox::CharacterRect(qsizetype position) const {
    const qsizetype at = std::clamp<qsizetype>(position, 0, TextSize());
    // The lines are indexed by the shown text, which has any composition in it, so a text position
    // is converted first. The position after the last character is allowed, for a caret at the
    // end.
    return lines_.CharacterRect(composition_.ShownPosition(at));
}

qsizetype MemoBox::PositionAt(QPoint point) const {
    bool atLineEnd = false;
    return composition_.TextPosition(lines_.ShownPositionAt(point, atLineEnd));
}

TextSegments::TSegment MemoBox::ScreenLineAt(qsizetype position) {
    const qsizetype at = std::clamp<qsizetype>(position, 0, TextSize());
    // While composing, the lines are those of the text with the composition in it.
    lines_.WrapAround(composition_.ShownPosition(at), 0, 1);
    // Looked up after the wrapping above, since the line's number and its neighbours are read from
    // the wrapped lines.
    const qsizetype line = lines_.LineOf(composition_.ShownPosition(at));
    const qsizetype start = lines_.LineStart(line);
    // For "ab\ncd" in a wide box the lines start at 0 and 3: position 1 gives 0 to 3, break
    // included, and position 4 gives 3 to 5, the last line ending with the text.
    const qsizetype end =
        line + 1 < lines_.LineCount() ? lines_.LineStart(line + 1) : lines_.ShownSize();
    return {composition_.TextOffset(start), composition_.TextOffset(end)};
}

void MemoBox::SetTopLine(qsizetype line) {
    editor_.SetTopLine(line);
}

// Catches what derives from std::exception; anything else still passes through. The template is
// defined in this source, so its callers must be here too.
template <class Action> void MemoBox::Guarded(Action&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        // The action may have stopped before asking for a repaint of what it had already changed.
        update();
        Application->ShowException(error);
    }
}

void MemoBox::ShowContextMenu(QPoint globalPosition) {
    // Done before the selection and the undo state are read, so that the entries are enabled for
    // the text as the commit leaves it.
    composition_.Commit();
    const bool selection = editor_.HasSelection();
    QMenu menu(this);
    // Each entry with its access key and, after a tab, its shortcut, as a standard box shows it.
    const auto add = [&](const QString& caption, QKeySequence::StandardKey key, bool enabled,
                         auto action) {
        // A platform may have no key for a standard command; the entry then goes without the tab
        // and shortcut.
        const QKeySequence shortcut(key);
        const QString text = shortcut.isEmpty()
                                 ? caption
                                 : caption + u'\t' + shortcut.toString(QKeySequence::NativeText);
        // The action is captured by value because it runs inside exec, after add has returned. It
        // needs a guard of its own, as a throw would otherwise pass through the menu's event loop
        // before reaching the one in event().
        menu.addAction(text, this, [this, action] { Guarded(action); })->setEnabled(enabled);
    };
    add(QStringLiteral("撤消(&U)"), QKeySequence::Undo, CanUndo(), [this] { editor_.Undo(); });
    add(QStringLiteral("重做(&R)"), QKeySequence::Redo, CanRedo(), [this] { editor_.Redo(); });
    menu.addSeparator();
    add(QStringLiteral("剪切(&T)"), QKeySequence::Cut, selection, [this] { editor_.Cut(); });
    add(QStringLiteral("复制(&C)"), QKeySequence::Copy, selection, [this] { editor_.Copy(); });
    add(QStringLiteral("粘贴(&P)"), QKeySequence::Paste,
        !QApplication::clipboard()->text().isEmpty(),
        [this] { editor_.Paste(QClipboard::Clipboard); });
    add(QStringLiteral("删除(&D)"), QKeySequence::Delete, selection,
        [this] { editor_.DeleteSelectionOr(0, 0, TEditKind::Other); });
    menu.addSeparator();
    add(QStringLiteral("全选(&A)"), QKeySequence::SelectAll, TextSize() > 0,
        [this] { editor_.SelectAll(); });
    menu.exec(globalPosition);
}

// --- Events -------------------------------------------------------------------------------------

bool MemoBox::event(QEvent* event) {
    // Every handler of the box runs guarded: a failure shows the error box and never leaves
    // through Qt's event loop, which would end the program.
    bool handled = false;
    // QFrame::event calls the handlers below. When one throws, handled stays false and Qt is told
    // the event was not handled.
    Guarded([&] { handled = QFrame::event(event); });
    return handled;
}

void MemoBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = lines_.TextArea();
    // Moves the top of the clip to TextTop: with the area's top at 4 and TextTop at 6, nothing is
    // drawn above 6.
    painter.setClipRect(area.adjusted(0, lines_.TextTop() - area.top(), 0, 0));
    // Selection offsets count in the text, line offsets in the shown text. While composing the two
    // differ, so PaintLine could not compare them.
    const bool showSelection = hasFocus() && editor_.HasSelection() && !Composing();
    lines_.WrapView();
    const qsizetype top = lines_.TopLine();
    const qsizetype lastLine = std::min(lines_.LineCount(), top + lines_.VisibleLines() + 1);
    const qsizetype caretLine = editor_.CaretLine();
    for (qsizetype line = top; line < lastLine; ++line) {
        PaintLine(painter, line, showSelection, caretLine);
    }
    if (drops_.DropPosition() >= 0) {
        // Where dragged text would land, as a caret.
        const QRect at = CharacterRect(drops_.DropPosition());
        // A position past the right edge, as after spaces at a wrap, is drawn on the last column
        // inside the area.
        painter.fillRect(QRect(std::min(at.left(), area.right()), at.top(), 1, at.height()),
                         palette().color(QPalette::Text));
    }
}

void MemoBox::PaintLine(QPainter& painter, qsizetype line, bool showSelection,
                        qsizetype caretLine) {
    const QRect area = lines_.TextArea();
    const QPalette& colours = palette();
    const int top = lines_.RowTop(line);
    QTextLayout layout;
    lines_.LayOut(line, layout);
    QList<QTextLayout::FormatRange> selections;
    const qsizetype start = lines_.LineStart(line);
    const qsizetype end = lines_.LineEnd(line);
    // The end + 1 lets in a selection that starts on the line break. For a line from 10 to 15,
    // selecting 12 to 20 highlights from 2 for 3 characters, while 15 to 16 gives an empty range
    // and leaves the break to the cell below.
    if (showSelection && SelectionStart() < end + 1 && SelectionEnd() > start) {
        QTextCharFormat selected;
        selected.setBackground(colours.brush(QPalette::Highlight));
        selected.setForeground(colours.brush(QPalette::HighlightedText));
        const qsizetype from = std::max(SelectionStart(), start) - start;
        const qsizetype to = std::min(SelectionEnd(), end) - start;
        selections.append({static_cast<int>(from), static_cast<int>(to - from), selected});
    }
    layout.draw(&painter, QPointF(area.left(), top), selections);
    // A selected line break shows as a selected cell a space wide after the line's text.
    const bool breakSelected = showSelection && end < lines_.ShownSize() &&
                               IsLineBreak(lines_.ShownAt(end).unicode()) &&
                               SelectionStart() <= end && SelectionEnd() > end;
    // With the break at 15, a selection of 12 to 20 gets the cell and one of 12 to 15 does not. A
    // soft wrap and the last line have no break to show.
    if (breakSelected) {
        const int x = area.left() +
                      static_cast<int>(layout.lineAt(0).cursorToX(static_cast<int>(end - start)));
        painter.fillRect(QRect(x, top, fontMetrics().horizontalAdvance(u' '), lines_.LineHeight()),
                         colours.brush(QPalette::Highlight));
    }
    // During composition the input method decides whether the caret shows; otherwise it needs the
    // focus and the visible phase of the blink.
    const bool caretVisible =
        Composing() ? composition_.CursorShown() : hasFocus() && editor_.CaretShown();
    if (line == caretLine && caretVisible) {
        painter.fillRect(editor_.CaretRect(), colours.color(QPalette::Text));
    }
}

void MemoBox::keyPressEvent(QKeyEvent* event) {
    if (!PressKey(*event)) {
        QFrame::keyPressEvent(event);
    }
}

bool MemoBox::PressKey(QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Commands are looked up first, so a key that is bound to one is not also inserted as text.
    if (const std::optional<TEditCommand> command = MemoKeys::CommandFor(event)) {
        TCommandRunner(editor_, lines_).Run(*command);
    } else if (event.key() == Qt::Key_F10) {
        // Compares the whole set of modifiers: plain F10 and Ctrl+Shift+F10 both go back to the
        // widget's own handling.
        if (modifiers != Qt::ShiftModifier) {
            return false;
        }
        ShowContextMenu(mapToGlobal(editor_.CaretRect().bottomLeft()));
    } else if (!modifiers.testFlag(Qt::ControlModifier) && IsInsertable(event.text())) {
        editor_.InsertTyped(event.text());
    } else {
        return false;
    }
    // Comes after the command, so that a selection extended with Shift is published as it now
    // stands.
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        editor_.PublishPrimarySelection();
    }
    event.accept();
    return true;
}

void MemoBox::inputMethodEvent(QInputMethodEvent* event) {
    composition_.Receive(*event);
}

QVariant MemoBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    const std::optional<QVariant> answer = composition_.Answer(query);
    return answer ? *answer : QFrame::inputMethodQuery(query);
}

void MemoBox::mousePressEvent(QMouseEvent* event) {
    mouse_.Press(*event);
}

void MemoBox::mouseMoveEvent(QMouseEvent* event) {
    mouse_.Move(*event);
}

void MemoBox::mouseReleaseEvent(QMouseEvent* event) {
    mouse_.Release(*event);
}

void MemoBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // Its press like any other: the mouse rules count the clicks themselves.
    mouse_.Press(*event);
}

void MemoBox::wheelEvent(QWheelEvent* event) {
    mouse_.Wheel(*event);
}

void MemoBox::contextMenuEvent(QContextMenuEvent* event) {
    // A menu asked for by keyboard opens under the caret, wherever the pointer is.
    const QPoint at = event->reason() == QContextMenuEvent::Mouse
                          ? event->globalPos()
                          : mapToGlobal(editor_.CaretRect().bottomLeft());
    ShowContextMenu(at);
}

void MemoBox::dragEnterEvent(QDragEnterEvent* event) {
    drops_.Enter(*event);
}

void MemoBox::dragMoveEvent(QDragMoveEvent* event) {
    drops_.Move(*event);
}

void MemoBox::dragLeaveEvent(QDragLeaveEvent* event) {
    drops_.Leave(*event);
}

void MemoBox::dropEvent(QDropEvent* event) {
    drops_.Drop(*event);
}

void MemoBox::focusInEvent(QFocusEvent* event) {
    editor_.RestartBlinking();
    QFrame::focusInEvent(event);
    composition_.UpdateInputMethod();
    update();
}

void MemoBox::focusOutEvent(QFocusEvent* event) {
    editor_.StopBlinking();
    composition_.End();
    QFrame::focusOutEvent(event);
    update();
}

void MemoBox::timerEvent(QTimerEvent* event) {
    // Each timer is a piece's: the caret's blinking, the idle wrap, or the mouse's.
    const int id = event->timerId();
    // The first piece to recognise the id ends the search; a timer that none of them owns goes to
    // the base class.
    if (!editor_.TimerFired(id) && !lines_.TimerFired(id) && !mouse_.TimerFired(id)) {
        QFrame::timerEvent(event);
    }
}

void MemoBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // Lines wrap at the box's edge, so a new size can move every soft wrap.
    lines_.Relayout();
}

void MemoBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // Wrapping and row height depend on the font, so the lines are told before the base class
        // handles the change.
        lines_.FontChanged();
    }
    QFrame::changeEvent(event);
}
