// The box's keyboard: moves of the caret by keys, the standard keys of an edit box, typing.

#include "MemoKeys.h"

#include "../editor/TextRules.h"
#include "MemoBox.h"
#include "MemoComposition.h"
#include "MemoEditor.h"
#include "MemoLines.h"

#include <QKeyEvent>
#include <algorithm>
#include <functional>

namespace {

// Whether typed text is something to insert: anything but control characters, which keys such as
// Escape or Ctrl+letters carry.
bool IsInsertable(QStringView typed) {
    return !typed.isEmpty() && std::none_of(typed.begin(), typed.end(), [](QChar c) {
        return c.category() == QChar::Other_Control;
    });
}

} // namespace

MemoKeys::MemoKeys(MemoBox& box, MemoEditor& editor, MemoLines& lines,
                   const MemoComposition& composition)
    : box_(box), editor_(editor), lines_(lines), composition_(composition) {}

void MemoKeys::MoveByPage(int direction, bool extend) {
    // The view scrolls a page of whole lines, and the caret goes as many lines as keep it at
    // least as far down (Page Down) or up (Page Up) the view as it was.
    // A caret out of view comes into view first, as in a standard box: the page goes from there.
    const qsizetype viewed = lines_.TopLine();
    editor_.ScrollToCaret();
    if (lines_.TopLine() != viewed) {
        box_.update();
    }
    const qsizetype page = lines_.VisibleLines();
    lines_.WrapAround(composition_.ShownCaret(), 2 * page + 1, 2 * page + 1);
    const qsizetype line = editor_.CaretLine();
    const qsizetype oldTop = lines_.TopLine();
    // A run of Page keys keeps to the row the caret had when it began.
    const int from = editor_.PageRow().value_or(lines_.RowTop(line, oldTop));
    box_.SetTopLine(oldTop + direction * page);
    const qsizetype newTop = lines_.TopLine();
    qsizetype to = line;
    if (newTop == oldTop) {
        // The view is at its end already: the caret goes to the first or last line.
        to = direction > 0 ? lines_.LineCount() - 1 : 0;
    } else if (direction > 0) {
        while (to + 1 < lines_.LineCount() && lines_.RowTop(to, newTop) < from) {
            ++to;
        }
    } else {
        while (to > 0 && lines_.RowTop(to, newTop) > from) {
            --to;
        }
    }
    if (to == line) {
        editor_.KeepPageRow(from);
        return;
    }
    if (editor_.GoalX() < 0) {
        editor_.KeepGoalX(lines_.XOf(line, composition_.ShownCaret()));
    }
    const qreal goal = editor_.GoalX();
    bool atLineEnd = false;
    editor_.MoveCaret(composition_.TextPosition(lines_.PositionAtX(to, goal, atLineEnd)), extend,
                      atLineEnd);
    editor_.KeepGoalX(goal);
    editor_.KeepPageRow(from);
}

void MemoKeys::MoveToLineEnd(qsizetype line, bool extend) {
    const qsizetype end = lines_.LineEnd(line);
    const bool softWrap = lines_.SoftWrapped(line);
    // At a soft wrap the caret stops before the space the line ends with, so that it stays on
    // the line, as it is drawn and as a screen reader reads it.
    // Where a word is cut, the line's end is the next line's start, and the caret goes there.
    const bool beforeSpace =
        softWrap && end > lines_.LineStart(line) && lines_.ShownAt(end - 1).isSpace();
    editor_.MoveCaret(composition_.TextPosition(beforeSpace ? end - 1 : end), extend);
}

void MemoKeys::MoveVertically(qsizetype lines, bool extend) {
    lines_.WrapAround(composition_.ShownCaret(), std::max<qsizetype>(-lines, 0) + 1,
                      std::max<qsizetype>(lines, 0) + 1);
    const qsizetype line = editor_.CaretLine();
    if (editor_.GoalX() < 0) {
        editor_.KeepGoalX(lines_.XOf(line, editor_.CaretPosition()));
    }
    const qsizetype target = std::clamp<qsizetype>(line + lines, 0, lines_.LineCount() - 1);
    const qreal goal = editor_.GoalX();
    // On the first or last line Up or Down has nowhere to go, and the caret stays; with Shift
    // the selection reaches on to the text's start or end, from where Up and Down aim next.
    if (target == line && extend) {
        editor_.MoveCaret(lines < 0 ? 0 : lines_.ShownSize(), true);
        return;
    }
    if (target != line) {
        bool atLineEnd = false;
        const qsizetype position =
            composition_.TextPosition(lines_.PositionAtX(target, goal, atLineEnd));
        editor_.MoveCaret(position, extend, atLineEnd);
    } else {
        editor_.ScrollToCaret(); // with nowhere to go, still to where the caret is
    }
    editor_.KeepGoalX(goal);
}

