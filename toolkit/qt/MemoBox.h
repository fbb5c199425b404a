#pragma once

// The edit box behind TMemo: multi-line text that wraps at the box's edge, with no scroll bars,
// edited by keyboard, mouse, input method and clipboard. It keeps the text and the offsets of
// its lines on screen, and draws only the lines in view, so that megabytes of text on a single
// line stay quick to show, scroll and edit.

#include "LineWrap.h"

#include <QBasicTimer>
#include <QFrame>
#include <QString>
#include <algorithm>
#include <vector>

class MemoBox : public QFrame {
public:
    explicit MemoBox(QWidget* parent);

    // The text, '\n' between lines.
    const QString& Text() const { return text_; }

    // Replaces the whole text: caret at the start, scrolled to the top, nothing to undo.
    void SetText(const QString& text);

    int CaretPosition() const { return caret_; }
    void SetCaretPosition(int position);

    // The selection, from its start to its end; both equal the caret when nothing is selected.
    qsizetype SelectionStart() const { return std::min(anchor_, caret_); }
    qsizetype SelectionEnd() const { return std::max(anchor_, caret_); }
    // Selects from anchor to caret (the caret where the second one is), clamped to the text.
    void SetSelection(qsizetype anchor, qsizetype caret);
    // Replaces [from, to) with `with` as an edit of the user's: it can be undone.
    void ReplaceText(qsizetype from, qsizetype to, const QString& with);

    // The box of the character at position in the widget's coordinates (an empty width at the
    // end of a line), and the position nearest to point.
    QRect CharacterRect(qsizetype position) const;
    qsizetype PositionAt(QPoint point) const;

    // Scrolling, in lines on screen.
    int TopLine() const { return topLine_; }
    void SetTopLine(int line);
    int LastTopLine() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Edit { Typing, Other };

    // The one way the text changes: [from, to) becomes with, the caret after it.
    void Replace(int from, int to, const QString& with, Edit kind);
    void InsertTyped(const QString& typed);
    void DeleteSelectionOr(int from, int to);
    void Undo();
    void Copy() const;
    void Paste();
    void SelectAll();

    // Moves the caret, extending the selection from its anchor or not.
    void MoveCaret(int position, bool extend, bool atLineEnd = false);
    void MoveVertically(int lines, bool extend);

    // The widths of characters as the box's font draws them.
    TCharacterWidths WidthsInFont() const;
    void Relayout();
    void ScrollToCaret();
    void RestartBlinking();

    bool HasSelection() const { return anchor_ != caret_; }

    int LineCount() const { return static_cast<int>(lineStarts_.size()); }
    int VisibleLines() const;
    int LineStart(int line) const;
    // Where line ends, before its line break if it has one.
    int LineEnd(int line) const;
    int LineOf(int position, bool atLineEnd = false) const;
    int CaretLine() const { return LineOf(caret_, caretAtLineEnd_); }
    // Pixels from the start of line to position, and the position in line nearest to x.
    int XOf(int line, int position) const;
    int PositionAtX(int line, int x) const;
    QRect CaretRect() const;
    QRect TextArea() const;
    int LineHeight() const;

    int NextCharacter(int position) const;
    int PreviousCharacter(int position) const;
    // The run of word characters, or of other ones, around position.
    std::pair<int, int> WordAround(int position) const;

    QString text_;
    TCharacterWidths widths_;
    std::vector<std::size_t> lineStarts_{0};
    int caret_ = 0;
    int anchor_ = 0;
    bool caretAtLineEnd_ = false; // the caret at a soft wrap shows at the end of the upper line
    int goalX_ = -1;              // where Up and Down aim, or -1
    int topLine_ = 0;
    QString preedit_; // what an input method is composing, shown at the caret
    bool caretShown_ = true;
    QBasicTimer blink_;
    // One step of undo, as in an edit box: the text before the last edit; undoing swaps back.
    QString undoText_;
    int undoCaret_ = 0;
    bool canUndo_ = false;
    bool typingRun_ = false;
};
