#pragma once

// A text as a store with a gap holds it: the units before the gap and those after it, read by
// offset as one text, with nothing moved or copied to look at it.

#include <cstddef>
#include <string>
#include <string_view>

class TTextView {
public:
    TTextView() = default;
    // A text all in one piece.
    TTextView(std::u16string_view text) // NOLINT: any plain text is a view of one piece
        : before_(text.data()), after_(text.data()), gap_(text.size()), size_(text.size()) {}
    TTextView(const std::u16string& text) // NOLINT: as for a view of it
        : TTextView(std::u16string_view(text)) {}
    // size units, the first gap of them at before, the rest at after + gap.
    TTextView(const char16_t* before, std::size_t gap, const char16_t* after, std::size_t size)
        : before_(before), after_(after), gap_(gap), size_(size) {}

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    char16_t operator[](std::size_t i) const { return i < gap_ ? before_[i] : after_[i]; }

    // The units from i on that lie in one piece, up to the gap or the end: how many, and where.
    std::size_t Run(std::size_t i, const char16_t*& units) const {
        if (i < gap_) {
            units = before_ + i;
            return gap_ - i;
        }
        units = after_ + i;
        return size_ - i;
    }

    // The units [from, from + count), clamped to the text, in one piece: where they are, or a
    // copy in scratch where they lie on both sides of the gap (valid until scratch changes).
    std::u16string_view Piece(std::size_t from, std::size_t count, std::u16string& scratch) const {
        from = from < size_ ? from : size_;
        count = count < size_ - from ? count : size_ - from;
        if (from + count <= gap_) {
            return {before_ + from, count};
        }
        if (from >= gap_) {
            return {after_ + from, count};
        }
        scratch.assign(before_ + from, gap_ - from);
        scratch.append(after_ + gap_, from + count - gap_);
        return scratch;
    }

private:
    const char16_t* before_ = nullptr;
    const char16_t* after_ = nullptr; // after_[i] is unit i for i >= gap_
    std::size_t gap_ = 0;
    std::size_t size_ = 0;
};
