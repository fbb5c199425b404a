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

namespace {

using namespace MemoBoxParts;

// Pixels far beyond either end of any line, yet within what Qt's text layout can count.
constexpr int kLayoutReach = 1'000'000;
const TUnicodeLineBreaks kLineBreaks;
// How many lines past an edit are wrapped at once beyond a few views' worth, and how many at a
// time while the box is idle: a millisecond or two of work each, so that a key pressed meanwhile
// waits no longer.
constexpr qsizetype kEditWrapMargin = 200;
constexpr std::size_t kIdleWrapLines = 1000;
// A text up to this many units is wrapped whole when it is set, in a few milliseconds.
constexpr std::size_t kWrapAtOnce = 1 << 20;

std::u16string_view View(QStringView text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QStringView QtView(std::u16string_view text) {
    return {text.data(), static_cast<qsizetype>(text.size())};
}

// The part of [start, start + length) within a line of lineLength units, as a format range.
QTextLayout::FormatRange Clipped(qsizetype start, qsizetype length, qsizetype lineLength,
                                 const QTextCharFormat& format) {
    const qsizetype from = std::clamp<qsizetype>(start, 0, lineLength);
    const qsizetype to = std::clamp<qsizetype>(start + length, from, lineLength);
    return {static_cast<int>(from), static_cast<int>(to - from), format};
}

} // namespace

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
    Replace(start, end, inserted, TEditKind::Other);
    // An edit beside them may have joined characters into one: they go to its start.
    anchor = CaretStop(anchor);
    caret = CaretStop(caret);
    if (anchor != CaretPosition() || caret != CaretPosition()) {
        buffer_.Select(static_cast<std::size_t>(anchor), static_cast<std::size_t>(caret));
        MemoAccessible::CaretMoved(*this);
        TellSelection();
        ScrollToCaret();
        UpdateInputMethod();
        update();
    }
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

// --- Layout -------------------------------------------------------------------------------------

TTextView MemoBox::ShownView() const {
    // What is composed is held in the text store, shown in the text but no part of it.
    return buffer_.HeldView();
}

qsizetype MemoBox::ShownSize() const {
    return TextSize() + preedit_.size();
}

QChar MemoBox::ShownAt(qsizetype i) const {
    return ShownView()[static_cast<std::size_t>(i)];
}

QString MemoBox::ShownCopy(qsizetype from, qsizetype to) const {
    std::u16string scratch;
    const std::u16string_view piece = ShownView().Piece(
        static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), scratch);
    return QtView(piece).toString();
}

QString MemoBox::LineText(qsizetype line) const {
    return ShownCopy(LineStart(line), LineEnd(line));
}

const TLineStarts& MemoBox::ShownLines() const {
    return lines_.Starts;
}

TScreenLines& MemoBox::ShownScreenLines() {
    return lines_;
}

void MemoBox::RewrapAfterEdit(const TTextView& text, TScreenLines& lines,
                              const TTextChange& change) {
    // Far enough past the edit to fill the view from anywhere near it.
    const auto limit = static_cast<std::size_t>(4 * VisibleLines() + kEditWrapMargin);
    RewrapLines(text, TextArea().width(), widths_, kLineBreaks, lines, change.From, change.Removed,
                change.Inserted, limit);
    if (!lines.UpToDate()) {
        wrapOn_.start(0, this);
    }
}

void MemoBox::WrapOnThrough(qsizetype line) {
    TScreenLines& lines = ShownScreenLines();
    while (!lines.UpToDate()) {
        // As many lines as the stale ones say lie between, in one go: each call moves the lines
        // after the ones it wraps.
        const qsizetype stale = LineOf(static_cast<qsizetype>(lines.StaleFrom));
        if (stale > line) {
            break;
        }
        const auto limit = std::max(kIdleWrapLines, static_cast<std::size_t>(line - stale) + 2);
        ContinueWrapping(ShownView(), TextArea().width(), widths_, kLineBreaks, lines, limit);
    }
}

void MemoBox::WrapOnThroughPosition(qsizetype position) {
    TScreenLines& lines = ShownScreenLines();
    while (!lines.UpToDate() && static_cast<qsizetype>(lines.StaleFrom) <= position) {
        WrapOnThrough(LineOf(position));
    }
}

qsizetype MemoBox::ShownCaret() const {
    return CaretPosition() + (Composing() ? preeditCursor_ : 0);
}

bool MemoBox::CaretAtLineEnd() const {
    return caretAtLineEnd_ && !Composing();
}

void MemoBox::Relayout() {
    lines_ = FirstLines(ShownView());
    if (!lines_.UpToDate()) {
        wrapOn_.start(0, this);
    }
    topLine_ = std::clamp<qsizetype>(topLine_, 0, LastTopLine());
}

