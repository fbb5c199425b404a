// The box itself: its text as the program reads and writes it, the edits and their history,
// the caret's moves, painting and its other events. Its lines on screen are MemoBoxLayout's, an
// input method's composition MemoBoxInput's, keys, mouse and drops the files named for them.

#include "MemoBox.h"

#include "../Application.h"
#include "FontWidths.h"
#include "MemoAccessible.h"
#include "MemoBoxParts.h"
#include "TextBoundaries.h"
#include "UnicodeLineBreaks.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleHints>
#include <QTextLayout>
#include <algorithm>
#include <functional>

using namespace MemoBoxParts;

MemoBox::MemoBox(QWidget* parent) : QFrame(parent), widths_(CharacterWidths(font())) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setAcceptDrops(true);
    MemoAccessible::Install();
}

QStringView MemoBox::Text() const {
    return QtView(buffer_.Text());
}

QStringView MemoBox::TextNear(qsizetype position) const {
    return QtView(
        buffer_.Prefix(static_cast<std::size_t>(std::max<qsizetype>(position, 0) + kNear)));
}

void MemoBox::SetText(std::u16string text) {
    EndComposition();
    std::u16string old;
    if (QAccessible::isActive()) {
        old = buffer_.Copy(0, buffer_.Size());
    }
    buffer_.SetText(std::move(text));
    caretAtLineEnd_ = false;
    goalX_ = -1;
    topLine_ = 0;
    Relayout();
    MemoAccessible::TextChanged(*this, 0, QtView(old), Text());
    MemoAccessible::CaretMoved(*this);
    TellSelection();
    UpdateInputMethod();
    update();
}

void MemoBox::SetCaretPosition(qsizetype position) {
    MoveCaret(CaretStop(position), false);
}

void MemoBox::SetSelection(qsizetype anchor, qsizetype caret) {
    buffer_.Select(static_cast<std::size_t>(CaretStop(anchor)), buffer_.Caret());
    MoveCaret(CaretStop(caret), true);
}

void MemoBox::ReplaceText(qsizetype from, qsizetype to, const QString& with) {
    const auto [start, end] = WholeCharacters(from, to);
    const QString inserted = FromOutside(with);
    // The user's caret and anchor stay where they were, moved along by the edit.
    const auto shifted = [&, start = start, end = end](qsizetype position) {
        if (position >= end && (position > start || start == end)) {
            return position - (end - start) + inserted.size();
        }
        return std::min(position, start);
    };
    qsizetype anchor = shifted(static_cast<qsizetype>(buffer_.Anchor()));
    qsizetype caret = shifted(CaretPosition());
    // Up and Down aim where they aimed before, at the caret's column before the edit if not
    // further back: the user's caret moves along with the text, not by itself.
    const int goal = goalX_ >= 0 ? goalX_ : XOf(CaretLine(), ShownCaret());
    const qsizetype top = topLine_; // the view stays where it is, as the caret does
    // Text inserted where typing left off continues its undo step, and typing where the
    // insertion ends continues that, as in a standard box.
    Replace(start, end, inserted, InsertionKind(inserted));
    // An edit beside them may have joined characters into one: they go to its start.
    anchor = CaretStop(anchor);
    caret = CaretStop(caret);
    goalX_ = goal;
    if (anchor != CaretPosition() || caret != CaretPosition()) {
        buffer_.Select(static_cast<std::size_t>(anchor), static_cast<std::size_t>(caret));
        MemoAccessible::CaretMoved(*this);
        TellSelection();
        UpdateInputMethod();
        update();
    }
    SetTopLine(top);
}

qsizetype MemoBox::CaretStop(qsizetype position) const {
    const qsizetype at = std::clamp<qsizetype>(position, 0, TextSize());
    return TextSegments::GraphemeStart(TextNear(at), at);
}

TextSegments::TSegment MemoBox::WholeCharacters(qsizetype from, qsizetype to) const {
    // A range from outside that cuts a surrogate pair takes all of it: half a pair left beside
    // a kept byte would read as another character.
    from = std::clamp<qsizetype>(from, 0, TextSize());
    to = std::clamp<qsizetype>(to, from, TextSize());
    const QStringView text = TextNear(to);
    const bool insertion = from == to;
    if (TextSegments::SplitsPair(text, from)) {
        --from;
    }
    if (insertion) {
        return {from, from}; // before the pair, taking nothing
    }
    if (TextSegments::SplitsPair(text, to)) {
        ++to;
    }
    return {from, to};
}

