// The box's commands: its text as the program reads and writes it, the edits and their history,
// the clipboard, and the caret's moves, each followed by what shows it.

#include "MemoEditor.h"

#include "../editor/TextRules.h"
#include "../editor/Utf16.h"
#include "MemoAccessibilityEvents.h"
#include "MemoComposition.h"
#include "MemoLines.h"
#include "MemoPrimarySelection.h"
#include "MemoText.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethod>
#include <QScopedValueRollback>
#include <QWidget>
#include <algorithm>
#include <cstring>

using namespace MemoText;
using TextSegments::EndsParagraph;

namespace {

// How text put in from outside (pasted, dropped, a screen reader's) counts for undo: as typing,
// which typing right after it continues, unless it ends a line, as Return does.
TEditKind InsertionKind(QStringView text) {
    const bool endsLine = !text.isEmpty() && EndsParagraph(text.back());
    return text.isEmpty() || endsLine ? TEditKind::Other : TEditKind::Typing;
}

} // namespace

MemoEditor::MemoEditor(QWidget& box, TEditBuffer& buffer, MemoLines& lines,
                       MemoComposition& composition)
    : box_(box), buffer_(buffer), lines_(lines), composition_(composition) {}

MemoEditor::~MemoEditor() {
    if (MemoPrimarySelection* offered = primary_.data(); offered != nullptr) {
        offered->Forget();
    }
}

QString MemoEditor::TextCopy(qsizetype from, qsizetype to) const {
    from = std::clamp<qsizetype>(from, 0, TextSize());
    to = std::clamp<qsizetype>(to, from, TextSize());
    QString copy(to - from, Qt::Uninitialized);
    buffer_.View().CopyOut(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from),
                           reinterpret_cast<char16_t*>(copy.data()));
    return copy;
}

void MemoEditor::SetText(std::u16string_view text) {
    Reset([&] { buffer_.SetText(text); });
}

void MemoEditor::SetNarrowText(std::size_t most, const std::function<std::size_t(char*)>& fill) {
    Reset([&] { buffer_.SetNarrowText(most, fill); });
}

void MemoEditor::Reset(const std::function<void()>& set) {
    composition_.End();
    KeepPrimarySelection(0);
    // A screen reader is told of what the text held, up to what an event carries of it.
    const qsizetype oldSize = TextSize();
    std::u16string old;
    if (QAccessible::isActive()) {
        old = buffer_.Copy(
            0, static_cast<std::size_t>(MemoAccessibilityEvents::EventTextSize(oldSize)));
    }
    set();
    caretAtLineEnd_ = false;
    goalX_ = -1;
    pagedCaret_ = -1;
    lines_.ScrollToTop();
    lines_.Relayout();
    if (QAccessible::isActive()) {
        MemoAccessibilityEvents::TextChanged(box_, 0, oldSize, QtView(old),
                                             EventHead(0, TextSize()), TextSize());
    }
    MemoAccessibilityEvents::CaretMoved(box_, CaretPosition());
    TellSelection();
    composition_.UpdateInputMethod();
    box_.update();
}

void MemoEditor::Deselect() {
    buffer_.Select(buffer_.Caret(), buffer_.Caret());
    TellSelection();
    composition_.UpdateInputMethod();
    box_.update();
}

void MemoEditor::SetSelection(qsizetype anchor, qsizetype caret, ViewAfterMove view) {
    buffer_.Select(static_cast<std::size_t>(OutsideStop(anchor)), buffer_.Caret());
    MoveCaret(OutsideStop(caret), true, false, view);
}

