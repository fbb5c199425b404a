#include "MemoBox.h"

#include "../Application.h"
#include "FontWidths.h"
#include "MemoAccessible.h"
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

constexpr int kMargin = 2;              // between the frame and the text
constexpr int kAutoScrollInterval = 50; // milliseconds between lines while dragging past an edge
// Pixels far beyond either end of any line, yet within what Qt's text layout can count.
constexpr int kLayoutReach = 1'000'000;
const TUnicodeLineBreaks kLineBreaks;
// How many lines past an edit are wrapped at once beyond a few views' worth, and how many at a
// time while the box is idle: a few milliseconds' work each.
constexpr qsizetype kEditWrapMargin = 200;
constexpr std::size_t kIdleWrapLines = 20000;
// A text up to this many units is wrapped whole when it is set, in a few milliseconds.
constexpr std::size_t kWrapAtOnce = 1 << 20;

std::u16string_view View(QStringView text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QStringView QtView(std::u16string_view text) {
    return {text.data(), static_cast<qsizetype>(text.size())};
}

// Text with a replacement mark for each lone surrogate (a byte kept by the narrow text, or half
// a pair), the same length: what is drawn, what other programs get, and what the box takes from
// them, so that the only lone surrogates in a box are the bytes it was given to keep.
QString WithReplacementMarks(QStringView text) {
    QString drawn = text.toString();
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        if (drawn[i].isHighSurrogate() && i + 1 < drawn.size() && drawn[i + 1].isLowSurrogate()) {
            ++i;
        } else if (drawn[i].isSurrogate()) {
            drawn[i] = QChar(0xFFFD);
        }
    }
    return drawn;
}