QRect MemoBox::CharacterRect(qsizetype position) const {
    qsizetype at = std::clamp<qsizetype>(position, 0, TextSize());
    if (Composing() && at >= CaretPosition()) {
        at += preedit_.size(); // the text after the caret shows after the composition
    }
    const QRect area = TextArea();
    const qsizetype line = LineOf(at);
    const int x = XOf(line, at);
    const int width = at < LineEnd(line)
                          ? XOf(line, LineStart(line) + TextBoundaries::NextGrapheme(
                                                            LineText(line), at - LineStart(line))) -
                                x
                          : 0;
    return {area.left() + x, RowTop(line), width, LineHeight()};
}

qsizetype MemoBox::PositionAt(QPoint point) const {
    bool atLineEnd = false;
    return TextPosition(PositionAtX(LineAtY(point.y()), point.x() - TextArea().left(), atLineEnd));
}

qsizetype MemoBox::TextPosition(qsizetype shown) const {
    if (!Composing() || shown <= CaretPosition()) {
        return shown;
    }
    // Within the composition is at the caret; after it, the text's own position, at the start
    // of the text's grapheme (a composition before a run of flags pairs them anew as shown).
    const qsizetype at = std::max(CaretPosition(), shown - preedit_.size());
    return TextSegments::GraphemeStart(TextNear(at), at);
}

TextSegments::TSegment MemoBox::ScreenLineAt(qsizetype position) {
    const qsizetype at = std::clamp<qsizetype>(position, 0, TextSize());
    WrapOnThroughPosition(at + 1);
    // While composing, the lines are those of the text with the composition in it.
    const qsizetype shown = Composing() && at >= CaretPosition() ? at + preedit_.size() : at;
    const qsizetype line = LineOf(shown);
    const qsizetype start = LineStart(line);
    const qsizetype end = line + 1 < LineCount() ? LineStart(line + 1) : ShownSize();
    const auto toText = [&](qsizetype p) {
        if (!Composing() || p <= CaretPosition()) {
            return p;
        }
        return std::max(CaretPosition(), p - preedit_.size());
    };
    return {toText(start), toText(end)};
}

void MemoBox::SetTopLine(qsizetype line) {
    WrapOnThrough(line + VisibleLines());
    const qsizetype top = std::clamp<qsizetype>(line, 0, LastTopLine());
    if (top != topLine_) {
        topLine_ = top;
        UpdateInputMethod(Qt::ImCursorRectangle);
        update();
    }
}

qsizetype MemoBox::LastTopLine() const {
    return std::max<qsizetype>(0, LineCount() - VisibleLines());
}

// --- Editing ------------------------------------------------------------------------------------

