/*
 * Gives the command runner an in-memory host to act on. Moves really change the caret, anchor and
 * view, while edits and clipboard commands only add a line to a log and leave the text alone.
 * Screen lines come from a fixed-width layout over the host's own text. The column aimed at and
 * the page row are tied to the caret, so they must be stored after the move they belong to.
 */
#pragma once

// A stand-in for the editor a front builds, for testing the editing core without a display.

#include "FixedWidthLayout.h"
#include "editor/EditingHost.h"

#include <optional>
#include <string>
#include <vector>

// An editor as the commands see it: its text, caret and anchor, where Up and Down aim and the
// row of a run of Page keys, both forgotten when the caret moves, as the box forgets them; the
// deletions asked of it and the commands it was handed on.
class TFakeHost : public TEditingHost {
public:
    // The layout keeps a reference to text_, so text_ must stay declared before it, and a copied
    // host would have a layout still reading the first one's text.
    TFakeHost(std::u16string text, std::size_t columns, std::size_t linesInView)
        : text_(std::move(text)), layout_(text_, columns, linesInView) {}

    TFixedWidthLayout& Layout() { return layout_; }
    std::size_t Anchor() const { return anchor_; }
    const std::u16string& Text() const { return text_; }
    const std::vector<std::string>& Log() const { return log_; }
    void Select(std::size_t anchor, std::size_t caret) {
        anchor_ = anchor;
        caret_ = caret;
    }

    TTextView View() const override { return text_; }
    std::size_t Caret() const override { return caret_; }
    TextRules::TSegment Selection() const override {
        return {std::min(anchor_, caret_), std::max(anchor_, caret_)};
    }
    std::size_t ShownCaret() const override { return caret_; }
    std::size_t CaretScreenLine() const override {
        const std::size_t line = layout_.ScreenLineOf(caret_);
        return atLineEnd_ && line > 0 && caret_ == layout_.ScreenLineStart(line) ? line - 1 : line;
    }
    std::size_t TextPositionOf(std::size_t shown) const override { return shown; }
    double GoalX() const override { return goalX_; }
    void KeepGoalX(double x) override { goalX_ = x; }
    std::optional<int> PageRow() const override {
        // The row counts only while the caret is where KeepPageRow last saw it.
        return pagedCaret_ == caret_ ? std::optional<int>(pageRow_) : std::nullopt;
    }
    void KeepPageRow(int row) override {
        pageRow_ = row;
        pagedCaret_ = caret_;
    }
    void MoveCaretTo(std::size_t position, bool extend, bool atLineEnd) override {
        anchor_ = extend ? anchor_ : position;
        caret_ = position;
        atLineEnd_ = atLineEnd;
        // -1 stands for no column aimed at; real ones are never negative.
        goalX_ = -1;
        // A move to the same offset keeps the row, as when a Page key is pressed at the text's
        // end.
        if (position != pagedCaret_) {
            pagedCaret_ = kNowhere;
        }
        ScrollToCaret();
    }
    void DeleteSelectionOrRange(TextRules::TSegment range, TEditKind kind) override {
        // Indexed by the enum's value, so the order must match TEditKind.
        const char* kinds[] = {"typing", "backspace", "delete", "other"};
        log_.push_back("delete " + std::to_string(range.Start) + "-" + std::to_string(range.End) +
                       " " + kinds[static_cast<int>(kind)]);
    }
    void ReplaceSelection(std::u16string_view text, TEditKind kind) override {
        log_.push_back(text == u"\n" && kind == TEditKind::Other ? "line break" : "replace");
    }
    void Undo() override { log_.emplace_back("undo"); }
    void Redo() override { log_.emplace_back("redo"); }
    void Copy() const override { log_.emplace_back("copy"); }
    void Cut() override { log_.emplace_back("cut"); }
    void PasteClipboard() override { log_.emplace_back("paste"); }
    void SelectAll() override { log_.emplace_back("select all"); }
    void ScrollToCaret() override {
        const std::size_t line = CaretScreenLine();
        const std::size_t top = layout_.ViewTop();
        if (line < top) {
            layout_.SetTop(line);
        } else if (line >= top + layout_.LinesInView()) {
            layout_.SetTop(line - layout_.LinesInView() + 1);
        }
    }
    void ScrollTopTo(std::size_t line) override { layout_.SetTop(line); }

private:
    static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);
    std::u16string text_;
    TFixedWidthLayout layout_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    bool atLineEnd_ = false;
    double goalX_ = -1;
    int pageRow_ = 0;
    std::size_t pagedCaret_ = kNowhere;
    mutable std::vector<std::string> log_;
};