// Text from the clipboard, an input method or a screen reader, as the box holds it: its line
// breaks the box's own, and no lone surrogate.
QString FromOutside(QStringView outside) {
    QString text = WithReplacementMarks(outside);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// Whether typed text is something to insert: anything but control characters, which keys such as
// Escape or Ctrl+letters carry.
bool IsInsertable(QStringView typed) {
    return !typed.isEmpty() && std::none_of(typed.begin(), typed.end(), [](QChar c) {
        return c.category() == QChar::Other_Control;
    });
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
    MemoAccessible::Install();
}

QStringView MemoBox::Text() const {
    return QtView(buffer_.Text());
}

void MemoBox::SetText(std::u16string text) {
    EndComposition();
    std::u16string old;
    if (QAccessible::isActive()) {
        old = buffer_.Text();
    }
    buffer_.SetText(std::move(text));
    caretAtLineEnd_ = false;
    goalX_ = -1;
    topLine_ = 0;
    Relayout();
    MemoAccessible::TextChanged(*this, 0, QtView(old), Text());
    MemoAccessible::CaretMoved(*this);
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
    Replace(start, end, FromOutside(with), TEditKind::Other);
}

qsizetype MemoBox::CaretStop(qsizetype position) const {
    return TextSegments::GraphemeStart(Text(), std::clamp<qsizetype>(position, 0, Text().size()));
}

TextSegments::TSegment MemoBox::WholeCharacters(qsizetype from, qsizetype to) const {
    // A range from outside that cuts a surrogate pair takes all of it: half a pair left beside
    // a kept byte would read as another character.
    const QStringView text = Text();
    const auto inPair = [&](qsizetype at) {
        return at > 0 && at < text.size() && text[at].isLowSurrogate() &&
               text[at - 1].isHighSurrogate();
    };
    from = std::clamp<qsizetype>(from, 0, text.size());
    to = std::clamp<qsizetype>(to, from, text.size());
    const bool insertion = from == to;
    if (inPair(from)) {
        --from;
    }
    if (insertion) {
        return {from, from}; // before the pair, taking nothing
    }
    if (inPair(to)) {
        ++to;
    }
    return {from, to};
}

QRect MemoBox::CharacterRect(qsizetype position) const {
    qsizetype at = std::clamp<qsizetype>(position, 0, Text().size());
    if (Composing() && at >= CaretPosition()) {
        at += preedit_.size(); // the text after the caret shows after the composition
    }
    const QRect area = TextArea();
    const qsizetype line = LineOf(at);
    const int x = XOf(line, at);
    const int width =
        at < LineEnd(line) ? XOf(line, TextBoundaries::NextGrapheme(Shown(), at)) - x : 0;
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
    return TextSegments::GraphemeStart(Text(), std::max(CaretPosition(), shown - preedit_.size()));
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

QStringView MemoBox::Shown() const {
    return Composing() ? QtView(composedText_) : Text();
}

const std::vector<std::size_t>& MemoBox::ShownLines() const {
    return Composing() ? composedLines_.Starts : lines_.Starts;
}

TScreenLines& MemoBox::ShownScreenLines() {
    return Composing() ? composedLines_ : lines_;
}

void MemoBox::RewrapAfterEdit(std::u16string_view text, TScreenLines& lines,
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
        ContinueWrapping(View(Shown()), TextArea().width(), widths_, kLineBreaks, lines, limit);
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
    lines_ = FirstLines(buffer_.Text());
    if (Composing()) {
        composedLines_ = FirstLines(composedText_);
    }
    if (!ShownScreenLines().UpToDate()) {
        wrapOn_.start(0, this);
    }
    topLine_ = std::clamp<qsizetype>(topLine_, 0, LastTopLine());
}

TScreenLines MemoBox::FirstLines(std::u16string_view text) const {
    const int width = TextArea().width();
    if (text.size() <= kWrapAtOnce) {
        return {WrapLines(text, width, widths_, kLineBreaks)};
    }
    // The lines the view may show soon, exactly; after them, lines of the length of those stand
    // in until the box wraps the rest while idle, or as far as a jump needs.
    TScreenLines lines{{0}, 0};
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
        return Shown().size();
    }
    const qsizetype next = LineStart(line + 1);
    return Shown()[next - 1] == u'\n' ? next - 1 : next;
}

qsizetype MemoBox::LineOf(qsizetype position, bool atLineEnd) const {
    const std::vector<std::size_t>& lines = ShownLines();
    const auto after =
        std::upper_bound(lines.begin(), lines.end(), static_cast<std::size_t>(position));
    qsizetype line = (after - lines.begin()) - 1;
    // At a soft wrap, the caret may belong to the end of the upper line.
    if (atLineEnd && line > 0 && position == LineStart(line) && Shown()[position - 1] != u'\n') {
        --line;
    }
    return line;
}

void MemoBox::LayOut(qsizetype line, QTextLayout& layout) const {
    const qsizetype start = LineStart(line);
    layout.setText(WithReplacementMarks(Shown().mid(start, LineEnd(line) - start)));
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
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
    laidOut.setLineWidth(kLayoutReach); // never wraps: the box's own lines are short already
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
    // Qt's layout (6.4) offers a cursor position between the halves of a flag that follows an
    // emoji: the caret stops only where the box's own graphemes end.
    const qsizetype position =
        std::max(LineStart(line), TextSegments::GraphemeStart(Shown(), LineStart(line) + offset));
    // Right of a soft-wrapped line's end the caret stays on that line.
    atLineEnd = position == LineEnd(line) && line + 1 < LineCount() && Shown()[position] != u'\n';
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

template <class Action> void MemoBox::Guarded(Action&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        update();
        Application->ShowException(error);
    }
}

void MemoBox::Replace(qsizetype from, qsizetype to, QStringView with, TEditKind kind) {
    EndComposition();
    std::u16string removed;
    if (QAccessible::isActive()) {
        removed = View(Text().mid(from, to - from));
    }
    const TTextChange change = buffer_.Replace(static_cast<std::size_t>(from),
                                               static_cast<std::size_t>(to), View(with), kind);
    if (change.Removed == 0 && change.Inserted == 0) {
        return;
    }
    try {
        RewrapAfterEdit(buffer_.Text(), lines_, change);
    } catch (...) {
        // No half edit: the text goes back to how it was, laid out anew.
        buffer_.RollBack();
        Relayout();
        throw;
    }
    TextChanged(change, QtView(removed));
}

void MemoBox::TextChanged(const TTextChange& change, QStringView removed) {
    topLine_ = std::clamp<qsizetype>(topLine_, 0, LastTopLine());
    caretAtLineEnd_ = false;
    goalX_ = -1;
    MemoAccessible::TextChanged(
        *this, static_cast<qsizetype>(change.From), removed,
        Text().mid(static_cast<qsizetype>(change.From), static_cast<qsizetype>(change.Inserted)));
    MemoAccessible::CaretMoved(*this);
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
        removed = buffer_.Text().substr(next->From, next->Removed);
    }
    const std::size_t anchor = buffer_.Anchor();
    const std::size_t caret = buffer_.Caret();
    if (const auto change = (buffer_.*step)()) {
        try {
            RewrapAfterEdit(buffer_.Text(), lines_, *change);
        } catch (...) {
            // The step goes back on its history, the text and selection as they were, as after
            // a failed edit.
            step == &TEditBuffer::Undo ? buffer_.Redo() : buffer_.Undo();
            buffer_.Select(anchor, caret);
            Relayout();
            throw;
        }
        TextChanged(*change, QtView(removed));
    }
}

