#pragma once

// What the edit box's text rules are checked against: ICU's own iterators run over the whole
// text in one plain string, never the box's store or a window of it.

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string_view>
#include <unicode/ubrk.h>
#include <vector>

namespace TextBoundariesOracle {

// ICU's boundaries of kind in text as one plain string, 0 and its end included.
inline std::vector<std::size_t> Plain(UBreakIteratorType kind, std::u16string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* iterator = ubrk_open(kind, "", reinterpret_cast<const UChar*>(text.data()),
                                         static_cast<int32_t>(text.size()), &status);
    std::vector<std::size_t> at;
    for (int32_t b = ubrk_first(iterator); b != UBRK_DONE; b = ubrk_next(iterator)) {
        at.push_back(static_cast<std::size_t>(b));
    }
    ubrk_close(iterator);
    return at;
}

// A segment of text, from its start to its end.
struct TRange {
    std::ptrdiff_t Start = 0;
    std::ptrdiff_t End = 0;
    bool operator==(const TRange&) const = default;
};

// Every boundary of kind (UBRK_CHARACTER, UBRK_WORD, UBRK_SENTENCE) in the whole text, in order,
// 0 and its end included, with whether a word starts there.
struct TBoundaries {
    std::vector<std::ptrdiff_t> At;
    std::vector<bool> StartsItem;

    TBoundaries(std::u16string_view text, UBreakIteratorType kind) {
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator* iterator = ubrk_open(kind, "", reinterpret_cast<const UChar*>(text.data()),
                                             static_cast<int32_t>(text.size()), &status);
        for (int32_t at = ubrk_first(iterator); at != UBRK_DONE; at = ubrk_next(iterator)) {
            At.push_back(at);
            // The status of a boundary tells of the segment before it.
            if (!StartsItem.empty()) {
                StartsItem.back() = ubrk_getRuleStatus(iterator) >= UBRK_WORD_NONE_LIMIT;
            }
            StartsItem.push_back(false);
        }
        ubrk_close(iterator);
        if (kind != UBRK_WORD) {
            StartsItem.assign(At.size(), false); // not asked of other kinds
        }
    }

    bool Contains(std::ptrdiff_t at) const { return std::binary_search(At.begin(), At.end(), at); }

    // The boundaries that are also boundaries of others (words and sentences of whole
    // graphemes): a boundary inside a character is none.
    TBoundaries& KeepOnly(const TBoundaries& others) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < At.size(); ++i) {
            if (others.Contains(At[i])) {
                At[kept] = At[i];
                StartsItem[kept] = StartsItem[i];
                ++kept;
            }
        }
        At.resize(kept);
        StartsItem.resize(kept);
        return *this;
    }

    // The segment holding offset, or the last one at the text's end; {0, 0} in an empty text.
    TRange Around(std::ptrdiff_t offset) const {
        const std::ptrdiff_t inside =
            std::clamp<std::ptrdiff_t>(offset, 0, std::max<std::ptrdiff_t>(0, At.back() - 1));
        const auto next = std::upper_bound(At.begin(), At.end(), inside);
        return next == At.end() ? TRange{0, 0} : TRange{*(next - 1), *next};
    }

    // The boundary before offset, or 0.
    std::ptrdiff_t Before(std::ptrdiff_t offset) const {
        const auto at = std::lower_bound(At.begin(), At.end(), offset);
        return at == At.begin() ? 0 : *(at - 1);
    }
};

inline void PrintTo(const TRange& range, std::ostream* out) {
    *out << range.Start << "-" << range.End;
}

} // namespace TextBoundariesOracle