void MemoEditor::ReplaceText(qsizetype from, qsizetype to, const QString& with) {
    const auto [start, end] = WholeCharacters(from, to);
    const QString inserted = FromOutside(with);
    // The user's caret and anchor move along with the text, as in a standard box: from within
    // what is replaced, its ends too, to after what takes its place.
    const auto shifted = [&, start = start, end = end](qsizetype position) {
        if (position < start) {
            return position;
        }
        return position <= end ? start + inserted.size()
                               : position - (end - start) + inserted.size();
    };
    qsizetype anchor = shifted(static_cast<qsizetype>(buffer_.Anchor()));
    qsizetype caret = shifted(CaretPosition());
    // Up and Down aim where they aimed before, at the caret's column before the edit if not
    // further back: the user's caret moves along with the text, not by itself. After a drop
    // they aim from wherever the caret then is.
    const qreal goal = goalX_ >= 0 || goalX_ == kAimFromCaret
                           ? goalX_
                           : lines_.XOf(CaretLine(), composition_.ShownCaret());
    const qsizetype top = lines_.TopLine(); // the view stays where it is, as the caret does
    const qsizetype paged = pagedCaret_;
    // Text inserted where typing left off continues its undo step, and typing where the
    // insertion ends continues that, as in a standard box.
    {
        // One caret event for the edit, once the caret is where it ends up.
        const QScopedValueRollback quiet(tellsCaret_, false);
        Replace(start, end, inserted, InsertionKind(inserted));
    }
    // An edit beside them may have joined characters into one: they go to its start.
    anchor = CaretStop(anchor);
    caret = CaretStop(caret);
    goalX_ = goal;
    if (caret == paged) {
        pagedCaret_ = paged; // an edit that leaves the caret where it was goes on with a run
    }
    if (anchor != CaretPosition() || caret != CaretPosition()) {
        buffer_.Select(static_cast<std::size_t>(anchor), static_cast<std::size_t>(caret));
        TellSelection();
        composition_.UpdateInputMethod();
        box_.update();
    }
    MemoAccessibilityEvents::CaretMoved(box_, CaretPosition());
    SetTopLine(top);
}

qsizetype MemoEditor::CaretStop(qsizetype position) const {
    const std::size_t at = static_cast<std::size_t>(std::clamp<qsizetype>(position, 0, TextSize()));
    return static_cast<qsizetype>(TextRules::GraphemeStart(buffer_.View(), at));
}

qsizetype MemoEditor::OutsideStop(qsizetype position) const {
    const std::size_t at = static_cast<std::size_t>(std::clamp<qsizetype>(position, 0, TextSize()));
    return static_cast<qsizetype>(TextRules::NearestGraphemeBoundary(buffer_.View(), at));
}

TextSegments::TSegment MemoEditor::WordAt(qsizetype position) const {
    const std::size_t at = static_cast<std::size_t>(std::clamp<qsizetype>(position, 0, TextSize()));
    const auto [start, end] = TextRules::WordAt(buffer_.View(), at);
    return {static_cast<qsizetype>(start), static_cast<qsizetype>(end)};
}

TextSegments::TSegment MemoEditor::Paragraph(qsizetype position) const {
    const TTextView text = buffer_.View();
    const std::size_t at = static_cast<std::size_t>(std::clamp<qsizetype>(position, 0, TextSize()));
    const auto [start, end] = TextRules::ParagraphAt(text, at);
    return {static_cast<qsizetype>(start),
            static_cast<qsizetype>(end < text.size() ? end + 1 : end)};
}

bool MemoEditor::StartsParagraph(qsizetype position) const {
    return position <= 0 || (position <= TextSize() &&
                             EndsParagraph(buffer_.View()[static_cast<std::size_t>(position - 1)]));
}

TextSegments::TSegment MemoEditor::WholeCharacters(qsizetype from, qsizetype to) const {
    // A range from outside that cuts a character takes all of it: half a pair left beside a
    // kept byte would read as another character, and a mark cut from its letter as a letter of
    // its own. A place to insert at goes to the nearest character's edge.
    const TTextView text = buffer_.View();
    from = std::clamp<qsizetype>(from, 0, TextSize());
    auto start = static_cast<std::size_t>(from);
    auto end = static_cast<std::size_t>(std::clamp<qsizetype>(to, from, TextSize()));
    if (start == end) {
        start = end = TextRules::NearestGraphemeBoundary(text, start);
    } else {
        start = TextRules::GraphemeStart(text, start);
        if (!TextRules::IsGraphemeBoundary(text, end)) {
            end = TextRules::NextGrapheme(text, end);
        }
    }
    return {static_cast<qsizetype>(start), static_cast<qsizetype>(end)};
}