void MemoBox::Copy() const {
    if (buffer_.HasSelection()) {
        // A kept byte means nothing to other programs: they get a replacement mark for it.
        QApplication::clipboard()->setText(
            WithReplacementMarks(Text().mid(SelectionStart(), SelectionEnd() - SelectionStart())));
    }
}

void MemoBox::Cut() {
    Copy();
    DeleteSelectionOr(0, 0, TEditKind::Other);
}

void MemoBox::Paste(QClipboard::Mode mode) {
    const QString pasted = FromOutside(QApplication::clipboard()->text(mode));
    if (!pasted.isEmpty() || buffer_.HasSelection()) {
        Replace(SelectionStart(), SelectionEnd(), pasted, TEditKind::Other);
    }
}

void MemoBox::SelectAll() {
    // The view stays where it is, as in a standard box.
    const qsizetype top = topLine_;
    SetSelection(0, Text().size());
    SetTopLine(top);
    PublishPrimarySelection();
}

void MemoBox::PublishPrimarySelection() const {
    QClipboard* clipboard = QApplication::clipboard();
    if (buffer_.HasSelection() && clipboard->supportsSelection()) {
        clipboard->setText(
            WithReplacementMarks(Text().mid(SelectionStart(), SelectionEnd() - SelectionStart())),
            QClipboard::Selection);
    }
}

void MemoBox::MoveCaret(qsizetype position, bool extend, bool atLineEnd) {
    const bool hadSelection = buffer_.HasSelection();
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
    ScrollToCaret();
    RestartBlinking();
    MemoAccessible::CaretMoved(*this);
    if (hadSelection || buffer_.HasSelection()) {
        MemoAccessible::SelectionChanged(*this);
    }
    UpdateInputMethod();
    update();
}

void MemoBox::MoveVertically(qsizetype lines, bool extend) {
    WrapOnThrough(CaretLine() + std::max<qsizetype>(lines, 0) + 1);
    const qsizetype line = CaretLine();
    if (goalX_ < 0) {
        goalX_ = XOf(line, CaretPosition());
    }
    const qsizetype target = std::clamp<qsizetype>(line + lines, 0, LineCount() - 1);
    const int goal = goalX_;
    // On the first or last line Up or Down has nowhere to go, and the caret stays.
    if (target != line) {
        bool atLineEnd = false;
        const qsizetype position = TextPosition(PositionAtX(target, goal, atLineEnd));
        MoveCaret(position, extend, atLineEnd);
    }
    goalX_ = goal;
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
    // The text and lines with the composition are made aside, and kept only once all is made.
    std::u16string composed;
    TScreenLines lines;
    if (!Composing()) {
        // Composing replaces the selection, as typing does; a composition that cannot start
        // leaves it as it was, as a failed edit does.
        const bool replacing = buffer_.HasSelection();
        const qsizetype from = SelectionStart();
        DeleteSelectionOr(0, 0, TEditKind::Other);
        try {
            composed = buffer_.Text();
            composed.insert(buffer_.Caret(), View(preedit));
            lines = lines_;
            RewrapAfterEdit(composed, lines,
                            {buffer_.Caret(), 0, static_cast<std::size_t>(preedit.size())});
        } catch (...) {
            if (replacing) {
                buffer_.RollBack();
                Relayout();
                MemoAccessible::TextChanged(*this, from, {},
                                            Text().mid(from, SelectionEnd() - from));
            }
            throw;
        }
    } else {
        composed = composedText_;
        composed.replace(buffer_.Caret(), static_cast<std::size_t>(preedit_.size()), View(preedit));
        lines = composedLines_;
        RewrapAfterEdit(composed, lines,
                        {buffer_.Caret(), static_cast<std::size_t>(preedit_.size()),
                         static_cast<std::size_t>(preedit.size())});
    }
    composedText_ = std::move(composed);
    composedLines_ = std::move(lines);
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
    preedit_.clear();
    preeditAttributes_.clear();
    composedText_ = {};
    composedLines_ = {};
    if (!lines_.UpToDate()) {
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
        const bool caretVisible = Composing() ? preeditCursorShown_ : hasFocus() && caretShown_;
        if (line == caretLine && caretVisible) {
            const QRect caret = CaretRect();
            painter.fillRect(caret, colours.color(QPalette::Text));
        }
    }
}

