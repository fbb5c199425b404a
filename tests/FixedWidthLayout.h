#pragma once

// A stand-in for the lines a front lays out, for testing the editing core without a display:
// every code unit a column wide, every line a row high.

#include "editor/LineLayout.h"

#include <algorithm>
#include <string>
#include <vector>

constexpr double kColumn = 10; // pixels a code unit is wide
constexpr int kRow = 10;       // pixels a line is high

// Lines of a text wrapped at a number of units: after the last space that fits, or else where
// the units run out (a word cut); every unit is a column wide, and the view shows a number of
// whole lines.
class TFixedWidthLayout : public TLineLayout {
public:
    TFixedWidthLayout(const std::u16string& text, std::size_t columns, std::size_t linesInView)
        : text_(text), columns_(columns), linesInView_(linesInView) {}

    std::vector<std::size_t> Starts() const {
        std::vector<std::size_t> starts{0};
        std::size_t start = 0;
        for (std::size_t i = 0; i < text_.size();) {
            if (text_[i] == u'\n') {
                starts.push_back(start = ++i);
            } else if (i - start == columns_) {
                const std::size_t space = text_.find_last_of(u' ', i - 1);
                starts.push_back(start = space != std::u16string::npos && space >= start ? space + 1
                                                                                         : i);
                i = start;
            } else {
                ++i;
            }
        }
        return starts;
    }
    std::size_t ScreenLineOf(std::size_t position) const override {
        const std::vector<std::size_t> starts = Starts();
        return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), position) -
                                        starts.begin()) -
               1;
    }
    void SetTop(std::size_t top) {
        top_ = std::min(top, ScreenLineCount() - std::min(ScreenLineCount(), linesInView_));
    }

    TTextView ShownView() const override { return text_; }
    std::size_t ScreenLineCount() const override { return Starts().size(); }
    std::size_t ScreenLineStart(std::size_t line) const override { return Starts()[line]; }
    std::size_t ScreenLineEnd(std::size_t line) const override {
        const std::vector<std::size_t> starts = Starts();
        if (line + 1 >= starts.size()) {
            return text_.size();
        }
        return text_[starts[line + 1] - 1] == u'\n' ? starts[line + 1] - 1 : starts[line + 1];
    }
    bool EndsInSoftWrap(std::size_t line) const override {
        return line + 1 < ScreenLineCount() && text_[ScreenLineEnd(line)] != u'\n';
    }
    double XOnLine(std::size_t line, std::size_t position) const override {
        return static_cast<double>(position - ScreenLineStart(line)) * kColumn;
    }
    TPlace PlaceAtX(std::size_t line, double x) const override {
        // Right of a soft-wrapped line's end, before its last unit: the caret stays on it.
        const std::size_t start = ScreenLineStart(line);
        const std::size_t end = ScreenLineEnd(line);
        const auto column = static_cast<std::size_t>(std::max(0.0, x / kColumn + 0.5));
        const std::size_t last = EndsInSoftWrap(line) ? end - 1 : end;
        return {std::min(start + column, last), false};
    }
    bool ParagraphRightToLeft(std::size_t position) const override {
        // A paragraph that starts with a Hebrew letter.
        const std::size_t start = text_.find_last_of(u'\n', position == 0 ? 0 : position - 1);
        const std::size_t first = start == std::u16string::npos || position == 0 ? 0 : start + 1;
        return first < text_.size() && text_[first] >= 0x0590 && text_[first] < 0x0600;
    }
    std::size_t LinesInView() const override { return linesInView_; }
    std::size_t ViewTop() const override { return top_; }
    int RowTopWithTop(std::size_t line, std::size_t top) const override {
        return (static_cast<int>(line) - static_cast<int>(top)) * kRow;
    }
    void WrapNear(std::size_t, std::size_t, std::size_t) override {}

private:
    const std::u16string& text_;
    std::size_t columns_;
    std::size_t linesInView_;
    std::size_t top_ = 0;
};
