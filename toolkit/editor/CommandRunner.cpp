#include "CommandRunner.h"

#include "TextRules.h"

#include <algorithm>

void TCommandRunner::Run(const TEditCommand& command) {
    const bool extend = command.Extend;
    switch (command.Kind) {
    case TCommandKind::GraphemeLeft:
    case TCommandKind::GraphemeRight:
        MoveByGrapheme(command.Kind == TCommandKind::GraphemeRight, extend);
        break;
    case TCommandKind::WordLeft:
    case TCommandKind::WordRight:
        MoveByWord(command.Kind == TCommandKind::WordRight, extend);
        break;
    case TCommandKind::LineUp:
    case TCommandKind::LineDown:
        MoveVertically(command.Kind == TCommandKind::LineDown ? 1 : -1, extend);
        break;
    case TCommandKind::PageUp:
    case TCommandKind::PageDown:
        MoveByPage(command.Kind == TCommandKind::PageDown ? 1 : -1, extend);
        break;
    case TCommandKind::LineStart:
        host_.MoveCaretTo(host_.TextPositionOf(layout_.ScreenLineStart(host_.CaretScreenLine())),
                          extend, false);
        break;
    case TCommandKind::LineEnd:
        MoveToLineEnd(extend);
        break;
    case TCommandKind::DocumentStart:
        host_.MoveCaretTo(0, extend, false);
        break;
    case TCommandKind::DocumentEnd:
        host_.MoveCaretTo(host_.View().size(), extend, false);
        break;
    case TCommandKind::DeleteBackward:
        DeleteTo(TextRules::BackspaceStart, TEditKind::Backspace);
        break;
    case TCommandKind::DeleteForward:
        DeleteTo(TextRules::NextGrapheme, TEditKind::Delete);
        break;
    case TCommandKind::DeleteWordBackward:
        // Each word deleted is a step of its own to undo, as in a standard box; at a line's
        // start the line break alone.
        DeleteTo(TextRules::PreviousWordStart, TEditKind::Other);
        break;
    case TCommandKind::DeleteWordForward:
        DeleteTo(TextRules::NextWordStart, TEditKind::Other);
        break;
    case TCommandKind::InsertLineBreak:
        // A line break is a step of its own, and ends the run of typing before it.
        host_.ReplaceSelection(u"\n", TEditKind::Other);
        break;
    case TCommandKind::Undo:
        host_.Undo();
        break;
    case TCommandKind::Redo:
        host_.Redo();
        break;
    case TCommandKind::Copy:
        host_.Copy();
        break;
    case TCommandKind::Cut:
        host_.Cut();
        break;
    case TCommandKind::Paste:
        host_.PasteClipboard();
        break;
    case TCommandKind::SelectAll:
        host_.SelectAll();
        break;
    }
}

void TCommandRunner::MoveByGrapheme(bool right, bool extend) {
    const std::size_t caret = host_.Caret();
    const TextRules::TSegment selection = host_.Selection();
    // In a right-to-left paragraph Left goes on through the text and Right back; without Shift,
    // a selection ends at its edge that way.
    const bool forward = right != layout_.ParagraphRightToLeft(caret);
    const bool collapse = selection.Start < selection.End && !extend;
    if (forward) {
        host_.MoveCaretTo(collapse ? selection.End : TextRules::NextGrapheme(host_.View(), caret),
                          extend, false);
    } else {
        host_.MoveCaretTo(collapse ? selection.Start
                                   : TextRules::PreviousGrapheme(host_.View(), caret),
                          extend, false);
    }
}

void TCommandRunner::MoveByWord(bool right, bool extend) {
    const std::size_t caret = host_.Caret();
    // Ctrl+Left and Ctrl+Right go the other way through a right-to-left paragraph.
    const bool forward = right != layout_.ParagraphRightToLeft(caret);
    host_.MoveCaretTo(forward ? TextRules::NextWordStart(host_.View(), caret)
                              : TextRules::PreviousWordStart(host_.View(), caret),
                      extend, false);
}

void TCommandRunner::DeleteTo(std::size_t (*find)(const TTextView&, std::size_t), TEditKind kind) {
    const std::size_t caret = host_.Caret();
    const std::size_t boundary = find(host_.View(), caret);
    host_.DeleteSelectionOrRange({std::min(caret, boundary), std::max(caret, boundary)}, kind);
}