TScreenLines MemoBox::FirstLines(const TTextView& text) const {
    const int width = TextArea().width();
    if (text.size() <= kWrapAtOnce) {
        return {WrapLines(text, width, widths_, kLineBreaks)};
    }
    // The lines the view may show soon, exactly; after them, lines of the length of those stand
    // in until the box wraps the rest while idle, or as far as a jump needs.
    TScreenLines lines{TLineStarts(), 0};
    const auto now = static_cast<std::size_t>(topLine_ + 4 * VisibleLines() + kEditWrapMargin);
    if (ContinueWrapping(text, width, widths_, kLineBreaks, lines, now)) {
        return lines;
    }
    const std::size_t known = lines.StaleFrom;
    const std::size_t length = std::max<std::size_t>(1, known / (lines.Starts.size() - 1));
    lines.Starts.reserve(lines.Starts.size() + (text.size() - known) / length + 1);
    for (std::size_t start = known + length; start < text.size(); start += length) {
        // Not inside a surrogate pair.
        const bool secondHalf = text[start] >= 0xDC00 && text[start] < 0xE000;
        lines.Starts.push_back(secondHalf ? ++start : start);
    }
    if (lines.Starts.back() >= text.size()) {
        lines.Starts.pop_back();
    }
    return lines;
}

QRect MemoBox::TextArea() const {
    return contentsRect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

int MemoBox::RowTop(qsizetype line) const {
    // Lines far from the view (a screen reader asks for any) lie far beyond either edge, within
    // what the widget's coordinates can hold.
    const qsizetype top = TextArea().top() + (line - topLine_) * LineHeight();
    return static_cast<int>(std::clamp<qsizetype>(top, -kLayoutReach, kLayoutReach));
}

int MemoBox::LineHeight() const {
    return std::max(1, fontMetrics().height());
}

qsizetype MemoBox::VisibleLines() const {
    return std::max(1, TextArea().height() / LineHeight());
}

qsizetype MemoBox::LineStart(qsizetype line) const {
    return static_cast<qsizetype>(ShownLines()[static_cast<std::size_t>(line)]);
}

qsizetype MemoBox::LineEnd(qsizetype line) const {
    if (line + 1 >= LineCount()) {
        return ShownSize();
    }
    const qsizetype next = LineStart(line + 1);
    return IsLineBreak(ShownAt(next - 1).unicode()) ? next - 1 : next;
}

qsizetype MemoBox::LineOf(qsizetype position, bool atLineEnd) const {
    auto line = static_cast<qsizetype>(ShownLines().LineOf(static_cast<std::size_t>(position)));
    // At a soft wrap, the caret may belong to the end of the upper line.
    if (atLineEnd && line > 0 && position == LineStart(line) &&
        !IsLineBreak(ShownAt(position - 1).unicode())) {
        --line;
    }
    return line;
}

bool MemoBox::RightToLeftAt(qsizetype position) const {
    // A paragraph goes the way of its first letter that has a direction.
    constexpr qsizetype kReach = 1000;
    const qsizetype at = std::min(position, ShownSize());
    const qsizetype from = std::max<qsizetype>(0, at - kReach);
    const QString shown = ShownCopy(from, std::min(ShownSize(), at + kReach));
    const TextSegments::TSegment paragraph = TextSegments::ParagraphAround(shown, at - from);
    for (qsizetype i = paragraph.Start; i < paragraph.End; ++i) {
        switch (shown[i].direction()) {
        case QChar::DirL:
            return false;
        case QChar::DirR:
        case QChar::DirAL:
            return true;
        default:
            break;
        }
    }
    return false;
}

void MemoBox::LayOut(qsizetype line, QTextLayout& layout) const {
    const qsizetype start = LineStart(line);
    layout.setText(WithReplacementMarks(LineText(line)));
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    // A right-to-left paragraph is drawn from the right edge.
    const bool rightToLeft = RightToLeftAt(start);
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeading);
    option.setTabStopDistance(8 * fontMetrics().horizontalAdvance(u'0'));
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    if (Composing()) {
        // The input method's formats, and an underline for the rest of what it composes.
        QList<QTextLayout::FormatRange> formats;
        const qsizetype composition = CaretPosition() - start;
        QTextCharFormat underlined;
        underlined.setFontUnderline(true);
        const qsizetype length = LineEnd(line) - start;
        formats.append(Clipped(composition, preedit_.size(), length, underlined));
        for (const QInputMethodEvent::Attribute& a : preeditAttributes_) {
            if (a.type == QInputMethodEvent::TextFormat) {
                const QTextCharFormat format = a.value.value<QTextFormat>().toCharFormat();
                formats.append(Clipped(composition + a.start, a.length, length, format));
            }
        }
        layout.setFormats(formats);
    }
    layout.beginLayout();
    QTextLine laidOut = layout.createLine();
    // Never wraps: the box's own lines are short already.
    laidOut.setLineWidth(rightToLeft ? TextArea().width() : kLayoutReach);
    laidOut.setPosition({0, 0});
    layout.endLayout();
}

