#pragma once

// The edit box behind TMemo: multi-line text that wraps at the box's edge, with no scroll bars,
// edited by keyboard, mouse, input method and clipboard, and read by screen readers. The text,
// caret, selection and undo history live in a TEditBuffer; the box keeps the offsets of its
// lines on screen and lays out and draws only the lines in view, so that megabytes of text on a
// single line stay quick to show, scroll and edit.

#include "../editor/EditBuffer.h"
#include "../editor/LineWrap.h"
#include "TextSegments.h"

#include <QBasicTimer>
#include <QClipboard>
#include <QFrame>
#include <QInputMethodEvent>
#include <QPoint>
#include <QString>
#include <QStringView>
#include <vector>

class QTextLayout;

class MemoBox : public QFrame {
public:
    explicit MemoBox(QWidget* parent);

    // The text, '\n' between lines, without what an input method is composing: the whole of it,
    // which costs a move of the text store's gap to the end when it lies elsewhere; its length;
    // and the text from its start to at least kNear units past position, enough for anything
    // that looks near a position, and without that cost near the last edit.
    QStringView Text() const;
    qsizetype TextSize() const { return static_cast<qsizetype>(buffer_.Size()); }
    QStringView TextNear(qsizetype position) const;
    static constexpr qsizetype kNear = 1 << 16;

