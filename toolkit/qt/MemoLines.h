#pragma once

// The box's lines on screen: the text as shown (with what an input method composes in it), its
// lines wrapped at once near the view and the rest while idle, which of them is at the top, and
// each line laid out by Qt, to draw it and to find the positions on it.

#include "../editor/CharacterWidths.h"
#include "../editor/EditBuffer.h"
#include "../editor/LineLayout.h"
#include "../editor/ScreenLines.h"

#include <QBasicTimer>
#include <QChar>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

class MemoComposition;
class QTextLayout;
class QWidget;

class MemoLines : public TLineLayout {
public:
    // Pixels between the frame and the text.
    static constexpr int kMargin = 2;

    // The lines of buffer's text with what composition composes in it, wrapped at the width of
    // box's text area in box's font; the idle wrap's timer goes to box, which hands it back to
    // TimerFired.
    MemoLines(QWidget& box, const TEditBuffer& buffer, const MemoComposition& composition);

    // The text on screen: the text's own, or while composing the text with the composition in
    // it; its size, a unit of it and a copy of [from, to).
    TTextView ShownView() const override;
    qsizetype ShownSize() const;
    QChar ShownAt(qsizetype i) const;
    QString ShownCopy(qsizetype from, qsizetype to) const;
    // The text of line without its line break.
    QString LineText(qsizetype line) const;

    // Lays the text out anew: the lines in and near the view at once, the rest while idle.
    void Relayout();
    // Measures the characters anew in the box's font, and lays the text out anew.
    void FontChanged();
    // Lines an edit of text (the text shown after it) left out of date are wrapped anew a little
    // at a time while the box is idle, and at once where they are about to be shown.
    void RewrapAfterEdit(const TTextView& text, const TTextChange& change);
    // Brings the lines up to date with an edit without wrapping: from where it may change them
    // they are left to be wrapped while idle. For when even the lines near it find no memory.
    void LeaveOutOfDate(const TTextView& text, const TTextChange& change);
    // Wraps the line holding position (in the text shown), before lines before it and after
    // lines after it, as they are to be shown, the view staying on the text it shows; and the
    // lines in view.
    void WrapAround(qsizetype position, qsizetype before, qsizetype after);
    void WrapView();
    // Wraps a little of the lines out of date when the timer is the idle wrap's, which runs
    // while any are.
    bool TimerFired(int timerId);

    // Scrolling, in lines on screen. ScrollTo puts line at the top, as far as the lines go, and
    // tells whether the view moved; ScrollToShow scrolls as little as brings line into view.
    qsizetype TopLine() const { return topLine_; }
    bool ScrollTo(qsizetype line);
    void ScrollToShow(qsizetype line);
    void ScrollToTop() { topLine_ = 0; }
    qsizetype LastTopLine() const;
    // Keeps the top line within the lines there are, after they changed.
    void ClampTopLine();

    qsizetype LineCount() const { return static_cast<qsizetype>(lines_.Starts.size()); }
    qsizetype VisibleLines() const;
    qsizetype LineStart(qsizetype line) const;
    // Where line ends, before its line break if it has one.
    qsizetype LineEnd(qsizetype line) const;
    qsizetype LineOf(qsizetype position, bool atLineEnd = false) const;
    // Whether line ends where the box wrapped a paragraph, not at a line break or the text's end.
    bool SoftWrapped(qsizetype line) const;
    // Whether the paragraph holding position (in the text shown) goes from right to left.
    bool RightToLeftAt(qsizetype position) const;

    // The laid-out line as it is drawn: marks joined, right-to-left runs in their order.
    void LayOut(qsizetype line, QTextLayout& layout) const;
    // Pixels from the start of line to position, in fractions as Qt's layout counts them, and
    // the position in line nearest to x.
    qreal XOf(qsizetype line, qsizetype position) const;
    qsizetype PositionAtX(qsizetype line, qreal x, bool& atLineEnd) const;
    qsizetype LineAtY(int y) const;
    // The position shown nearest to point in the widget's coordinates.
    qsizetype ShownPositionAt(QPoint point, bool& atLineEnd) const;
    // Where a click at point puts the caret: below the last line the text's end, above the
    // first its start.
    qsizetype ClickedPosition(QPoint point, bool& atLineEnd) const;
    bool BelowTheText(QPoint point) const;
    // The box of the character at the position shown (an empty width at the end of a line), and
    // of a caret at position on line.
    QRect CharacterRect(qsizetype position) const;
    QRect CaretRect(qsizetype line, qsizetype position) const;
    QRect TextArea() const;
    // Where the top line in view starts on screen.
    int TextTop() const;
    int LineHeight() const;
    // The top of line on screen, clamped far beyond the view for lines far from it; and where it
    // would be with line top at the top of the view.
    int RowTop(qsizetype line) const;
    int RowTop(qsizetype line, qsizetype top) const;

    // The lines as the editing core reads them (TLineLayout): the calls above in its terms.
    std::size_t ScreenLineCount() const override;
    std::size_t ScreenLineStart(std::size_t line) const override;
    std::size_t ScreenLineEnd(std::size_t line) const override;
    std::size_t ScreenLineOf(std::size_t position) const override;
    bool EndsInSoftWrap(std::size_t line) const override;
    double XOnLine(std::size_t line, std::size_t position) const override;
    TPlace PlaceAtX(std::size_t line, double x) const override;
    bool ParagraphRightToLeft(std::size_t position) const override;
    std::size_t LinesInView() const override;
    std::size_t ViewTop() const override;
    int RowTopWithTop(std::size_t line, std::size_t top) const override;
    void WrapNear(std::size_t position, std::size_t before, std::size_t after) override;

private:
    // Changes the lines but not the text: the view stays on the text it shows.
    template <class Change> void KeepingTheView(Change&& change);
    std::vector<std::size_t> StartsInView() const;
    // Starts the idle wrap once the user pauses after an edit.
    void WrapOnAfterEdit();
    // The text area's width in the unit the characters' widths are in.
    int WrapWidth() const;
    // A mark of the direction the text after end gives what ends the line before it, or
    // nothing; and whether the last letter with a direction before end goes left to right.
    QString DirectionAfter(qsizetype end) const;
    bool LeftToRightBefore(qsizetype end) const;
    // Where x lands on line, laid out in layout from text, once that gave position: past the
    // spaces it ends with where they hang over the right edge.
    qsizetype HangingSpacesEnd(qsizetype line, qreal x, const QTextLayout& layout,
                               const QString& text, qsizetype position) const;

    QWidget& box_;
    const TEditBuffer& buffer_;
    const MemoComposition& composition_;
    TCharacterWidths widths_;
    TScreenLines lines_;
    qsizetype topLine_ = 0;
    QBasicTimer wrapOn_;     // while lines are out of date
    bool wrapWaits_ = false; // the idle wrap waits for a pause after an edit
};
