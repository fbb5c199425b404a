#include "LineStarts.h"

#include <algorithm>

TLineStarts::TLineStarts(const std::vector<std::size_t>& starts)
    : body_(starts.begin(), starts.end()), gapStart_(starts.size()) {}

std::size_t TLineStarts::FirstAfter(std::size_t position) const {
    std::size_t low = 0;
    std::size_t high = size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if ((*this)[middle] <= position) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

std::size_t TLineStarts::FirstAtOrAfter(std::size_t position) const {
    return position == 0 ? 0 : FirstAfter(position - 1);
}

void TLineStarts::reserve(std::size_t lines) {
    // An eighth more, so that the first edits to add lines find room.
    if (lines > size()) {
        MoveGap(gapStart_, lines - size() + lines / 8);
    }
}

void TLineStarts::Replace(std::size_t first, std::size_t last, std::span<const std::size_t> with,
                          std::ptrdiff_t delta) {
    const std::size_t kept = std::min(last - first, with.size());
    // The only step that can fail comes first: room for the lines that are new.
    if (with.size() > last - first) {
        MoveGap(first + kept, with.size() - kept);
    }
    for (std::size_t i = 0; i < kept; ++i) {
        Set(first + i, with[i]);
    }
    if (with.size() > last - first) {
        // The gap is at first + kept: the new lines fill its front.
        const std::size_t at = first + kept;
        const std::size_t added = with.size() - kept;
        const bool beforeStep = at < stepFrom_;
        for (std::size_t i = 0; i < added; ++i) {
            const std::size_t start = with[kept + i];
            body_[gapStart_ + i] =
                beforeStep ? std::uint32_t(start) : std::uint32_t(start) - stepDelta_;
        }
        gapStart_ += added;
        gapLength_ -= added;
        if (beforeStep) {
            stepFrom_ += added;
        }
    } else if (last - first > kept) {
        // The lines that go join the gap.
        const std::size_t from = first + kept;
        const std::size_t gone = last - from;
        MoveGap(from, 0);
        gapLength_ += gone;
        if (last <= stepFrom_) {
            stepFrom_ -= gone;
        } else if (from < stepFrom_) {
            stepFrom_ = from;
        }
    }
    Shift(first + with.size(), delta);
}

std::vector<std::size_t> TLineStarts::ToVector() const {
    std::vector<std::size_t> starts(size());
    for (std::size_t line = 0; line < starts.size(); ++line) {
        starts[line] = (*this)[line];
    }
    return starts;
}

void TLineStarts::Set(std::size_t line, std::size_t start) {
    Raw(line) = line < stepFrom_ ? std::uint32_t(start) : std::uint32_t(start) - stepDelta_;
}

void TLineStarts::MoveGap(std::size_t line, std::size_t room) {
    if (gapLength_ < room) {
        // A new body, the gap at line and half as large again as the lines, so that lines
        // added one by one cost time in proportion to their number.
        const std::size_t lines = size();
        const std::size_t length = std::max(room, lines / 2 + 16);
        TBody body(lines + length);
        for (std::size_t i = 0; i < lines; ++i) {
            body[i < line ? i : i + length] = Raw(i);
        }
        body_.swap(body);
        gapStart_ = line;
        gapLength_ = length;
        return;
    }
    if (line < gapStart_) {
        std::copy_backward(body_.begin() + static_cast<std::ptrdiff_t>(line),
                           body_.begin() + static_cast<std::ptrdiff_t>(gapStart_),
                           body_.begin() + static_cast<std::ptrdiff_t>(gapStart_ + gapLength_));
    } else if (line > gapStart_) {
        std::copy(body_.begin() + static_cast<std::ptrdiff_t>(gapStart_ + gapLength_),
                  body_.begin() + static_cast<std::ptrdiff_t>(line + gapLength_),
                  body_.begin() + static_cast<std::ptrdiff_t>(gapStart_));
    }
    gapStart_ = line;
}

void TLineStarts::Shift(std::size_t from, std::ptrdiff_t delta) {
    if (delta == 0 || from >= size()) {
        return;
    }
    // The pending step moves to from: the lines it passes over take it on, or give it back.
    if (stepDelta_ != 0 && from != stepFrom_) {
        const bool forward = from > stepFrom_;
        const std::uint32_t add = forward ? stepDelta_ : std::uint32_t(0) - stepDelta_;
        for (std::size_t line = std::min(from, stepFrom_); line < std::max(from, stepFrom_);
             ++line) {
            Raw(line) += add;
        }
    }
    stepFrom_ = from;
    stepDelta_ += static_cast<std::uint32_t>(delta);
}