int MemoBox::XOf(qsizetype line, qsizetype position) const {
    QTextLayout layout;
    LayOut(line, layout);
    return static_cast<int>(
        layout.lineAt(0).cursorToX(static_cast<int>(position - LineStart(line))));
}

qsizetype MemoBox::PositionAtX(qsizetype line, int x, bool& atLineEnd) const {
    QTextLayout layout;
    LayOut(line, layout);
    const qsizetype offset = layout.lineAt(0).xToCursor(std::clamp(x, -kLayoutReach, kLayoutReach));
    // The layout may give a place inside a character (within a Devanagari conjunct): its start.
    // A line starts a grapheme: its own text decides where those on it start.
    const qsizetype start = LineStart(line);
    const QString text = LineText(line);
    const qsizetype position = start + TextSegments::GraphemeStart(text, offset);
    // Right of a soft-wrapped line's end the caret stays on that line, before its last
    // character (the space it ends with, or the last of a word cut there), as in a standard box.
    atLineEnd = false;
    if (position == LineEnd(line) && line + 1 < LineCount() &&
        !IsLineBreak(ShownAt(position).unicode()) && position > LineStart(line)) {
        return start + TextBoundaries::PreviousGrapheme(text, position - start);
    }
    return position;
}

qsizetype MemoBox::LineAtY(int y) const {
    const int below = y - TextArea().top();
    // Rows above the text area count as lines above the top one.
    const int row = below >= 0 ? below / LineHeight() : (below + 1) / LineHeight() - 1;
    return std::clamp<qsizetype>(topLine_ + row, 0, LineCount() - 1);
}