bool MemoBox::HandleStandardKey(QKeyEvent* event) {
    const qsizetype caret = CaretPosition();
    const QStringView text = Text();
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
         [&] { return text.size(); }},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine,
         [&] { return TextPosition(LineStart(line)); }},
    };
    for (const Motion& motion : motions) {
        if (event->matches(motion.move) || event->matches(motion.select)) {
            MoveCaret(motion.to(), event->matches(motion.select));
            return true;
        }
    }
    if (event->matches(QKeySequence::MoveToEndOfLine) ||
        event->matches(QKeySequence::SelectEndOfLine)) {
        MoveCaret(TextPosition(LineEnd(line)), event->matches(QKeySequence::SelectEndOfLine),
                  line + 1 < LineCount());
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        DeleteSelectionOr(TextBoundaries::PreviousWordStart(text, caret), caret,
                          TEditKind::Backspace);
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        DeleteSelectionOr(caret, TextBoundaries::NextWordStart(text, caret), TEditKind::Delete);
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
    const QStringView text = Text();
    if (HandleStandardKey(event)) {
        if (shift) {
            PublishPrimarySelection();
        }
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        InsertTyped(u"\n");
        break;
    case Qt::Key_Backspace:
        DeleteSelectionOr(TextBoundaries::PreviousGrapheme(text, caret), caret,
                          TEditKind::Backspace);
        break;
    case Qt::Key_Delete:
        DeleteSelectionOr(caret, TextBoundaries::NextGrapheme(text, caret), TEditKind::Delete);
        break;
    case Qt::Key_Left:
        if (buffer_.HasSelection() && !shift) {
            MoveCaret(SelectionStart(), false);
        } else {
            MoveCaret(TextBoundaries::PreviousGrapheme(text, caret), shift);
        }
        break;
    case Qt::Key_Right:
        if (buffer_.HasSelection() && !shift) {
            MoveCaret(SelectionEnd(), false);
        } else {
            MoveCaret(TextBoundaries::NextGrapheme(text, caret), shift);
        }
        break;
    case Qt::Key_Up:
        MoveVertically(-1, shift);
        break;
    case Qt::Key_Down:
        MoveVertically(1, shift);
        break;
    case Qt::Key_PageUp:
        MoveVertically(-VisibleLines(), shift);
        break;
    case Qt::Key_PageDown:
        MoveVertically(VisibleLines(), shift);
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
    const QStringView text = Text();
    auto [start, end] = TextSegments::ParagraphAround(text, CaretPosition(), kReach);
    if (start > 0 && text[start].isLowSurrogate() && text[start - 1].isHighSurrogate()) {
        ++start;
    }
    if (end < text.size() && text[end].isLowSurrogate() && text[end - 1].isHighSurrogate()) {
        --end;
    }
    return {start, end};
}

QVariant MemoBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    const QStringView text = Text();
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

void MemoBox::SelectByDrag(QPoint point) {
    if (dragUnit_ == DragUnit::Character) {
        bool atLineEnd = false;
        const qsizetype at =
            PositionAtX(LineAtY(point.y()), point.x() - TextArea().left(), atLineEnd);
        MoveCaret(at, true, atLineEnd);
        return;
    }
    // The word or paragraph first clicked stays selected, the drag grows it by whole units.
    const qsizetype position = PositionAt(point);
    const TextSegments::TSegment unit = dragUnit_ == DragUnit::Word
                                            ? TextBoundaries::WordAt(Text(), position)
                                            : TextSegments::ParagraphAround(Text(), position);
    if (unit.Start < dragOrigin_.Start) {
        SetSelection(dragOrigin_.End, unit.Start);
    } else {
        SetSelection(dragOrigin_.Start, std::max(unit.End, dragOrigin_.End));
    }
}

void MemoBox::mousePressEvent(QMouseEvent* event) {
    CommitComposition();
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        dragPoint_ = point;
        const bool tripleClick =
            tripleClick_.isActive() &&
            (point - doubleClickPoint_).manhattanLength() < QApplication::startDragDistance();
        tripleClick_.stop();
        if (tripleClick) {
            dragUnit_ = DragUnit::Paragraph;
            dragOrigin_ = TextSegments::ParagraphAround(Text(), PositionAt(point));
            SetSelection(dragOrigin_.Start, dragOrigin_.End);
        } else {
            dragUnit_ = DragUnit::Character;
            bool atLineEnd = false;
            const qsizetype position =
                PositionAtX(LineAtY(point.y()), point.x() - TextArea().left(), atLineEnd);
            MoveCaret(position, event->modifiers().testFlag(Qt::ShiftModifier), atLineEnd);
        }
    } else if (event->button() == Qt::MiddleButton &&
               QApplication::clipboard()->supportsSelection()) {
        MoveCaret(PositionAt(point), false);
        Paste(QClipboard::Selection);
    }
    event->accept(); // so that the moves of a drag come here
}

