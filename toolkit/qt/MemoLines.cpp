// The box's lines on screen: the text as shown (with what an input method composes), its lines
// wrapped at once near the view and the rest while idle, and each line laid out by Qt.

#include "MemoLines.h"

#include "../editor/TextRules.h"
#include "../editor/UnicodeLineBreaks.h"
#include "FontWidths.h"
#include "MemoComposition.h"
#include "MemoText.h"

#include <QTextLayout>
#include <QWidget>
#include <algorithm>

using namespace MemoText;

namespace {

// Pixels far beyond either end of any line, yet within what Qt's text layout can count.
constexpr int kLayoutReach = 1'000'000;
const TUnicodeLineBreaks kLineBreaks;

// A boundary the text rules find in a line's own text, as an offset in it: a line starts a
// grapheme, so its text decides where those on it start.
qsizetype InLine(std::size_t (*find)(const TTextView&, std::size_t), const QString& text,
                 qsizetype offset) {
    return static_cast<qsizetype>(
        find(TTextView(MemoText::View(text)), static_cast<std::size_t>(offset)));
}

// A position or line as the editing core counts it, as Qt counts it, and back.
qsizetype Signed(std::size_t n) {
    return static_cast<qsizetype>(n);
}
std::size_t Unsigned(qsizetype n) {
    return static_cast<std::size_t>(n);
}

// How many lines past an edit are wrapped at once beyond a few views' worth, and how many at a
// time while the box is idle: a millisecond or two of work each, so that a key pressed meanwhile
// waits no longer.
constexpr qsizetype kEditWrapMargin = 200;
constexpr std::size_t kIdleWrapLines = 1000;
// How long after an edit the idle wrap waits before it goes on: while the user types, the line
// table makes room where the typing is, and not in turn where the idle wrap has got to, which
// in a long text can lie megabytes of lines apart.
constexpr int kIdleAfterEditMs = 300;

} // namespace

MemoLines::MemoLines(QWidget& box, const TEditBuffer& buffer, const MemoComposition& composition)
    : box_(box), buffer_(buffer), composition_(composition), widths_(CharacterWidths(box.font())) {}

TTextView MemoLines::ShownView() const {
    // What is composed is held in the text store, shown in the text but no part of it.
    return buffer_.HeldView();
}

qsizetype MemoLines::ShownSize() const {
    return static_cast<qsizetype>(buffer_.Size()) + composition_.Size();
}

QChar MemoLines::ShownAt(qsizetype i) const {
    return ShownView()[static_cast<std::size_t>(i)];
}

QString MemoLines::ShownCopy(qsizetype from, qsizetype to) const {
    std::u16string scratch;
    const std::u16string_view piece = ShownView().Piece(
        static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), scratch);
    return QtView(piece).toString();
}

QString MemoLines::LineText(qsizetype line) const {
    return ShownCopy(LineStart(line), LineEnd(line));
}

void MemoLines::Relayout() {
    // The lines the view may show soon exactly, the rest while idle or as far as a jump needs.
    const auto now = static_cast<std::size_t>(topLine_ + 4 * VisibleLines() + kEditWrapMargin);
    lines_ = WrapFirstLines(ShownView(), WrapWidth(), widths_, kLineBreaks, now);
    if (!lines_.UpToDate()) {
        wrapOn_.start(0, &box_);
        wrapWaits_ = false;
    }
    ClampTopLine();
}

void MemoLines::FontChanged() {
    widths_ = CharacterWidths(box_.font());
    Relayout();
}

void MemoLines::RewrapAfterEdit(const TTextView& text, const TTextChange& change) {
    // Far enough past the edit to fill the view from anywhere near it.
    const auto limit = static_cast<std::size_t>(4 * VisibleLines() + kEditWrapMargin);
    RewrapLines(text, WrapWidth(), widths_, kLineBreaks, lines_, change.From, change.Removed,
                change.Inserted, limit);
    if (!lines_.UpToDate()) {
        WrapOnAfterEdit();
    }
}

void MemoLines::LeaveOutOfDate(const TTextView& text, const TTextChange& change) {
    ::LeaveOutOfDate(text, lines_, change.From, change.Removed, change.Inserted);
    WrapOnAfterEdit();
}