void MemoBox::Replace(qsizetype from, qsizetype to, QStringView with, TEditKind kind) {
    EndComposition();
    std::u16string removed;
    if (QAccessible::isActive()) {
        removed = buffer_.Copy(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    }
    const TTextChange change = buffer_.Replace(static_cast<std::size_t>(from),
                                               static_cast<std::size_t>(to), View(with), kind);
    if (change.Removed == 0 && change.Inserted == 0) {
        return;
    }
    try {
        RewrapAfterEdit(buffer_.View(), lines_, change);
    } catch (...) {
        // No half edit: the text goes back to how it was, laid out anew.
        buffer_.RollBack();
        Relayout();
        throw;
    }
    TextChanged(change, QtView(removed));
}

void MemoBox::TellSelection() {
    // A selection that appears, goes or moves is told; none that stays none.
    const TextSegments::TSegment selection{SelectionStart(), SelectionEnd()};
    const bool changed = selection.Start < selection.End
                             ? selection != toldSelection_
                             : toldSelection_.Start < toldSelection_.End;
    toldSelection_ = selection;
    if (changed) {
        MemoAccessible::SelectionChanged(*this);
    }
}

void MemoBox::TextChanged(const TTextChange& change, QStringView removed) {
    topLine_ = std::clamp<qsizetype>(topLine_, 0, LastTopLine());
    caretAtLineEnd_ = false;
    goalX_ = -1;
    const auto from = static_cast<qsizetype>(change.From);
    const auto inserted = static_cast<qsizetype>(change.Inserted);
    MemoAccessible::TextChanged(*this, from, removed,
                                TextNear(from + inserted).sliced(from, inserted));
    MemoAccessible::CaretMoved(*this);
    TellSelection();
    ScrollToCaret();
    RestartBlinking();
    UpdateInputMethod();
    update();
}

void MemoBox::InsertTyped(QStringView typed) {
    Replace(SelectionStart(), SelectionEnd(), FromOutside(typed), TEditKind::Typing);
}

void MemoBox::DeleteSelectionOr(qsizetype from, qsizetype to, TEditKind kind) {
    if (buffer_.HasSelection()) {
        Replace(SelectionStart(), SelectionEnd(), {}, TEditKind::Other);
    } else if (from < to) {
        Replace(from, to, {}, kind);
    }
}

void MemoBox::Undo() {
    StepThroughHistory(buffer_.NextUndo(), &TEditBuffer::Undo);
}

void MemoBox::Redo() {
    StepThroughHistory(buffer_.NextRedo(), &TEditBuffer::Redo);
}

void MemoBox::StepThroughHistory(const std::optional<TTextChange>& next,
                                 std::optional<TTextChange> (TEditBuffer::*step)()) {
    if (!next) {
        return;
    }
    EndComposition();
    std::u16string removed;
    if (QAccessible::isActive()) {
        removed = buffer_.Copy(next->From, next->Removed);
    }
    const std::size_t anchor = buffer_.Anchor();
    const std::size_t caret = buffer_.Caret();
    if (const auto change = (buffer_.*step)()) {
        try {
            RewrapAfterEdit(buffer_.View(), lines_, *change);
        } catch (...) {
            // The step goes back on its history, the text and selection as they were, as after
            // a failed edit.
            step == &TEditBuffer::Undo ? buffer_.Redo() : buffer_.Undo();
            buffer_.Select(anchor, caret);
            Relayout();
            throw;
        }
        // A step may bring back text that a screen reader cut inside a character as the user
        // sees it: the caret and anchor go to the character's start.
        buffer_.Select(
            static_cast<std::size_t>(CaretStop(static_cast<qsizetype>(buffer_.Anchor()))),
            static_cast<std::size_t>(CaretStop(CaretPosition())));
        TextChanged(*change, QtView(removed));
    }
}

void MemoBox::Copy() const {
    if (buffer_.HasSelection()) {
        // A kept byte means nothing to other programs: they get a replacement mark for it.
        QApplication::clipboard()->setText(WithReplacementMarks(
            TextNear(SelectionEnd()).mid(SelectionStart(), SelectionEnd() - SelectionStart())));
    }
}

void MemoBox::Cut() {
    Copy();
    DeleteSelectionOr(0, 0, TEditKind::Other);
}

void MemoBox::Paste(QClipboard::Mode mode) {
    const QString pasted = FromOutside(QApplication::clipboard()->text(mode));
    if (!pasted.isEmpty()) {
        InsertFromOutside(SelectionStart(), SelectionEnd(), pasted);
    } else if (buffer_.HasSelection()) {
        Replace(SelectionStart(), SelectionEnd(), {}, TEditKind::Other);
    }
}

void MemoBox::InsertFromOutside(qsizetype from, qsizetype to, QStringView text) {
    // A step of its own, as in a standard box.
    buffer_.EndRun();
    Replace(from, to, text, InsertionKind(text));
}

void MemoBox::SelectAll() {
    // The view stays where it is, as in a standard box, so the lines up to the text's end need
    // not be wrapped for it.
    buffer_.Select(0, buffer_.Caret());
    MoveCaret(TextSize(), true, false, ViewAfterMove::Stays);
    PublishPrimarySelection();
}

void MemoBox::PublishPrimarySelection() const {
    QClipboard* clipboard = QApplication::clipboard();
    if (buffer_.HasSelection() && clipboard->supportsSelection()) {
        clipboard->setText(
            WithReplacementMarks(
                TextNear(SelectionEnd()).mid(SelectionStart(), SelectionEnd() - SelectionStart())),
            QClipboard::Selection);
    }
}

void MemoBox::MoveCaret(qsizetype position, bool extend, bool atLineEnd, ViewAfterMove view) {
    const auto at = static_cast<std::size_t>(position);
    // What is being composed goes along to where the caret goes; a selection ends it, and the
    // input method starts afresh.
    const QString preedit = preedit_;
    const QList<QInputMethodEvent::Attribute> preeditAttributes = preeditAttributes_;
    const bool composing = Composing() && at != buffer_.Caret();
    if (composing) {
        EndComposition();
    }
    buffer_.Select(extend ? buffer_.Anchor() : at, at);
    if (composing && !buffer_.HasSelection()) {
        try {
            SetComposition(preedit, preeditAttributes);
        } catch (const std::exception&) {
            // Without the memory to compose there, the caret goes on alone, as with a selection.
            EndComposition();
        }
    }
    if (composing && !Composing()) {
        QGuiApplication::inputMethod()->reset();
    }
    caretAtLineEnd_ = atLineEnd;
    goalX_ = -1; // Up and Down aim anew from where the caret now is
    if (view == ViewAfterMove::FollowsCaret) {
        ScrollToCaret();
    }
    RestartBlinking();
    MemoAccessible::CaretMoved(*this);
    TellSelection();
    UpdateInputMethod();
    update();
}

void MemoBox::ScrollToCaret() {
    WrapOnThroughPosition(ShownCaret());
    const qsizetype line = CaretLine();
    if (line < topLine_) {
        topLine_ = line;
    } else if (line >= topLine_ + VisibleLines()) {
        topLine_ = line - VisibleLines() + 1;
    }
    topLine_ = std::clamp<qsizetype>(topLine_, 0, LastTopLine());
}

void MemoBox::RestartBlinking() {
    caretShown_ = true;
    if (hasFocus() && QApplication::cursorFlashTime() > 0) {
        blink_.start(QApplication::cursorFlashTime() / 2, this);
    }
}

// --- Events -------------------------------------------------------------------------------------

bool MemoBox::event(QEvent* event) {
    // Every handler of the box runs guarded: a failure shows the error box and never leaves
    // through Qt's event loop, which would end the program.
    bool handled = false;
    Guarded([&] { handled = QFrame::event(event); });
    return handled;
}

void MemoBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = TextArea();
    painter.setClipRect(area);
    const QPalette& colours = palette();
    const bool showSelection = hasFocus() && buffer_.HasSelection() && !Composing();
    WrapOnThrough(topLine_ + VisibleLines() + 1);
    const qsizetype lastLine = std::min(LineCount(), topLine_ + VisibleLines() + 1);
    const qsizetype caretLine = CaretLine();
    for (qsizetype line = topLine_; line < lastLine; ++line) {
        const int top = RowTop(line);
        QTextLayout layout;
        LayOut(line, layout);
        QList<QTextLayout::FormatRange> selections;
        const qsizetype start = LineStart(line);
        const qsizetype end = LineEnd(line);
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
        const bool breakSelected = showSelection && end < ShownSize() &&
                                   IsLineBreak(ShownAt(end).unicode()) && SelectionStart() <= end &&
                                   SelectionEnd() > end;
        if (breakSelected) {
            const int x =
                area.left() +
                static_cast<int>(layout.lineAt(0).cursorToX(static_cast<int>(end - start)));
            painter.fillRect(QRect(x, top, fontMetrics().horizontalAdvance(u' '), LineHeight()),
                             colours.brush(QPalette::Highlight));
        }
        const bool caretVisible = Composing() ? preeditCursorShown_ : hasFocus() && caretShown_;
        if (line == caretLine && caretVisible) {
            const QRect caret = CaretRect();
            painter.fillRect(caret, colours.color(QPalette::Text));
        }
    }
    if (dropPosition_ >= 0) {
        // Where dragged text would land, as a caret.
        const QRect at = CharacterRect(dropPosition_);
        painter.fillRect(QRect(std::min(at.left(), area.right()), at.top(), 1, at.height()),
                         colours.color(QPalette::Text));
    }
}

