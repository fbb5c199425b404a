#pragma once

// The edit box behind TMemo: multi-line text that wraps at the box's edge, with no scroll bars,
// edited by keyboard, mouse, input method and clipboard, and read by screen readers. The text,
// caret, selection and undo history live in a TEditBuffer; the box keeps the offsets of its
// lines on screen and lays out and draws only the lines in view, so that megabytes of text on a
// single line stay quick to show, scroll and edit.
//
// The box is the widget: it takes Qt's events and hands each to the piece that handles it, and
// paints. Its pieces, each in a header and source of its own: MemoEditor carries out the
// commands that change the text, caret and selection; MemoLines keeps the lines on screen;
// MemoComposition is what an input method composes; MemoMouse hands the mouse to the editing
// core's mouse rules (TMouseGestures), and MemoDrops turns drag and drop into commands. Keys give
// commands (MemoKeys) whose rules are the editing core's (TCommandRunner), carried out by
// MemoEditor on MemoLines.

#include "../editor/EditBuffer.h"
#include "MemoComposition.h"
#include "MemoDrops.h"
#include "MemoEditor.h"
#include "MemoLines.h"
#include "MemoMouse.h"
#include "TextSegments.h"

#include <QFrame>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringView>
#include <functional>
#include <string>

class MemoBox : public QFrame {
public:
    explicit MemoBox(QWidget* parent);

    // The text, '\n' between lines, without what an input method is composing: as its store
    // holds it (at one byte a unit while every unit is below U+0100), read across its gap; a
    // copy of the whole of it, or of [from, to); its length; and a window of it around
    // position (MemoNearText), enough for anything that looks near a position.
    TTextView View() const { return editor_.View(); }
    QString Text() const { return editor_.TextCopy(0, TextSize()); }
    QString TextCopy(qsizetype from, qsizetype to) const { return editor_.TextCopy(from, to); }
    qsizetype TextSize() const { return editor_.TextSize(); }
    MemoNearText TextNear(qsizetype position) const { return editor_.TextNear(position); }

    // Replaces the whole text: caret at the start, scrolled to the top, nothing to undo. Throws
    // std::length_error for a text longer than TEditBuffer::MaxLength.
    void SetText(const std::u16string& text) {
        mouse_.ForgetUnits();
        editor_.SetText(text);
    }
    void SetText(QStringView text) {
        mouse_.ForgetUnits();
        editor_.SetText(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                            static_cast<std::size_t>(text.size())));
    }
    // The same for the Latin-1 text that fill writes, at most most bytes, to the store it is
    // given, and gives the length of: no copy of it in UTF-16 on the way.
    void SetNarrowText(std::size_t most, const std::function<std::size_t(char*)>& fill) {
        mouse_.ForgetUnits();
        editor_.SetNarrowText(most, fill);
    }
    // What a double-click at position selects, and a triple-click.
    TextSegments::TSegment WordAt(qsizetype position) const { return editor_.WordAt(position); }
    TextSegments::TSegment Paragraph(qsizetype position) const {
        return editor_.Paragraph(position);
    }

    qsizetype CaretPosition() const { return editor_.CaretPosition(); }
    void SetCaretPosition(qsizetype position) {
        editor_.MoveCaret(editor_.CaretStop(position), false);
    }

    // The selection, from its start to its end; both equal the caret when nothing is selected.
    qsizetype SelectionStart() const { return editor_.SelectionStart(); }
    qsizetype SelectionEnd() const { return editor_.SelectionEnd(); }
    // Selects from anchor to caret (the caret where the second one is), clamped to the text.
    void SetSelection(qsizetype anchor, qsizetype caret) { editor_.SetSelection(anchor, caret); }
    // Ends the selection where the caret is, which stays.
    void Deselect() { editor_.Deselect(); }
    // Replaces [from, to) with `with` as an edit of the user's: it can be undone. The caret and
    // the selection move along with the text: from within what is replaced, its ends too, to
    // after what takes its place.
    void ReplaceText(qsizetype from, qsizetype to, const QString& with) {
        editor_.ReplaceText(from, to, with);
    }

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
    bool Composing() const { return composition_.Composing(); }

    // Scrolling, in lines on screen.
    qsizetype TopLine() const { return lines_.TopLine(); }
    void SetTopLine(qsizetype line);
    qsizetype LastTopLine() const { return lines_.LastTopLine(); }

    // The context menu of the box's commands, at globalPosition.
    void ShowContextMenu(QPoint globalPosition);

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
    // Draws line, with the selection on it when it shows, and the caret when it is caretLine.
    void PaintLine(QPainter& painter, qsizetype line, bool showSelection, qsizetype caretLine);
    // Does what the key pressed gives the box to do; false for a key that is none of the box's,
    // for the widget's own handling.
    bool PressKey(QKeyEvent& event);
    // Runs action; an exception escaping it shows the error box, the text as before.
    template <class Action> void Guarded(Action&& action);

    // The text, and the pieces that show it and change it, each holding references to the
    // others it works with.
    TEditBuffer buffer_;
    MemoComposition composition_;
    MemoLines lines_;
    MemoEditor editor_;
    MemoDrops drops_;
    MemoMouse mouse_;
};