double TCommandRunner::AimFrom(std::size_t line, std::size_t shown) {
    if (host_.GoalX() < 0) {
        host_.KeepGoalX(layout_.XOnLine(line, shown));
    }
    return host_.GoalX();
}

void TCommandRunner::MoveVertically(int lines, bool extend) {
    layout_.WrapNear(host_.ShownCaret(), lines < 0 ? 2 : 1, lines > 0 ? 2 : 1);
    const std::size_t line = host_.CaretScreenLine();
    // Up and Down aim at the column the first of a run of them started from.
    const double goal = AimFrom(line, host_.Caret());
    const std::size_t last = layout_.ScreenLineCount() - 1;
    const std::size_t target = lines < 0 ? (line > 0 ? line - 1 : 0) : std::min(line + 1, last);
    // On the first or last line Up or Down has nowhere to go, and the caret stays; with Shift
    // the selection reaches on to the text's start or end, from where Up and Down aim next.
    if (target == line && extend) {
        host_.MoveCaretTo(lines < 0 ? 0 : layout_.ShownView().size(), true, false);
        return;
    }
    if (target != line) {
        const TLineLayout::TPlace place = layout_.PlaceAtX(target, goal);
        host_.MoveCaretTo(host_.TextPositionOf(place.Position), extend, place.AtLineEnd);
    } else {
        host_.ScrollToCaret(); // with nowhere to go, still to where the caret is
    }
    host_.KeepGoalX(goal);
}

void TCommandRunner::MoveByPage(int direction, bool extend) {
    // The view scrolls a page of whole lines, and the caret goes as many lines as keep it at
    // least as far down (Page Down) or up (Page Up) the view as it was.
    // A caret out of view comes into view first, as in a standard box: the page goes from there.
    host_.ScrollToCaret();
    const std::size_t page = layout_.LinesInView();
    layout_.WrapNear(host_.ShownCaret(), 2 * page + 1, 2 * page + 1);
    const std::size_t line = host_.CaretScreenLine();
    const std::size_t oldTop = layout_.ViewTop();
    // A run of Page keys keeps to the row the caret had when it began.
    const int from = host_.PageRow().value_or(layout_.RowTopWithTop(line, oldTop));
    host_.ScrollTopTo(direction > 0 ? oldTop + page : oldTop - std::min(oldTop, page));
    const std::size_t newTop = layout_.ViewTop();
    std::size_t to = line;
    if (newTop == oldTop) {
        // The view is at its end already: the caret goes to the first or last line.
        to = direction > 0 ? layout_.ScreenLineCount() - 1 : 0;
    } else if (direction > 0) {
        while (to + 1 < layout_.ScreenLineCount() && layout_.RowTopWithTop(to, newTop) < from) {
            ++to;
        }
    } else {
        while (to > 0 && layout_.RowTopWithTop(to, newTop) > from) {
            --to;
        }
    }
    if (to == line) {
        host_.KeepPageRow(from);
        return;
    }
    const double goal = AimFrom(line, host_.ShownCaret());
    const TLineLayout::TPlace place = layout_.PlaceAtX(to, goal);
    host_.MoveCaretTo(host_.TextPositionOf(place.Position), extend, place.AtLineEnd);
    host_.KeepGoalX(goal);
    host_.KeepPageRow(from);
}

void TCommandRunner::MoveToLineEnd(bool extend) {
    const std::size_t line = host_.CaretScreenLine();
    const std::size_t end = layout_.ScreenLineEnd(line);
    // At a soft wrap the caret stops before the space the line ends with, so that it stays on
    // the line, as it is drawn and as a screen reader reads it.
    // Where a word is cut, the line's end is the next line's start, and the caret goes there.
    const bool beforeSpace = layout_.EndsInSoftWrap(line) && end > layout_.ScreenLineStart(line) &&
                             TextRules::IsSpaceAt(layout_.ShownView(), end - 1);
    host_.MoveCaretTo(host_.TextPositionOf(beforeSpace ? end - 1 : end), extend, false);
}
