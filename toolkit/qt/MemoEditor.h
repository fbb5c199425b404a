#pragma once

// The box's commands: every change of its text, caret and selection, as keys, the mouse, the
// context menu, drops, an input method and screen readers give them, and what follows each: the
// lines wrapped anew, the view scrolled to the caret, the caret shown and blinking, and screen
// readers and the input method told.

#include "../editor/EditBuffer.h"
#include "../editor/EditingHost.h"
#include "MemoNearText.h"
#include "TextSegments.h"

#include <QBasicTimer>
#include <QClipboard>
#include <QPointer>
#include <QRect>
#include <QStringView>
#include <functional>
#include <optional>
#include <string>

class MemoComposition;
class QWidget;
class MemoLines;
class MemoPrimarySelection;

class MemoEditor : public TEditingHost {
public:
    // Edits buffer's text as box, the widget, shows it in lines, with what composition composes.
    MemoEditor(QWidget& box, TEditBuffer& buffer, MemoLines& lines, MemoComposition& composition);
    MemoEditor(const MemoEditor&) = delete;
    MemoEditor& operator=(const MemoEditor&) = delete;
    ~MemoEditor() override;

    // The text, its caret and selection, read and set as MemoBox's functions of the same names
    // say, which hand them on to these.
    TTextView View() const override { return buffer_.View(); }
    QString TextCopy(qsizetype from, qsizetype to) const;
    qsizetype TextSize() const { return static_cast<qsizetype>(buffer_.Size()); }
    MemoNearText TextNear(qsizetype position) const {
        return {buffer_.View(), position, &nearSpares_};
    }
    qsizetype CaretPosition() const { return static_cast<qsizetype>(buffer_.Caret()); }
    qsizetype SelectionStart() const { return static_cast<qsizetype>(buffer_.SelectionStart()); }
    qsizetype SelectionEnd() const { return static_cast<qsizetype>(buffer_.SelectionEnd()); }
    bool HasSelection() const { return buffer_.HasSelection(); }
    void SetText(std::u16string_view text);
    void SetNarrowText(std::size_t most, const std::function<std::size_t(char*)>& fill);
    // Whether the view follows the caret a command moves.
    enum class ViewAfterMove { FollowsCaret, Stays };
    void SetSelection(qsizetype anchor, qsizetype caret,
                      ViewAfterMove view = ViewAfterMove::FollowsCaret);
    void ReplaceText(qsizetype from, qsizetype to, const QString& with);
    // Ends the selection where the caret is, which stays.
    void Deselect();
    // Scrolls to put line on screen at the top, as far as the text allows; the input method
    // hears of the caret's new place.
    void SetTopLine(qsizetype line);

    // Where a position inside a character puts the caret: on its start, within the text; and
    // where one from outside (a screen reader, an input method) puts it: on its nearest edge.
    qsizetype CaretStop(qsizetype position) const;
    qsizetype OutsideStop(qsizetype position) const;
    // A range from outside, within the text, on whole characters as the user sees them: a range
    // grown to the characters it cuts, a place to insert at moved to the nearest boundary.
    TextSegments::TSegment WholeCharacters(qsizetype from, qsizetype to) const;
    // What a double-click at position selects (TextRules::WordAt), and a triple-click: the
    // paragraph with its line break (TextSegments::Paragraph), however long.
    TextSegments::TSegment WordAt(qsizetype position) const;
    TextSegments::TSegment Paragraph(qsizetype position) const;
    // Whether a paragraph starts at position: the text's start, or after a line break.
    bool StartsParagraph(qsizetype position) const;

    // The one way the text changes: [from, to) becomes with, the caret after it.
    void Replace(qsizetype from, qsizetype to, QStringView with, TEditKind kind);
    void InsertTyped(QStringView typed);
    void DeleteSelectionOr(qsizetype from, qsizetype to, TEditKind kind);
    // Replaces [from, to) with text from another program, or dragged, as a step of its own.
    void InsertFromOutside(qsizetype from, qsizetype to, QStringView text);
    void Undo() override;
    void Redo() override;
    void Copy() const override;
    void Cut() override;
    void Paste(QClipboard::Mode mode);
    void SelectAll() override;
    void PublishPrimarySelection() const;