bool MemoKeys::HandleStandardKey(const QKeyEvent& event) {
    const qsizetype caret = editor_.CaretPosition();
    // A boundary the text rules find from the caret.
    const auto boundary = [&](std::size_t (*find)(const TTextView&, std::size_t)) {
        return static_cast<qsizetype>(find(editor_.View(), static_cast<std::size_t>(caret)));
    };
    struct Motion {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
        std::function<qsizetype()> to;
    };
    const qsizetype line = editor_.CaretLine();
    const Motion motions[] = {
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord,
         [&] { return boundary(TextRules::NextWordStart); }},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord,
         [&] { return boundary(TextRules::PreviousWordStart); }},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument,
         [] { return qsizetype{0}; }},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument,
         [&] { return editor_.TextSize(); }},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine,
         [&] { return composition_.TextPosition(lines_.LineStart(line)); }},
    };
    for (std::size_t i = 0; i < std::size(motions); ++i) {
        const Motion& motion = motions[i];
        if (event.matches(motion.move) || event.matches(motion.select)) {
            // Ctrl+Left and Ctrl+Right go the other way through a right-to-left paragraph.
            const std::size_t way = i < 2 && lines_.RightToLeftAt(caret) ? 1 - i : i;
            editor_.MoveCaret(motions[way].to(), event.matches(motion.select));
            return true;
        }
    }
    if (event.matches(QKeySequence::MoveToEndOfLine) ||
        event.matches(QKeySequence::SelectEndOfLine)) {
        MoveToLineEnd(line, event.matches(QKeySequence::SelectEndOfLine));
    } else if (event.matches(QKeySequence::DeleteStartOfWord)) {
        // Each word deleted is a step of its own to undo, as in a standard box; at a line's
        // start the line break alone.
        editor_.DeleteSelectionOr(boundary(TextRules::PreviousWordStart), caret, TEditKind::Other);
    } else if (event.matches(QKeySequence::DeleteEndOfWord)) {
        editor_.DeleteSelectionOr(caret, boundary(TextRules::NextWordStart), TEditKind::Other);
    } else if (event.matches(QKeySequence::Copy)) {
        editor_.Copy();
    } else if (event.matches(QKeySequence::Cut)) {
        editor_.Cut();
    } else if (event.matches(QKeySequence::Paste)) {
        editor_.Paste(QClipboard::Clipboard);
    } else if (event.matches(QKeySequence::Undo)) {
        editor_.Undo();
    } else if (event.matches(QKeySequence::Redo) ||
               (event.key() == Qt::Key_Y && event.modifiers() == Qt::ControlModifier)) {
        editor_.Redo();
    } else if (event.matches(QKeySequence::SelectAll)) {
        editor_.SelectAll();
    } else {
        return false;
    }
    return true;
}

bool MemoKeys::Press(QKeyEvent& event) {
    const bool shift = event.modifiers().testFlag(Qt::ShiftModifier);
    const qsizetype caret = editor_.CaretPosition();
    if (HandleStandardKey(event)) {
        if (shift) {
            editor_.PublishPrimarySelection();
        }
        event.accept();
        return true;
    }
    if (event.modifiers().testFlag(Qt::ControlModifier)) {
        // Ctrl with a key that is no standard key of a box does nothing here (Ctrl+Shift+
        // Backspace, Ctrl+Up, Ctrl+Page Down, Ctrl+Return): as in a standard box.
        return false;
    }
    // A boundary the text rules find from the caret.
    const auto boundary = [&](std::size_t (*find)(const TTextView&, std::size_t)) {
        return static_cast<qsizetype>(find(editor_.View(), static_cast<std::size_t>(caret)));
    };
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A line break is a step of its own, and ends the run of typing before it.
        editor_.Replace(editor_.SelectionStart(), editor_.SelectionEnd(), u"\n", TEditKind::Other);
        break;
    case Qt::Key_Backspace:
        editor_.DeleteSelectionOr(boundary(TextRules::BackspaceStart), caret, TEditKind::Backspace);
        break;
    case Qt::Key_Delete:
        editor_.DeleteSelectionOr(caret, boundary(TextRules::NextGrapheme), TEditKind::Delete);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // In a right-to-left paragraph Left goes on through the text and Right back.
        if ((event.key() == Qt::Key_Right) != lines_.RightToLeftAt(caret)) {
            editor_.MoveCaret(editor_.HasSelection() && !shift ? editor_.SelectionEnd()
                                                               : boundary(TextRules::NextGrapheme),
                              shift);
        } else {
            editor_.MoveCaret(editor_.HasSelection() && !shift
                                  ? editor_.SelectionStart()
                                  : boundary(TextRules::PreviousGrapheme),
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
        if (event.modifiers() != Qt::ShiftModifier) {
            return false;
        }
        box_.ShowContextMenu(box_.mapToGlobal(editor_.CaretRect().bottomLeft()));
        break;
    default:
        if (IsInsertable(event.text()) && !event.modifiers().testFlag(Qt::ControlModifier)) {
            editor_.InsertTyped(event.text());
        } else {
            return false;
        }
        break;
    }
    if (shift) {
        editor_.PublishPrimarySelection();
    }
    event.accept();
    return true;
}