QRect MemoBox::CaretRect() const {
    const QRect area = TextArea();
    const qsizetype line = CaretLine();
    const int x = std::min(area.left() + XOf(line, ShownCaret()), area.right());
    return {x, RowTop(line), 1, LineHeight()};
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
    // A step of its own, which typing right after it continues, as in a standard box, unless it
    // ends with a line break, as typing does after Return.
    const bool endsLine = !text.isEmpty() && (text.back() == u'\n' || text.back() == u'\u2029');
    buffer_.EndRun();
    Replace(from, to, text, endsLine ? TEditKind::Other : TEditKind::Typing);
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

// --- Composition --------------------------------------------------------------------------------

void MemoBox::SetComposition(const QString& preedit,
                             const QList<QInputMethodEvent::Attribute>& attributes) {
    if (preedit.isEmpty()) {
        EndComposition();
        return;
    }
    const std::size_t caret = buffer_.Caret();
    if (Composing()) {
        // In place: a failure shows what was composed before, as it was.
        const TTextChange change{caret, static_cast<std::size_t>(preedit_.size()),
                                 static_cast<std::size_t>(preedit.size())};
        std::u16string before = buffer_.Hold(caret, std::u16string(View(preedit)));
        try {
            RewrapAfterEdit(ShownView(), lines_, change);
        } catch (...) {
            buffer_.Hold(caret, std::move(before));
            throw;
        }
        TakeComposition(preedit, attributes);
        return;
    }
    // The lines up to the caret are wrapped first, once for the text's own lines; then the
    // composition is held in the text store and its lines wrapped in.
    WrapOnThroughPosition(CaretPosition());
    // Composing replaces the selection, as typing does; a composition that cannot start leaves
    // it as it was, as a failed edit does.
    const bool replacing = buffer_.HasSelection();
    const qsizetype from = SelectionStart();
    DeleteSelectionOr(0, 0, TEditKind::Other);
    try {
        buffer_.Hold(buffer_.Caret(), std::u16string(View(preedit)));
        RewrapAfterEdit(buffer_.HeldView(), lines_,
                        {buffer_.Caret(), 0, static_cast<std::size_t>(preedit.size())});
    } catch (...) {
        buffer_.Drop();
        if (replacing) {
            buffer_.RollBack();
            Relayout();
            MemoAccessible::TextChanged(*this, from, {},
                                        TextNear(SelectionEnd()).mid(from, SelectionEnd() - from));
        }
        throw;
    }
    TakeComposition(preedit, attributes);
}

void MemoBox::TakeComposition(const QString& preedit,
                              const QList<QInputMethodEvent::Attribute>& attributes) {
    preedit_ = preedit;
    preeditAttributes_ = attributes;
    preeditCursor_ = static_cast<int>(preedit.size());
    preeditCursorShown_ = true;
    for (const QInputMethodEvent::Attribute& a : attributes) {
        if (a.type == QInputMethodEvent::Cursor) {
            preeditCursor_ = std::clamp(a.start, 0, static_cast<int>(preedit.size()));
            preeditCursorShown_ = a.length != 0;
        }
    }
}

void MemoBox::EndComposition() {
    if (!Composing()) {
        return;
    }
    // The lines go back to the text's own: wrapped anew near the caret, or where even that
    // finds no memory, left out of date from there to be wrapped while idle.
    const TTextChange change{buffer_.Caret(), static_cast<std::size_t>(preedit_.size()), 0};
    preedit_.clear();
    preeditAttributes_.clear();
    buffer_.Drop();
    try {
        RewrapAfterEdit(buffer_.View(), lines_, change);
    } catch (...) {
        LeaveOutOfDate(buffer_.View(), lines_, change.From, change.Removed, change.Inserted);
        wrapOn_.start(0, this);
    }
    topLine_ = std::clamp<qsizetype>(topLine_, 0, LastTopLine());
    update();
}

void MemoBox::CommitComposition() {
    if (Composing()) {
        // The input method sends what it composed as a commit, or drops it; either ends it.
        QGuiApplication::inputMethod()->commit();
        if (Composing()) {
            EndComposition();
            QGuiApplication::inputMethod()->reset();
        }
    }
}

void MemoBox::UpdateInputMethod(Qt::InputMethodQueries queries) const {
    if (hasFocus()) {
        QGuiApplication::inputMethod()->update(queries);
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

void MemoBox::inputMethodEvent(QInputMethodEvent* event) {
    // Positions the input method gives count from the start of the text it was shown.
    const qsizetype surroundingStart = SurroundingText().Start;
    if (!event->commitString().isEmpty() || event->replacementLength() != 0) {
        EndComposition();
        // The commit replaces a range around the caret, or the selection.
        qsizetype from = SelectionStart();
        qsizetype to = SelectionEnd();
        if (event->replacementLength() != 0 || event->replacementStart() != 0) {
            const qsizetype start = CaretPosition() + event->replacementStart();
            const TextSegments::TSegment replaced =
                WholeCharacters(start, start + event->replacementLength());
            from = replaced.Start;
            to = replaced.End;
        }
        // Each commit begins a step of its own, which typing after it continues.
        buffer_.EndRun();
        Replace(from, to, FromOutside(event->commitString()), TEditKind::Typing);
    }
    for (const QInputMethodEvent::Attribute& a : event->attributes()) {
        if (a.type == QInputMethodEvent::Selection && event->preeditString().isEmpty()) {
            SetSelection(surroundingStart + a.start, surroundingStart + a.start + a.length);
        }
    }
    SetComposition(event->preeditString(), event->attributes());
    ScrollToCaret();
    UpdateInputMethod();
    update();
    event->accept();
}

TextSegments::TSegment MemoBox::SurroundingText() const {
    // The text around the caret, not a whole paragraph of megabytes, in whole characters.
    constexpr qsizetype kReach = 1000;
    const QStringView text = TextNear(CaretPosition());
    auto [start, end] = TextSegments::ParagraphAround(text, CaretPosition(), kReach);
    if (TextSegments::SplitsPair(text, start)) {
        ++start;
    }
    if (TextSegments::SplitsPair(text, end)) {
        --end;
    }
    return {start, end};
}

QVariant MemoBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    const QStringView text = TextNear(std::max(CaretPosition(), SelectionEnd()));
    const qsizetype caret = CaretPosition();
    const auto [start, end] = SurroundingText();
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return CaretRect();
    case Qt::ImFont:
        return font();
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImCursorPosition:
        return static_cast<int>(caret - start);
    case Qt::ImAnchorPosition:
        return static_cast<int>(std::clamp(static_cast<qsizetype>(buffer_.Anchor()), start, end) -
                                start);
    case Qt::ImSurroundingText:
        return text.mid(start, end - start).toString();
    case Qt::ImTextBeforeCursor:
        return text.mid(start, caret - start).toString();
    case Qt::ImTextAfterCursor:
        return text.mid(caret, end - caret).toString();
    case Qt::ImCurrentSelection:
        return text.mid(SelectionStart(), SelectionEnd() - SelectionStart()).toString();
    case Qt::ImAbsolutePosition:
        return static_cast<int>(caret);
    default:
        return QFrame::inputMethodQuery(query);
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
