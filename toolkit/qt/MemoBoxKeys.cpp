// The box's keyboard: moves of the caret by keys, the standard keys of an edit box, typing.

#include "MemoBox.h"
#include "MemoBoxParts.h"
#include "TextBoundaries.h"

#include <QKeyEvent>
#include <functional>

using namespace MemoBoxParts;

void MemoBox::MoveByPage(int direction, bool extend) {
    // The view scrolls a page of whole lines, and the caret goes as many lines as keep it at
    // least as far down (Page Down) or up (Page Up) the view as it was.
    const qsizetype page = VisibleLines();
    WrapOnThrough(CaretLine() + 2 * page + 1);
    const qsizetype line = CaretLine();
    // A row's top in the view: the margin above the text shows only while the view is at the top.
    const auto rowTop = [&](qsizetype row, qsizetype top) {
        return (row - top) * LineHeight() + (top == 0 ? kMargin : 0);
    };
    const qsizetype oldTop = topLine_;
    const qsizetype from = rowTop(line, oldTop);
    SetTopLine(oldTop + direction * page);
    qsizetype to = line;
    if (topLine_ == oldTop) {
        // The view is at its end already: the caret goes to the first or last line.
        to = direction > 0 ? LineCount() - 1 : 0;
    } else if (direction > 0) {
        while (to + 1 < LineCount() && rowTop(to, topLine_) < from) {
            ++to;
        }
    } else {
        while (to > 0 && rowTop(to, topLine_) > from) {
            --to;
        }
    }
    if (to == line) {
        return;
    }
    if (goalX_ < 0) {
        goalX_ = XOf(line, ShownCaret());
    }
    const int goal = goalX_;
    bool atLineEnd = false;
    MoveCaret(TextPosition(PositionAtX(to, goal, atLineEnd)), extend, atLineEnd);
    goalX_ = goal;
}

void MemoBox::MoveToLineEnd(qsizetype line, bool extend) {
    const qsizetype end = LineEnd(line);
    const bool softWrap = line + 1 < LineCount() && end == LineStart(line + 1);
    // At a soft wrap the caret stops before the space the line ends with, so that it stays on
    // the line, as it is drawn and as a screen reader reads it.
    // Where a word is cut, the line's end is the next line's start, and the caret goes there.
    MoveCaret(TextPosition(softWrap && end > LineStart(line) && ShownAt(end - 1).isSpace() ? end - 1
                                                                                           : end),
              extend);
}

void MemoBox::MoveVertically(qsizetype lines, bool extend) {
    WrapOnThrough(CaretLine() + std::max<qsizetype>(lines, 0) + 1);
    const qsizetype line = CaretLine();
    if (goalX_ < 0) {
        goalX_ = XOf(line, CaretPosition());
    }
    const qsizetype target = std::clamp<qsizetype>(line + lines, 0, LineCount() - 1);
    const int goal = goalX_;
    // On the first or last line Up or Down has nowhere to go, and the caret stays; with Shift
    // the selection reaches on to the text's start or end.
    if (target == line && extend) {
        MoveCaret(lines < 0 ? 0 : ShownSize(), true);
    } else if (target != line) {
        bool atLineEnd = false;
        const qsizetype position = TextPosition(PositionAtX(target, goal, atLineEnd));
        MoveCaret(position, extend, atLineEnd);
    }
    goalX_ = goal;
}