// --- Editing ------------------------------------------------------------------------------------

void MemoEditor::Replace(qsizetype from, qsizetype to, QStringView with, TEditKind kind) {
    composition_.End();
    std::u16string removed;
    if (QAccessible::isActive()) {
        removed = buffer_.Copy(
            static_cast<std::size_t>(from),
            static_cast<std::size_t>(MemoAccessibilityEvents::EventTextSize(to - from)));
    }
    // Where the edit takes away just what is offered as the primary selection (a selection
    // deleted or typed over), the copy the undo history keeps is offered from then on.
    MemoPrimarySelection* offered = primary_.data();
    const auto start = static_cast<std::size_t>(from);
    const auto end = static_cast<std::size_t>(to);
    const bool sharesRemoved = start < end && offered != nullptr && offered->Offers(start, end) &&
                               buffer_.KeepsWhole(start, end, kind);
    if ((from < to || !with.isEmpty()) && !sharesRemoved) {
        KeepPrimarySelection(start);
    }
    const TTextChange change = buffer_.Replace(start, end, MemoText::View(with), kind);
    if (sharesRemoved) {
        offered->Keep(buffer_.LastKept());
    }
    if (change.Removed == 0 && change.Inserted == 0) {
        return;
    }
    try {
        lines_.RewrapAfterEdit(buffer_.View(), change);
    } catch (...) {
        // No half edit: the text goes back to how it was, laid out anew.
        buffer_.RollBack();
        lines_.Relayout();
        throw;
    }
    TextChanged(change, QtView(removed));
}

void MemoEditor::TellSelection() {
    // A selection that appears, goes or moves is told; none that stays none.
    const TextSegments::TSegment selection{SelectionStart(), SelectionEnd()};
    const bool changed = selection.Start < selection.End
                             ? selection != toldSelection_
                             : toldSelection_.Start < toldSelection_.End;
    toldSelection_ = selection;
    if (changed) {
        MemoAccessibilityEvents::SelectionChanged(box_, SelectionStart(), SelectionEnd(),
                                                  CaretPosition());
    }
}

void MemoEditor::TextChanged(const TTextChange& change, QStringView removed) {
    lines_.ClampTopLine();
    caretAtLineEnd_ = false;
    goalX_ = -1;
    if (CaretPosition() != pagedCaret_) {
        pagedCaret_ = -1; // an edit that moves the caret ends a run of Page keys
    }
    const auto from = static_cast<qsizetype>(change.From);
    const auto inserted = static_cast<qsizetype>(change.Inserted);
    if (QAccessible::isActive()) {
        MemoAccessibilityEvents::TextChanged(box_, from, static_cast<qsizetype>(change.Removed),
                                             removed, EventHead(from, inserted), inserted);
    }
    if (tellsCaret_) {
        MemoAccessibilityEvents::CaretMoved(box_, CaretPosition());
    }
    TellSelection();
    ScrollToCaret();
    RestartBlinking();
    composition_.UpdateInputMethod();
    box_.update();
}

void MemoEditor::InsertTyped(QStringView typed) {
    Replace(SelectionStart(), SelectionEnd(), FromOutside(typed), TEditKind::Typing);
}

void MemoEditor::DeleteSelectionOr(qsizetype from, qsizetype to, TEditKind kind) {
    if (buffer_.HasSelection()) {
        Replace(SelectionStart(), SelectionEnd(), {}, TEditKind::Other);
    } else if (from < to) {
        Replace(from, to, {}, kind);
    } else {
        goalX_ = -1; // nothing to delete, yet Up and Down aim anew, as after any edit
    }
}

