#pragma once

// A text as a store with a gap holds it: the units before the gap and those after it, read by
// offset as one text, with nothing moved or copied to look at it. The store keeps its units at
// one byte each (each unit below U+0100, its Latin-1 byte) or at two (UTF-16): a view reads
// either as UTF-16 code units.

#include <cstddef>
#include <string>
#include <string_view>

class TTextView {
public:
    // Units that lie in one piece, at one byte each (Narrow) or two (Wide): one of the two is
    // set unless Size is 0.
    struct TRun {
        const char* Narrow = nullptr;
        const char16_t* Wide = nullptr;
        std::size_t Size = 0;
    };

    TTextView() = default;
    // A text all in one piece.
    TTextView(std::u16string_view text) // NOLINT: any plain text is a view of one piece
        : TTextView(text.data(), text.size(), text.data(), text.size()) {}
    TTextView(const std::u16string& text) // NOLINT: as for a view of it
        : TTextView(std::u16string_view(text)) {}
    // size units, the first gap of them at before, the rest at after + gap.
    TTextView(const char16_t* before, std::size_t gap, const char16_t* after, std::size_t size)
        : before_(before), after_(after), gap_(gap), size_(size), narrow_(false) {}
    // The same for units at one byte each, Latin-1.
    TTextView(const char* before, std::size_t gap, const char* after, std::size_t size)
        : before_(before), after_(after), gap_(gap), size_(size), narrow_(true) {}
    // Latin-1 text all in one piece.
    static TTextView Latin1(std::string_view text) {
        return {text.data(), text.size(), text.data(), text.size()};
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Whether the units are held at one byte each.
    bool Narrow() const { return narrow_; }
    // Where the second piece starts: units [0, Gap()) lie in one piece, [Gap(), size()) in the
    // other.
    std::size_t Gap() const { return gap_ < size_ ? gap_ : size_; }
    char16_t operator[](std::size_t i) const {
        const void* units = i < gap_ ? before_ : after_;
        return narrow_ ? static_cast<unsigned char>(static_cast<const char*>(units)[i])
                       : static_cast<const char16_t*>(units)[i];
    }

    // The units from i on that lie in one piece, up to the gap or the end.
    TRun RunAt(std::size_t i) const {
        const void* units = i < gap_ ? before_ : after_;
        const std::size_t size = (i < gap_ ? gap_ : size_) - i;
        if (narrow_) {
            return {static_cast<const char*>(units) + i, nullptr, size};
        }
        return {nullptr, static_cast<const char16_t*>(units) + i, size};
    }

    // The units before i (at most i) that lie in one piece, back to the gap or the start: the
    // run's first unit, and how many.
    TRun RunBefore(std::size_t i) const {
        const std::size_t first = i <= gap_ ? 0 : gap_;
        const void* units = i <= gap_ ? before_ : after_;
        if (narrow_) {
            return {static_cast<const char*>(units) + first, nullptr, i - first};
        }
        return {nullptr, static_cast<const char16_t*>(units) + first, i - first};
    }

    // The units [from, from + count), clamped to the text, in one piece as UTF-16: where they
    // are, or a copy in scratch where they lie on both sides of the gap or are held at one byte
    // each (valid until scratch changes). Costs what it copies: callers keep count bounded.
    std::u16string_view Piece(std::size_t from, std::size_t count, std::u16string& scratch) const {
        from = from < size_ ? from : size_;
        count = count < size_ - from ? count : size_ - from;
        if (!narrow_ && from + count <= gap_) {
            return {static_cast<const char16_t*>(before_) + from, count};
        }
        if (!narrow_ && from >= gap_) {
            return {static_cast<const char16_t*>(after_) + from, count};
        }
        scratch.resize(count);
        CopyOut(from, count, scratch.data());
        return scratch;
    }

    // Writes the units [from, from + count), all within the text, to out as UTF-16.
    void CopyOut(std::size_t from, std::size_t count, char16_t* out) const {
        for (std::size_t i = from; i < from + count;) {
            const TRun run = RunAt(i);
            const std::size_t n = run.Size < from + count - i ? run.Size : from + count - i;
            if (run.Narrow != nullptr) {
                for (std::size_t k = 0; k < n; ++k) {
                    out[k] = static_cast<unsigned char>(run.Narrow[k]);
                }
            } else {
                std::char_traits<char16_t>::copy(out, run.Wide, n);
            }
            out += n;
            i += n;
        }
    }

private:
    const void* before_ = nullptr;
    const void* after_ = nullptr; // unit i at after_ + i for i >= gap_
    std::size_t gap_ = 0;
    std::size_t size_ = 0;
    bool narrow_ = false;
};