    // Moves the caret, extending the selection from its anchor or not, and the view along with
    // it unless it stays; a composition moves along, or ends where the move selects.
    void MoveCaret(qsizetype position, bool extend, bool atLineEnd = false,
                   ViewAfterMove view = ViewAfterMove::FollowsCaret);
    // Scrolls as little as shows the caret, and draws the view anew where it moved.
    void ScrollToCaret() override;
    // Where Up and Down aim, or -1 once the caret moved otherwise; a move by lines keeps it.
    qreal GoalX() const override { return goalX_; }
    void KeepGoalX(qreal x) override { goalX_ = x; }
    // Up and Down aim from wherever the caret is when they come, also once a screen reader's
    // edit has moved it since: as after a drop in a standard box, which sets no column.
    void AimFromCaret() { goalX_ = kAimFromCaret; }
    // The row (its top in the view) a run of Page Up and Page Down keeps the caret on: the one
    // the caret was on when the run began, as in a standard box, for as long as the caret has not
    // moved from where the last of them left it (by a key, the mouse or an edit); or nothing.
    std::optional<int> PageRow() const override {
        return pagedCaret_ >= 0 && pagedCaret_ == CaretPosition() ? std::optional<int>(pageRow_)
                                                                  : std::nullopt;
    }
    void KeepPageRow(int row) override {
        pageRow_ = row;
        pagedCaret_ = CaretPosition();
    }
    // The line on screen the caret is on, and its box there.
    qsizetype CaretLine() const;
    QRect CaretRect() const;

    // The caret's blinking: shown at once after a move, while the box has the focus.
    bool CaretShown() const { return caretShown_; }
    void RestartBlinking();
    void StopBlinking() { blink_.stop(); }
    // Does the blinking's work when the timer is its own.
    bool TimerFired(int timerId);

    // The rest of what the editing core's commands read and do (TEditingHost), in its terms:
    // the calls above for positions of the text as the core counts them.
    std::size_t Caret() const override { return buffer_.Caret(); }
    TextRules::TSegment Selection() const override {
        return {buffer_.SelectionStart(), buffer_.SelectionEnd()};
    }
    std::size_t ShownCaret() const override;
    std::size_t CaretScreenLine() const override { return static_cast<std::size_t>(CaretLine()); }
    std::size_t TextPositionOf(std::size_t shown) const override;
    void MoveCaretTo(std::size_t position, bool extend, bool atLineEnd) override {
        MoveCaret(static_cast<qsizetype>(position), extend, atLineEnd);
    }
    void DeleteSelectionOrRange(TextRules::TSegment range, TEditKind kind) override {
        DeleteSelectionOr(static_cast<qsizetype>(range.Start), static_cast<qsizetype>(range.End),
                          kind);
    }
    void ReplaceSelection(std::u16string_view text, TEditKind kind) override;
    void PasteClipboard() override { Paste(QClipboard::Clipboard); }
    void ScrollTopTo(std::size_t line) override;

private:
    // Sets the text in by set, which replaces the buffer's, and shows it.
    void Reset(const std::function<void()>& set);
    // Brings lines, scrolling, listeners and the screen up to date after the text changed;
    // removed holds the first units of what the change removed, as many as an event carries.
    void TextChanged(const TTextChange& change, QStringView removed);
    // The first units of the count at from, as many as an accessibility event carries.
    QString EventHead(qsizetype from, qsizetype count) const;
    // Tells a screen reader of a change of the selection since it was last told.
    void TellSelection();
    // Undoes or redoes a step of the buffer's history and shows what it changed.
    void StepThroughHistory(const std::optional<TTextChange>& next,
                            std::optional<TTextChange> (TEditBuffer::*step)());
    bool CaretAtLineEnd() const;
    // Has the primary selection offered keep its text before the text changes from from on.
    void KeepPrimarySelection(std::size_t from);

    QWidget& box_;
    TEditBuffer& buffer_;
    MemoLines& lines_;
    MemoComposition& composition_;
    // Buffers for the windows of text near a position, a few of which may be read at once.
    mutable MemoNearText::TSpares nearSpares_{4};
    TextSegments::TSegment toldSelection_; // the selection a screen reader was last told of
    bool caretAtLineEnd_ = false; // the caret at a soft wrap shows at the end of the upper line
    static constexpr qreal kAimFromCaret = -2;
    qreal goalX_ = -1; // where Up and Down aim, or below 0 from the caret
    int pageRow_ = 0;
    qsizetype pagedCaret_ = -1; // where the last Page key left the caret, or -1
    bool caretShown_ = true;
    bool tellsCaret_ = true; // an edit tells a screen reader where it left the caret
    QBasicTimer blink_;
    // The selection offered as the primary selection, while the clipboard holds it.
    mutable QPointer<MemoPrimarySelection> primary_;
};