void MemoEditor::Undo() {
    StepThroughHistory(buffer_.NextUndo(), &TEditBuffer::Undo);
}

void MemoEditor::Redo() {
    StepThroughHistory(buffer_.NextRedo(), &TEditBuffer::Redo);
}

void MemoEditor::StepThroughHistory(const std::optional<TTextChange>& next,
                                    std::optional<TTextChange> (TEditBuffer::*step)()) {
    if (!next) {
        // Nothing to take back or do again, yet the view goes to the caret and Up and Down aim
        // anew from it, as after any edit.
        goalX_ = -1;
        ScrollToCaret();
        return;
    }
    composition_.End();
    std::u16string removed;
    if (QAccessible::isActive()) {
        removed = buffer_.Copy(next->From,
                               static_cast<std::size_t>(MemoAccessibilityEvents::EventTextSize(
                                   static_cast<qsizetype>(next->Removed))));
    }
    KeepPrimarySelection(next->From);
    if (const auto change = (buffer_.*step)()) {
        try {
            lines_.RewrapAfterEdit(buffer_.View(), *change);
        } catch (...) {
            // The step goes back on its history, the text and selection as they were, as after
            // a failed edit.
            buffer_.RollBackStep();
            lines_.Relayout();
            throw;
        }
        buffer_.Settle();
        // A step may bring back text that a screen reader cut inside a character as the user
        // sees it: the caret and anchor go to the character's start.
        buffer_.Select(
            static_cast<std::size_t>(CaretStop(static_cast<qsizetype>(buffer_.Anchor()))),
            static_cast<std::size_t>(CaretStop(CaretPosition())));
        TextChanged(*change, QtView(removed));
    }
}

// --- The clipboard ------------------------------------------------------------------------------

void MemoEditor::Copy() const {
    if (buffer_.HasSelection()) {
        // A kept byte means nothing to other programs: they get a replacement mark for it.
        QApplication::clipboard()->setText(
            WithReplacementMarks(TextCopy(SelectionStart(), SelectionEnd())));
    }
}

void MemoEditor::Cut() {
    // With nothing selected there is nothing to cut, and nothing changes, where Up and Down aim
    // included, as in a standard box.
    if (!buffer_.HasSelection()) {
        return;
    }
    Copy();
    DeleteSelectionOr(0, 0, TEditKind::Other);
}

void MemoEditor::Paste(QClipboard::Mode mode) {
    const QString pasted = FromOutside(QApplication::clipboard()->text(mode));
    if (!pasted.isEmpty()) {
        InsertFromOutside(SelectionStart(), SelectionEnd(), pasted);
    } else if (buffer_.HasSelection()) {
        Replace(SelectionStart(), SelectionEnd(), {}, TEditKind::Other);
    }
}

void MemoEditor::InsertFromOutside(qsizetype from, qsizetype to, QStringView text) {
    // A step of its own, as in a standard box.
    buffer_.EndRun();
    Replace(from, to, text, InsertionKind(text));
}

void MemoEditor::SelectAll() {
    // The view stays where it is, as in a standard box, so the lines up to the text's end need
    // not be wrapped for it.
    buffer_.Select(0, buffer_.Caret());
    MoveCaret(TextSize(), true, false, ViewAfterMove::Stays);
    PublishPrimarySelection();
}

void MemoEditor::PublishPrimarySelection() const {
    QClipboard* clipboard = QApplication::clipboard();
    if (buffer_.HasSelection() && clipboard->supportsSelection()) {
        // Offered, not copied: the text is read when someone asks for it.
        auto* offered = new MemoPrimarySelection(
            box_, [this] { return buffer_.View(); }, buffer_.SelectionStart(),
            buffer_.SelectionEnd());
        clipboard->setMimeData(offered, QClipboard::Selection);
        primary_ = offered;
    }
}

