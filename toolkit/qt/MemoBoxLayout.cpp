// The box's lines on screen: the text as shown (with what an input method composes), its lines
// wrapped at once near the view and the rest while idle, and each line laid out by Qt.

#include "MemoBox.h"
#include "MemoBoxParts.h"
#include "TextBoundaries.h"

#include <QTextLayout>
#include <algorithm>

using namespace MemoBoxParts;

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
    return TextSegments::RightToLeft(
        QStringView(shown).sliced(paragraph.Start, paragraph.End - paragraph.Start));
}

void MemoBox::LayOut(qsizetype line, QTextLayout& layout) const {
    const qsizetype start = LineStart(line);
    // A line separator is laid out with its line, as it ends a line inside a paragraph: the
    // spaces before it do not hang past the line's end, and a click right of them goes after
    // them, as in a standard box.
    const qsizetype end = LineEnd(line);
    const bool separated = end < ShownSize() && ShownAt(end) == QChar::LineSeparator;
    layout.setText(WithReplacementMarks(LineText(line)) +
                   (separated ? QString(QChar::LineSeparator) : QString()));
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