void MemoBox::focusInEvent(QFocusEvent* event) {
    RestartBlinking();
    QFrame::focusInEvent(event);
    UpdateInputMethod();
    update();
}

void MemoBox::focusOutEvent(QFocusEvent* event) {
    blink_.stop();
    EndComposition();
    QFrame::focusOutEvent(event);
    update();
}

void MemoBox::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blink_.timerId()) {
        caretShown_ = !caretShown_;
        update(CaretRect());
    } else if (event->timerId() == autoScroll_.timerId()) {
        SetTopLine(topLine_ + (dragPoint_.y() < TextArea().top() ? -1 : 1));
        SelectByDrag(dragPoint_);
    } else if (event->timerId() == wrapOn_.timerId()) {
        TScreenLines& lines = ShownScreenLines();
        if (ContinueWrapping(ShownView(), TextArea().width(), widths_, kLineBreaks, lines,
                             kIdleWrapLines)) {
            wrapOn_.stop();
        }
        topLine_ = std::clamp<qsizetype>(topLine_, 0, LastTopLine());
    } else if (event->timerId() == tripleClick_.timerId()) {
        tripleClick_.stop();
    } else {
        QFrame::timerEvent(event);
    }
}

void MemoBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    Relayout();
}

void MemoBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        widths_ = CharacterWidths(font());
        Relayout();
    }
    QFrame::changeEvent(event);
}