void MemoEditor::KeepPrimarySelection(std::size_t from) {
    if (MemoPrimarySelection* offered = primary_.data();
        offered != nullptr && offered->ChangedBy(from)) {
        offered->Keep();
    }
}

// --- The caret ----------------------------------------------------------------------------------

void MemoEditor::MoveCaret(qsizetype position, bool extend, bool atLineEnd, ViewAfterMove view) {
    const auto at = static_cast<std::size_t>(position);
    // What is being composed goes along to where the caret goes; a selection ends it, and the
    // input method starts afresh.
    const QString preedit = composition_.Preedit();
    const QList<QInputMethodEvent::Attribute> preeditAttributes = composition_.Attributes();
    const bool composing = composition_.Composing() && at != buffer_.Caret();
    if (composing) {
        composition_.End();
    }
    buffer_.Select(extend ? buffer_.Anchor() : at, at);
    if (position != pagedCaret_) {
        pagedCaret_ = -1; // a move elsewhere ends a run of Page keys
    }
    if (composing && !buffer_.HasSelection()) {
        try {
            composition_.Set(preedit, preeditAttributes);
        } catch (const std::exception&) {
            // Without the memory to compose there, the caret goes on alone, as with a selection.
            composition_.End();
        }
    }
    if (composing && !composition_.Composing()) {
        QGuiApplication::inputMethod()->reset();
    }
    caretAtLineEnd_ = atLineEnd;
    goalX_ = -1; // Up and Down aim anew from where the caret now is
    if (view == ViewAfterMove::FollowsCaret) {
        ScrollToCaret();
    }
    RestartBlinking();
    MemoAccessibilityEvents::CaretMoved(box_, CaretPosition());
    TellSelection();
    composition_.UpdateInputMethod();
    box_.update();
}

void MemoEditor::ScrollToCaret() {
    const qsizetype viewed = lines_.TopLine();
    lines_.WrapAround(composition_.ShownCaret(), lines_.VisibleLines(), lines_.VisibleLines());
    lines_.ScrollToShow(CaretLine());
    if (lines_.TopLine() != viewed) {
        box_.update();
    }
}

std::size_t MemoEditor::ShownCaret() const {
    return static_cast<std::size_t>(composition_.ShownCaret());
}

std::size_t MemoEditor::TextPositionOf(std::size_t shown) const {
    return static_cast<std::size_t>(composition_.TextPosition(static_cast<qsizetype>(shown)));
}

void MemoEditor::ReplaceSelection(std::u16string_view text, TEditKind kind) {
    Replace(SelectionStart(), SelectionEnd(), QtView(text), kind);
}

void MemoEditor::ScrollTopTo(std::size_t line) {
    SetTopLine(static_cast<qsizetype>(line));
}

void MemoEditor::SetTopLine(qsizetype line) {
    if (lines_.ScrollTo(line)) {
        composition_.UpdateInputMethod(Qt::ImCursorRectangle);
        box_.update();
    }
}

QString MemoEditor::EventHead(qsizetype from, qsizetype count) const {
    return TextCopy(from, from + MemoAccessibilityEvents::EventTextSize(count));
}

bool MemoEditor::CaretAtLineEnd() const {
    return caretAtLineEnd_ && !composition_.Composing();
}

qsizetype MemoEditor::CaretLine() const {
    return lines_.LineOf(composition_.ShownCaret(), CaretAtLineEnd());
}

QRect MemoEditor::CaretRect() const {
    return lines_.CaretRect(CaretLine(), composition_.ShownCaret());
}

void MemoEditor::RestartBlinking() {
    caretShown_ = true;
    if (box_.hasFocus() && QApplication::cursorFlashTime() > 0) {
        blink_.start(QApplication::cursorFlashTime() / 2, &box_);
    }
}

bool MemoEditor::TimerFired(int timerId) {
    if (timerId != blink_.timerId()) {
        return false;
    }
    caretShown_ = !caretShown_;
    box_.update(CaretRect());
    return true;
}