void MemoLines::WrapOnAfterEdit() {
    wrapOn_.start(kIdleAfterEditMs, &box_);
    wrapWaits_ = true;
}

template <class Change> void MemoLines::KeepingTheView(Change&& change) {
    const std::size_t top =
        lines_.Starts[static_cast<std::size_t>(std::min(topLine_, LineCount() - 1))];
    change();
    topLine_ = LineOf(static_cast<qsizetype>(top));
}

void MemoLines::WrapAround(qsizetype position, qsizetype before, qsizetype after) {
    KeepingTheView([&] {
        ::WrapAround(ShownView(), WrapWidth(), widths_, kLineBreaks, lines_,
                     static_cast<std::size_t>(std::clamp<qsizetype>(position, 0, ShownSize())),
                     static_cast<std::size_t>(std::max<qsizetype>(before, 0)),
                     static_cast<std::size_t>(std::max<qsizetype>(after, 0)));
    });
}

void MemoLines::WrapView() {
    WrapAround(LineStart(topLine_), 0, VisibleLines() + 1);
}

bool MemoLines::TimerFired(int timerId) {
    if (timerId != wrapOn_.timerId()) {
        return false;
    }
    if (wrapWaits_) {
        // Idle since the last edit: on without a pause.
        wrapOn_.start(0, &box_);
        wrapWaits_ = false;
    }
    // Lines in view that were wrapped from a guessed start may come out otherwise: the view
    // stays on its text, the caret stays in it if it was, and what changed is drawn anew.
    const qsizetype caretLine = LineOf(composition_.ShownCaret());
    const bool caretInView = caretLine >= topLine_ && caretLine < topLine_ + VisibleLines();
    const std::vector<std::size_t> shown = StartsInView();
    KeepingTheView([&] {
        if (ContinueWrapping(ShownView(), WrapWidth(), widths_, kLineBreaks, lines_,
                             kIdleWrapLines)) {
            wrapOn_.stop();
        }
    });
    ClampTopLine();
    if (caretInView) {
        ScrollToShow(LineOf(composition_.ShownCaret()));
    }
    if (StartsInView() != shown) {
        box_.update();
    }
    return true;
}

std::vector<std::size_t> MemoLines::StartsInView() const {
    std::vector<std::size_t> starts;
    for (qsizetype line = topLine_; line < std::min(LineCount(), topLine_ + VisibleLines() + 1);
         ++line) {
        starts.push_back(lines_.Starts[static_cast<std::size_t>(line)]);
    }
    return starts;
}

bool MemoLines::ScrollTo(qsizetype line) {
    // The lines from line on are wrapped first, which may change how many come before it: the
    // view goes to the text that line starts with.
    const qsizetype start = LineStart(std::clamp<qsizetype>(line, 0, LineCount() - 1));
    WrapAround(start, 0, VisibleLines());
    const qsizetype top = std::clamp<qsizetype>(LineOf(start), 0, LastTopLine());
    if (top == topLine_) {
        return false;
    }
    topLine_ = top;
    return true;
}

void MemoLines::ScrollToShow(qsizetype line) {
    if (line < topLine_) {
        topLine_ = line;
    } else if (line >= topLine_ + VisibleLines()) {
        topLine_ = line - VisibleLines() + 1;
    }
    ClampTopLine();
}

qsizetype MemoLines::LastTopLine() const {
    return std::max<qsizetype>(0, LineCount() - VisibleLines());
}

void MemoLines::ClampTopLine() {
    topLine_ = std::clamp<qsizetype>(topLine_, 0, LastTopLine());
}

int MemoLines::WrapWidth() const {
    return TextArea().width() * kSubpixels;
}

