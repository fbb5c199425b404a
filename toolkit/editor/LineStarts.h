#pragma once

// The offsets at which a text's lines on screen start, ascending, the first at 0, kept so that an
// edit costs time for the lines it touches and not for the lines after it: the offsets sit in a
// gap buffer, so lines come and go where the gap is with little moved, and the shift that an edit
// gives every later line is held as one pending step, applied only as the edits move along the
// text. Offsets stay below 2^32 (a box's text is shorter than 2^31 units), and take four bytes a
// line.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

// An allocator that leaves what it makes unwritten (default-initialised, not zeroed), so that
// room made for later lines costs no memory until lines fill it.
template <class T> struct TUnwrittenAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = TUnwrittenAllocator<U>; };
    TUnwrittenAllocator() = default;
    template <class U> TUnwrittenAllocator(const TUnwrittenAllocator<U>&) noexcept {} // NOLINT
    template <class U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
    template <class U, class... Args> void construct(U* at, Args&&... args) {
        std::construct_at(at, std::forward<Args>(args)...);
    }
};

class TLineStarts {
public:
    TLineStarts() : TLineStarts(std::vector<std::size_t>{0}) {}
    TLineStarts(const std::vector<std::size_t>& starts); // NOLINT: starts as WrapLines gives them

    std::size_t size() const { return body_.size() - gapLength_; }
    // The start of line, line < size().
    std::size_t operator[](std::size_t line) const {
        const std::uint32_t raw = body_[line < gapStart_ ? line : line + gapLength_];
        return line < stepFrom_ ? raw : std::uint32_t(raw + stepDelta_);
    }
    std::size_t back() const { return (*this)[size() - 1]; }

    // The index of the first line that starts after position, or at or after it; size() when
    // there is none.
    std::size_t FirstAfter(std::size_t position) const;
    std::size_t FirstAtOrAfter(std::size_t position) const;
    // The line that holds position: the last one that starts at or before it.
    std::size_t LineOf(std::size_t position) const { return FirstAfter(position) - 1; }

    void reserve(std::size_t lines);
    // Adds a line after the last, starting at start; or takes the last line away.
    void push_back(std::size_t start) { Replace(size(), size(), {&start, 1}, 0); }
    void pop_back() { Replace(size() - 1, size(), {}, 0); }

    // Lines [first, last) give way to lines starting at with, and every line after them moves by
    // delta. The result must stay ascending.
    void Replace(std::size_t first, std::size_t last, std::span<const std::size_t> with,
                 std::ptrdiff_t delta);

    // The starts one after another.
    std::vector<std::size_t> ToVector() const;
    bool operator==(const std::vector<std::size_t>& starts) const { return ToVector() == starts; }

private:
    // Puts start into line, which exists, as its offset after the pending step.
    void Set(std::size_t line, std::size_t start);
    // Moves the gap to line, growing it to hold at least room lines.
    void MoveGap(std::size_t line, std::size_t room);
    // Moves every line from `from` on by delta.
    void Shift(std::size_t from, std::ptrdiff_t delta);
    std::uint32_t& Raw(std::size_t line) {
        return body_[line < gapStart_ ? line : line + gapLength_];
    }

    // The lines before the gap, the gap (unwritten until lines fill it), the lines after it.
    using TBody = std::vector<std::uint32_t, TUnwrittenAllocator<std::uint32_t>>;
    TBody body_;
    std::size_t gapStart_ = 0;
    std::size_t gapLength_ = 0;
    // Lines from stepFrom_ on are stepDelta_ further on than their stored offsets say (modulo
    // 2^32, the way unsigned offsets add).
    std::size_t stepFrom_ = 0;
    std::uint32_t stepDelta_ = 0;
};