    // Replaces the whole text: caret at the start, scrolled to the top, nothing to undo. Throws
    // std::length_error for a text longer than TEditBuffer::MaxLength.
    void SetText(std::u16string text);
    void SetText(QStringView text) {
        SetText(std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                               static_cast<std::size_t>(text.size())));
    }

    qsizetype CaretPosition() const { return static_cast<qsizetype>(buffer_.Caret()); }
    void SetCaretPosition(qsizetype position);

    // The selection, from its start to its end; both equal the caret when nothing is selected.
    qsizetype SelectionStart() const { return static_cast<qsizetype>(buffer_.SelectionStart()); }
    qsizetype SelectionEnd() const { return static_cast<qsizetype>(buffer_.SelectionEnd()); }
    // Selects from anchor to caret (the caret where the second one is), clamped to the text.
    void SetSelection(qsizetype anchor, qsizetype caret);
    // Replaces [from, to) with `with` as an edit of the user's: it can be undone. The caret and
    // the selection stay where they were, shifted by the edit.
    void ReplaceText(qsizetype from, qsizetype to, const QString& with);

    // The box of the character at position in the widget's coordinates (an empty width at the
    // end of a line), and the position nearest to point.
    QRect CharacterRect(qsizetype position) const;
    qsizetype PositionAt(QPoint point) const;

    // The line on screen that holds position, from its start to the next line's start (after
    // its line break, or the spaces a soft wrap leaves at its end).
    TextSegments::TSegment ScreenLineAt(qsizetype position);

    // Whether there is an edit to undo or redo, as the context menu's entries show.
    bool CanUndo() const { return buffer_.CanUndo(); }
    bool CanRedo() const { return buffer_.CanRedo(); }

    // Whether an input method is composing, its composition shown at the caret.
    bool Composing() const { return !preedit_.isEmpty(); }

    // Scrolling, in lines on screen.
    qsizetype TopLine() const { return topLine_; }
    void SetTopLine(qsizetype line);
    qsizetype LastTopLine() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // What a drag of the mouse extends the selection by: characters, words or paragraphs.
    enum class DragUnit { Character, Word, Paragraph };

    // The one way the text changes: [from, to) becomes with, the caret after it.
    void Replace(qsizetype from, qsizetype to, QStringView with, TEditKind kind);
    // Brings lines, scrolling, listeners and the screen up to date after the text changed.
    void TextChanged(const TTextChange& change, QStringView removed);
    // Tells a screen reader of a change of the selection since it was last told.
    void TellSelection();
    void InsertTyped(QStringView typed);
    void DeleteSelectionOr(qsizetype from, qsizetype to, TEditKind kind);
    void Undo();
    void Redo();
    // Undoes or redoes a step of the buffer's history and shows what it changed.
    void StepThroughHistory(const std::optional<TTextChange>& next,
                            std::optional<TTextChange> (TEditBuffer::*step)());
    void Copy() const;
    void Cut();
    void Paste(QClipboard::Mode mode);
    // Replaces [from, to) with text from another program, or dragged, as a step of its own.
    void InsertFromOutside(qsizetype from, qsizetype to, QStringView text);
    void SelectAll();
    bool HandleStandardKey(QKeyEvent* event);
    void ShowContextMenu(QPoint globalPosition);

    // Where a position from outside puts the caret: on a character's start, within the text.
    qsizetype CaretStop(qsizetype position) const;
    // A range from outside, within the text, never cutting a surrogate pair.
    TextSegments::TSegment WholeCharacters(qsizetype from, qsizetype to) const;

    // Moves the caret, extending the selection from its anchor or not, and the view along with
    // it unless it stays; a composition moves along, or ends where the move selects.
    enum class ViewAfterMove { FollowsCaret, Stays };
    void MoveCaret(qsizetype position, bool extend, bool atLineEnd = false,
                   ViewAfterMove view = ViewAfterMove::FollowsCaret);
    void MoveVertically(qsizetype lines, bool extend);
    // Page Up and Page Down (direction -1 or 1).
    void MoveByPage(int direction, bool extend);
    // End and Shift+End on line.
    void MoveToLineEnd(qsizetype line, bool extend);
    void SelectByDrag(QPoint point);
    // Where a click at point puts the caret: below the last line the text's end, above the
    // first its start.
    qsizetype ClickedPosition(QPoint point, bool& atLineEnd) const;
    // Drag and drop of text: the selection dragged out, and text dropped in at point.
    void DragSelection();
    void Drop(const QDropEvent& event);
    // Moves the selection to position, or leaves the text as it is when position is within it.
    void MoveSelectionTo(qsizetype position);
    void PublishPrimarySelection() const;

    // Composition: what an input method is composing, shown inside the text at the caret.
    void SetComposition(const QString& preedit,
                        const QList<QInputMethodEvent::Attribute>& attributes);
    // Takes preedit as what is composed, with the input method's formats and cursor.
    void TakeComposition(const QString& preedit,
                         const QList<QInputMethodEvent::Attribute>& attributes);
    void EndComposition();
    void CommitComposition();
    // A click at point while composing: the caret moves there, the composition with it.
    void MoveComposition(QPoint point);
    bool BelowTheText(QPoint point) const;
    void UpdateInputMethod(Qt::InputMethodQueries queries = Qt::ImQueryAll) const;
    // The text around the caret that the input method is shown.
    TextSegments::TSegment SurroundingText() const;

    // The text and lines on screen: the text's own, or while composing the text with the
    // composition in it.
    TTextView ShownView() const;
    QString ShownCopy(qsizetype from, qsizetype to) const;
    // The text of line without its line break.
    QString LineText(qsizetype line) const;
    qsizetype ShownSize() const;
    QChar ShownAt(qsizetype i) const;
    const TLineStarts& ShownLines() const;
    TScreenLines& ShownScreenLines();
    // Lines an edit left out of date are wrapped anew a little at a time while the box is idle,
    // and at once where they are about to be shown.
    void RewrapAfterEdit(const TTextView& text, TScreenLines& lines, const TTextChange& change);
    void WrapOnThrough(qsizetype line);
    void WrapOnThroughPosition(qsizetype position);
    qsizetype ShownCaret() const;
    // The text's position for a position in what is shown: within a composition, the caret.
    qsizetype TextPosition(qsizetype shown) const;
    bool CaretAtLineEnd() const;

    // Lays the text out anew: the lines in and near the view at once, the rest while idle.
    void Relayout();
    TScreenLines FirstLines(const TTextView& text) const;
    void ScrollToCaret();
    void RestartBlinking();
    // Runs action; an exception escaping it shows the error box, the text as before.
    template <class Action> void Guarded(Action&& action);

    qsizetype LineCount() const { return static_cast<qsizetype>(ShownLines().size()); }
    qsizetype VisibleLines() const;
    qsizetype LineStart(qsizetype line) const;
    // Where line ends, before its line break if it has one.
    qsizetype LineEnd(qsizetype line) const;
    qsizetype LineOf(qsizetype position, bool atLineEnd = false) const;
    qsizetype CaretLine() const { return LineOf(ShownCaret(), CaretAtLineEnd()); }
    // Whether the paragraph holding position (in the text shown) goes from right to left.
    bool RightToLeftAt(qsizetype position) const;
    // The laid-out line as it is drawn: marks joined, right-to-left runs in their order.
    void LayOut(qsizetype line, QTextLayout& layout) const;
    // Pixels from the start of line to position, and the position in line nearest to x.
    int XOf(qsizetype line, qsizetype position) const;
    qsizetype PositionAtX(qsizetype line, int x, bool& atLineEnd) const;
    qsizetype LineAtY(int y) const;
    QRect CaretRect() const;
    QRect TextArea() const;
    int LineHeight() const;
    // The top of line on screen, clamped far beyond the view for lines far from it.
    int RowTop(qsizetype line) const;

    TEditBuffer buffer_;
    TCharacterWidths widths_;
    TScreenLines lines_;
    TextSegments::TSegment toldSelection_; // the selection a screen reader was last told of
    bool caretAtLineEnd_ = false; // the caret at a soft wrap shows at the end of the upper line
    int goalX_ = -1;              // where Up and Down aim, or -1
    qsizetype topLine_ = 0;
    bool caretShown_ = true;
    QBasicTimer blink_;
    QBasicTimer wrapOn_; // while lines are out of date

    // The composition: its text, the input method's formats and cursor, and the text and lines
    // on screen with it inserted at the caret.
    QString preedit_;
    QList<QInputMethodEvent::Attribute> preeditAttributes_;
    int preeditCursor_ = 0;
    bool preeditCursorShown_ = true;

    // The mouse: what a drag extends by, from which word or paragraph, and where it is now.
    DragUnit dragUnit_ = DragUnit::Character;
    TextSegments::TSegment dragOrigin_;
    QPoint dragPoint_;
    QBasicTimer autoScroll_;
    bool dragging_ = false;
    // A press on the selection starts a drag of it once the mouse moves far enough, or puts the
    // caret where it is let go.
    bool dragPending_ = false;
    QPoint pressPoint_;
    qsizetype dropPosition_ = -1; // where text dragged over the box would land, or -1
    QBasicTimer tripleClick_;     // runs for the double-click interval after a double-click
    QPoint doubleClickPoint_;
    int wheelRemainder_ = 0; // eighths of a degree, or pixels, not yet scrolled
};