QRect MemoLines::TextArea() const {
    return box_.contentsRect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

int MemoLines::TextTop() const {
    return RowTop(topLine_);
}

int MemoLines::RowTop(qsizetype line) const {
    return RowTop(line, topLine_);
}

int MemoLines::RowTop(qsizetype line, qsizetype top) const {
    // The margin above the text belongs to its first line: scrolled, the text runs up to the
    // frame, as in a standard box. Lines far from the view (a screen reader asks for any) lie
    // far beyond either edge, within what the widget's coordinates can hold.
    const qsizetype row = TextArea().top() - (top > 0 ? kMargin : 0) + (line - top) * LineHeight();
    return static_cast<int>(std::clamp<qsizetype>(row, -kLayoutReach, kLayoutReach));
}

int MemoLines::LineHeight() const {
    return std::max(1, box_.fontMetrics().height());
}

qsizetype MemoLines::VisibleLines() const {
    return std::max(1, TextArea().height() / LineHeight());
}

qsizetype MemoLines::LineStart(qsizetype line) const {
    return static_cast<qsizetype>(lines_.Starts[static_cast<std::size_t>(line)]);
}

qsizetype MemoLines::LineEnd(qsizetype line) const {
    if (line + 1 >= LineCount()) {
        return ShownSize();
    }
    const qsizetype next = LineStart(line + 1);
    return IsLineBreak(ShownAt(next - 1).unicode()) ? next - 1 : next;
}

qsizetype MemoLines::LineOf(qsizetype position, bool atLineEnd) const {
    auto line = static_cast<qsizetype>(lines_.Starts.LineOf(static_cast<std::size_t>(position)));
    // At a soft wrap, the caret may belong to the end of the upper line.
    if (atLineEnd && line > 0 && position == LineStart(line) &&
        !IsLineBreak(ShownAt(position - 1).unicode())) {
        --line;
    }
    return line;
}

bool MemoLines::RightToLeftAt(qsizetype position) const {
    // A paragraph goes the way of its first letter that has a direction.
    constexpr qsizetype kReach = 1000;
    const qsizetype at = std::min(position, ShownSize());
    const qsizetype from = std::max<qsizetype>(0, at - kReach);
    const QString shown = ShownCopy(from, std::min(ShownSize(), at + kReach));
    const TextSegments::TSegment paragraph = TextSegments::ParagraphAround(shown, at - from);
    return TextSegments::RightToLeft(
        QStringView(shown).sliced(paragraph.Start, paragraph.End - paragraph.Start));
}

void MemoLines::LayOut(qsizetype line, QTextLayout& layout) const {
    const qsizetype start = LineStart(line);
    // A line separator is laid out with its line, as it ends a line inside a paragraph: the
    // spaces before it do not hang past the line's end, and a click right of them goes after
    // them, as in a standard box.
    const qsizetype end = LineEnd(line);
    const bool separated = end < ShownSize() && ShownAt(end) == QChar::LineSeparator;
    layout.setText(WithReplacementMarks(LineText(line)) +
                   (separated ? QString(QChar::LineSeparator) : QString()) +
                   DirectionAfter(separated ? end + 1 : end));
    layout.setFont(box_.font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    // A right-to-left paragraph is drawn from the right edge.
    const bool rightToLeft = RightToLeftAt(start);
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeading);
    option.setTabStopDistance(8 * box_.fontMetrics().horizontalAdvance(u'0'));
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    if (composition_.Composing()) {
        layout.setFormats(composition_.FormatsOn(start, LineEnd(line) - start));
    }
    layout.beginLayout();
    QTextLine laidOut = layout.createLine();
    // Never wraps: the box's own lines are short already.
    laidOut.setLineWidth(rightToLeft ? TextArea().width() : kLayoutReach);
    laidOut.setPosition({0, 0});
    layout.endLayout();
}

QString MemoLines::DirectionAfter(qsizetype end) const {
    // Qt lays out a paragraph whole, so the spaces and punctuation that end a wrapped line take
    // their direction from the text on the next line too. A line laid out alone gets a mark
    // after its end that takes no room, of the direction the first letter or number after it
    // gives them; at a paragraph's end, none.
    constexpr std::size_t kReach = 256;
    const TTextView shown = ShownView();
    const std::size_t last = std::min(shown.size(), static_cast<std::size_t>(end) + kReach);
    std::size_t length = 1;
    for (auto i = static_cast<std::size_t>(end); i < last; i += length) {
        const char32_t c = CharacterAt(shown, i, length);
        if (c < 0x10000 && TextSegments::EndsParagraph(static_cast<char16_t>(c))) {
            break;
        }
        switch (QChar::direction(c)) {
        case QChar::DirL:
            return QString(QChar(0x200E)); // left-to-right mark
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
            return QString(QChar(0x200F)); // right-to-left mark
        case QChar::DirEN:
            // A European number after left-to-right letters is read as one of them.
            return QString(QChar(LeftToRightBefore(end) ? 0x200E : 0x200F));
        default:
            break;
        }
    }
    return {};
}

bool MemoLines::LeftToRightBefore(qsizetype end) const {
    // The last letter with a direction before end in its paragraph, or the paragraph's own.
    constexpr std::size_t kReach = 1000;
    const TTextView shown = ShownView();
    const auto to = static_cast<std::size_t>(end);
    const std::size_t first = to > kReach ? to - kReach : 0;
    for (std::size_t i = to; i > first;) {
        i = CharacterBefore(shown, i);
        std::size_t length = 1;
        const char32_t c = CharacterAt(shown, i, length);
        if (c < 0x10000 && TextSegments::EndsParagraph(static_cast<char16_t>(c))) {
            break;
        }
        switch (QChar::direction(c)) {
        case QChar::DirL:
            return true;
        case QChar::DirR:
        case QChar::DirAL:
            return false;
        default:
            break;
        }
    }
    return !RightToLeftAt(end);
}

qreal MemoLines::XOf(qsizetype line, qsizetype position) const {
    QTextLayout layout;
    LayOut(line, layout);
    return layout.lineAt(0).cursorToX(static_cast<int>(position - LineStart(line)));
}

qsizetype MemoLines::PositionAtX(qsizetype line, qreal x, bool& atLineEnd) const {
    QTextLayout layout;
    LayOut(line, layout);
    x = std::clamp<qreal>(x, -kLayoutReach, kLayoutReach);
    const qsizetype offset = layout.lineAt(0).xToCursor(x);
    // The layout may give a place inside a character (within a Devanagari conjunct): its start.
    // A line starts a grapheme: its own text decides where those on it start.
    const qsizetype start = LineStart(line);
    const QString text = LineText(line);
    const qsizetype position = start + InLine(TextRules::GraphemeStart, text, offset);
    // Right of a soft-wrapped line's end the caret stays on that line, before its last
    // character (the space it ends with, or the last of a word cut there), as in a standard box;
    // on the right half of that character it goes to its end, the next line's start.
    atLineEnd = false;
    qsizetype ink = text.size(); // the line without the spaces it ends with
    while (ink > 0 && text[ink - 1].isSpace()) {
        --ink;
    }
    const qreal inkX = layout.lineAt(0).cursorToX(static_cast<int>(ink));
    // Where the spaces go right to left (between right-to-left words), they lie inside the
    // line, not at its right end; the caret still stays on a soft-wrapped line, before them.
    if (ink < text.size() && inkX > layout.lineAt(0).cursorToX(static_cast<int>(text.size()))) {
        return position == LineEnd(line) && SoftWrapped(line)
                   ? start + InLine(TextRules::PreviousGrapheme, text, text.size())
                   : position;
    }
    // The spaces a soft wrap leaves at a line's end take no room there in a standard box: right
    // of the text before them is right of the line, wherever over them it is.
    if (SoftWrapped(line) && ink < text.size() && x > 0 && x >= inkX && !RightToLeftAt(start)) {
        return start + InLine(TextRules::PreviousGrapheme, text, text.size());
    }
    if (position != LineEnd(line) || line + 1 >= LineCount() ||
        IsLineBreak(ShownAt(position).unicode()) || position == start) {
        return HangingSpacesEnd(line, x, layout, text, position);
    }
    return x >= inkX ? start + InLine(TextRules::PreviousGrapheme, text, position - start)
                     : position;
}

qsizetype MemoLines::HangingSpacesEnd(qsizetype line, qreal x, const QTextLayout& layout,
                                      const QString& text, qsizetype position) const {
    // Spaces that end a line and run past the box's right edge hang there, no part of the
    // line's width: a place anywhere right of the text before them is the line's end, as in a
    // standard box: after all of them, or on a soft-wrapped line before the last, so that the
    // caret stays on the line.
    const qsizetype start = LineStart(line);
    const qsizetype end = LineEnd(line);
    qsizetype ink = end - start;
    while (ink > 0 && text[ink - 1] == u' ') {
        --ink;
    }
    if (position == end || position < start + ink) {
        return position;
    }
    const QTextLine laidOut = layout.lineAt(0);
    const bool hanging = laidOut.cursorToX(static_cast<int>(end - start)) > TextArea().width();
    if (!hanging || x < laidOut.cursorToX(static_cast<int>(ink)) || RightToLeftAt(start)) {
        return position;
    }
    return SoftWrapped(line) ? end - 1 : end;
}

bool MemoLines::SoftWrapped(qsizetype line) const {
    return line + 1 < LineCount() && !IsLineBreak(ShownAt(LineEnd(line)).unicode());
}

qsizetype MemoLines::LineAtY(int y) const {
    const int below = y - TextTop();
    // Rows above the text area count as lines above the top one.
    const int row = below >= 0 ? below / LineHeight() : (below + 1) / LineHeight() - 1;
    return std::clamp<qsizetype>(topLine_ + row, 0, LineCount() - 1);
}

qsizetype MemoLines::ShownPositionAt(QPoint point, bool& atLineEnd) const {
    return PositionAtX(LineAtY(point.y()), point.x() - TextArea().left(), atLineEnd);
}

qsizetype MemoLines::ClickedPosition(QPoint point, bool& atLineEnd) const {
    atLineEnd = false;
    if (BelowTheText(point)) {
        return static_cast<qsizetype>(buffer_.Size());
    }
    if (topLine_ == 0 && point.y() < TextArea().top()) {
        return 0;
    }
    return ShownPositionAt(point, atLineEnd);
}

bool MemoLines::BelowTheText(QPoint point) const {
    return point.y() >= TextTop() + (LineCount() - topLine_) * LineHeight();
}

QRect MemoLines::CharacterRect(qsizetype position) const {
    const QRect area = TextArea();
    const qsizetype line = LineOf(position);
    const int x = static_cast<int>(XOf(line, position));
    const qsizetype start = LineStart(line);
    const int width =
        position < LineEnd(line)
            ? static_cast<int>(XOf(line, start + InLine(TextRules::NextGrapheme, LineText(line),
                                                        position - start))) -
                  x
            : 0;
    return {area.left() + x, RowTop(line), width, LineHeight()};
}

QRect MemoLines::CaretRect(qsizetype line, qsizetype position) const {
    const QRect area = TextArea();
    const int x = std::min(area.left() + static_cast<int>(XOf(line, position)), area.right());
    return {x, RowTop(line), 1, LineHeight()};
}

std::size_t MemoLines::ScreenLineCount() const {
    return Unsigned(LineCount());
}

std::size_t MemoLines::ScreenLineStart(std::size_t line) const {
    return Unsigned(LineStart(Signed(line)));
}

std::size_t MemoLines::ScreenLineEnd(std::size_t line) const {
    return Unsigned(LineEnd(Signed(line)));
}

std::size_t MemoLines::ScreenLineOf(std::size_t position) const {
    return Unsigned(LineOf(Signed(position)));
}

bool MemoLines::EndsInSoftWrap(std::size_t line) const {
    return SoftWrapped(Signed(line));
}

double MemoLines::XOnLine(std::size_t line, std::size_t position) const {
    return XOf(Signed(line), Signed(position));
}

TLineLayout::TPlace MemoLines::PlaceAtX(std::size_t line, double x) const {
    bool atLineEnd = false;
    const qsizetype position = PositionAtX(Signed(line), x, atLineEnd);
    return {Unsigned(position), atLineEnd};
}

bool MemoLines::ParagraphRightToLeft(std::size_t position) const {
    return RightToLeftAt(Signed(position));
}

std::size_t MemoLines::LinesInView() const {
    return Unsigned(VisibleLines());
}

std::size_t MemoLines::ViewTop() const {
    return Unsigned(TopLine());
}

int MemoLines::RowTopWithTop(std::size_t line, std::size_t top) const {
    return RowTop(Signed(line), Signed(top));
}

void MemoLines::WrapNear(std::size_t position, std::size_t before, std::size_t after) {
    WrapAround(Signed(position), Signed(before), Signed(after));
}