bool MemoBox::HandleStandardKey(QKeyEvent* event) {
    const qsizetype caret = CaretPosition();
    const QStringView text = TextNear(caret);
    struct Motion {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
        std::function<qsizetype()> to;
    };
    const qsizetype line = CaretLine();
    const Motion motions[] = {
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord,
         [&] { return TextBoundaries::NextWordStart(text, caret); }},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord,
         [&] { return TextBoundaries::PreviousWordStart(text, caret); }},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument,
         [] { return qsizetype{0}; }},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument,
         [&] { return TextSize(); }},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine,
         [&] { return TextPosition(LineStart(line)); }},
    };
    for (std::size_t i = 0; i < std::size(motions); ++i) {
        const Motion& motion = motions[i];
        if (event->matches(motion.move) || event->matches(motion.select)) {
            // Ctrl+Left and Ctrl+Right go the other way through a right-to-left paragraph.
            const std::size_t way = i < 2 && RightToLeftAt(caret) ? 1 - i : i;
            MoveCaret(motions[way].to(), event->matches(motion.select));
            return true;
        }
    }
    if (event->matches(QKeySequence::MoveToEndOfLine) ||
        event->matches(QKeySequence::SelectEndOfLine)) {
        MoveToLineEnd(line, event->matches(QKeySequence::SelectEndOfLine));
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        // Each word deleted is a step of its own to undo, as in a standard box; at a line's
        // start the line break alone.
        DeleteSelectionOr(TextBoundaries::PreviousWordStart(text, caret), caret, TEditKind::Other);
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        DeleteSelectionOr(caret, TextBoundaries::NextWordStart(text, caret), TEditKind::Other);
    } else if (event->matches(QKeySequence::Copy)) {
        Copy();
    } else if (event->matches(QKeySequence::Cut)) {
        Cut();
    } else if (event->matches(QKeySequence::Paste)) {
        Paste(QClipboard::Clipboard);
    } else if (event->matches(QKeySequence::Undo)) {
        Undo();
    } else if (event->matches(QKeySequence::Redo) ||
               (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier)) {
        Redo();
    } else if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
    } else {
        return false;
    }
    return true;
}

void MemoBox::keyPressEvent(QKeyEvent* event) {
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    const qsizetype caret = CaretPosition();
    const QStringView text = TextNear(caret);
    if (HandleStandardKey(event)) {
        if (shift) {
            PublishPrimarySelection();
        }
        event->accept();
        return;
    }
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        // Ctrl with a key that is no standard key of a box does nothing here (Ctrl+Shift+
        // Backspace, Ctrl+Up, Ctrl+Page Down, Ctrl+Return): as in a standard box.
        QFrame::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A line break is a step of its own, and ends the run of typing before it.
        Replace(SelectionStart(), SelectionEnd(), u"\n", TEditKind::Other);
        break;
    case Qt::Key_Backspace:
        DeleteSelectionOr(TextBoundaries::BackspaceStart(text, caret), caret, TEditKind::Backspace);
        break;
    case Qt::Key_Delete:
        DeleteSelectionOr(caret, TextBoundaries::NextGrapheme(text, caret), TEditKind::Delete);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // In a right-to-left paragraph Left goes on through the text and Right back.
        if ((event->key() == Qt::Key_Right) != RightToLeftAt(caret)) {
            MoveCaret(buffer_.HasSelection() && !shift ? SelectionEnd()
                                                       : TextBoundaries::NextGrapheme(text, caret),
                      shift);
        } else {
            MoveCaret(buffer_.HasSelection() && !shift
                          ? SelectionStart()
                          : TextBoundaries::PreviousGrapheme(text, caret),
                      shift);
        }
        break;
    case Qt::Key_Up:
        MoveVertically(-1, shift);
        break;
    case Qt::Key_Down:
        MoveVertically(1, shift);
        break;
    case Qt::Key_PageUp:
        MoveByPage(-1, shift);
        break;
    case Qt::Key_PageDown:
        MoveByPage(1, shift);
        break;
    case Qt::Key_F10:
        if (event->modifiers() != Qt::ShiftModifier) {
            QFrame::keyPressEvent(event);
            return;
        }
        ShowContextMenu(mapToGlobal(CaretRect().bottomLeft()));
        break;
    default:
        if (IsInsertable(event->text()) && !event->modifiers().testFlag(Qt::ControlModifier)) {
            InsertTyped(event->text());
        } else {
            QFrame::keyPressEvent(event);
            return;
        }
        break;
    }
    if (shift) {
        PublishPrimarySelection();
    }
    event->accept();
}