void MemoBox::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !event->buttons().testFlag(Qt::LeftButton)) {
        return;
    }
    dragPoint_ = event->position().toPoint();
    // Past the top or bottom the box goes on scrolling while the mouse is held there.
    const bool outside = dragPoint_.y() < TextArea().top() || dragPoint_.y() > TextArea().bottom();
    if (outside && !autoScroll_.isActive()) {
        autoScroll_.start(kAutoScrollInterval, this);
    } else if (!outside) {
        autoScroll_.stop();
    }
    SelectByDrag(dragPoint_);
}

void MemoBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
        autoScroll_.stop();
        PublishPrimarySelection();
    }
}

void MemoBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    CommitComposition();
    const QPoint point = event->position().toPoint();
    dragging_ = true;
    dragUnit_ = DragUnit::Word;
    QTextLayout layout;
    const qsizetype line = LineAtY(point.y());
    LayOut(line, layout);
    // The character under the pointer, not the caret position nearest to it.
    const qsizetype at =
        LineStart(line) + layout.lineAt(0).xToCursor(std::clamp(point.x() - TextArea().left(),
                                                                -kLayoutReach, kLayoutReach),
                                                     QTextLine::CursorOnCharacter);
    dragOrigin_ = TextBoundaries::WordAt(Text(), at);
    SetSelection(dragOrigin_.Start, dragOrigin_.End);
    doubleClickPoint_ = point;
    tripleClick_.start(QApplication::doubleClickInterval(), this);
    PublishPrimarySelection();
}

void MemoBox::wheelEvent(QWheelEvent* event) {
    // Fine steps (a touchpad, a free-spinning wheel) add up until they make a whole line.
    if (!event->pixelDelta().isNull()) {
        wheelRemainder_ += event->pixelDelta().y();
        const int lines = wheelRemainder_ / LineHeight();
        wheelRemainder_ -= lines * LineHeight();
        SetTopLine(topLine_ - lines);
    } else {
        wheelRemainder_ += event->angleDelta().y() * QApplication::wheelScrollLines();
        const int lines = wheelRemainder_ / 120;
        wheelRemainder_ -= lines * 120;
        SetTopLine(topLine_ - lines);
    }
    event->accept();
}

void MemoBox::ShowContextMenu(QPoint globalPosition) {
    CommitComposition();
    const bool selection = buffer_.HasSelection();
    QMenu menu(this);
    const auto add = [&](const QString& caption, bool enabled, auto action) {
        menu.addAction(caption, this, [this, action] { Guarded(action); })->setEnabled(enabled);
    };
    add(QStringLiteral("撤消(&U)"), buffer_.CanUndo(), [this] { Undo(); });
    add(QStringLiteral("重做(&R)"), buffer_.CanRedo(), [this] { Redo(); });
    menu.addSeparator();
    add(QStringLiteral("剪切(&T)"), selection, [this] { Cut(); });
    add(QStringLiteral("复制(&C)"), selection, [this] { Copy(); });
    add(QStringLiteral("粘贴(&P)"), !QApplication::clipboard()->text().isEmpty(),
        [this] { Paste(QClipboard::Clipboard); });
    add(QStringLiteral("删除(&D)"), selection,
        [this] { DeleteSelectionOr(0, 0, TEditKind::Other); });
    menu.addSeparator();
    add(QStringLiteral("全选(&A)"), !Text().isEmpty(), [this] { SelectAll(); });
    menu.exec(globalPosition);
}

void MemoBox::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint at = event->reason() == QContextMenuEvent::Mouse
                          ? event->globalPos()
                          : mapToGlobal(CaretRect().bottomLeft());
    ShowContextMenu(at);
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
        if (ContinueWrapping(View(Shown()), TextArea().width(), widths_, kLineBreaks, lines,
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
