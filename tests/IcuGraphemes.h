#pragma once

// Where graphemes (characters as a user sees them) start, by Unicode's rules as ICU's character
// break iterator applies them: the oracle the line-wrap tests hold line starts to, and a
// CharacterStart for a break finder that follows those rules, as the box's does.

#include "editor/LineBreaks.h"
#include "editor/TextView.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <vector>

namespace IcuGraphemes {

// ICU's character break iterator, closed when it goes.
class TIterator {
public:
    TIterator() {
        UErrorCode status = U_ZERO_ERROR;
        iterator_.reset(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
        if (U_FAILURE(status)) {
            throw std::runtime_error("ICU has no character break iterator");
        }
    }

    // For each offset of text, its end included, whether a grapheme starts or ends there.
    std::vector<bool> Boundaries(std::u16string_view text) {
        std::vector<bool> boundaries(text.size() + 1, false);
        SetText(text);
        for (std::int32_t at = ubrk_first(iterator_.get()); at != UBRK_DONE;
             at = ubrk_next(iterator_.get())) {
            boundaries[static_cast<std::size_t>(at)] = true;
        }
        return boundaries;
    }

    // The last grapheme boundary of text at or before position.
    std::size_t StartAtOrBefore(std::u16string_view text, std::size_t position) {
        SetText(text);
        const auto at = static_cast<std::int32_t>(position);
        if (ubrk_isBoundary(iterator_.get(), at) != 0) {
            return position;
        }
        const std::int32_t before = ubrk_preceding(iterator_.get(), at);
        return before == UBRK_DONE ? 0 : static_cast<std::size_t>(before);
    }

private:
    struct TClose {
        void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
    };

    void SetText(std::u16string_view text) {
        UErrorCode status = U_ZERO_ERROR;
        ubrk_setText(iterator_.get(), text.data(), static_cast<std::int32_t>(text.size()), &status);
        if (U_FAILURE(status)) {
            throw std::runtime_error("ICU cannot take the text");
        }
    }

    std::unique_ptr<UBreakIterator, TClose> iterator_;
};

// For each offset of text, its end included, whether a grapheme starts or ends there.
inline std::vector<bool> Boundaries(std::u16string_view text) {
    return TIterator().Boundaries(text);
}

// Whether a grapheme surely starts at the code point c, whatever comes before it but for a
// prepended mark: a base that nothing joins to what precedes it (no mark, joiner, regional
// indicator, Hangul jamo or syllable, pictograph, nor a line feed after a carriage return).
inline bool StartsAlone(char32_t c) {
    const auto kind = static_cast<UGraphemeClusterBreak>(
        u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK));
    return (kind == U_GCB_OTHER || kind == U_GCB_CONTROL || kind == U_GCB_CR) &&
           u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EXTENDED_PICTOGRAPHIC) == 0;
}

// Whether the code point c is a prepended mark, which joins what follows it.
inline bool IsPrepend(char32_t c) {
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK) ==
           U_GCB_PREPEND;
}

// A break finder's line breaks with Unicode's graphemes: CharacterStart asks ICU about the text
// from the last point before the position where a grapheme surely starts.
class TBreaks : public TLineBreaks {
public:
    explicit TBreaks(const TLineBreaks& finder) : finder_(finder) {}

    void Find(std::u16string_view text, std::vector<std::size_t>& breaks) const override {
        finder_.Find(text, breaks);
    }

    std::size_t CharacterStart(const TTextView& text, std::size_t position) const override {
        if (position == 0 || position >= text.size()) {
            return std::min(position, text.size());
        }
        std::size_t from = position;
        while (from > 0 && !SureStart(text, from)) {
            --from;
        }
        // What follows position cannot move a boundary before it; a pair at it is read whole.
    // (Where a grapheme surely starts: at a code point that nothing joins to what precedes it,
    // after one that ends whatever went before.)
        const std::u16string_view piece = text.Piece(from, position - from + 2, scratch_);
        return from + iterator_.StartAtOrBefore(piece, position - from);
    }

private:
    static bool SureStart(const TTextView& text, std::size_t at) {
        const char16_t unit = text[at];
        if (unit >= 0xDC00 && unit < 0xE000) {
            return false; // the second half of a pair, or a lone one after which ICU decides
        }
        std::size_t length = 1;
        const char32_t c = CodePoint(text, at, length);
        std::size_t beforeLength = 1;
        const std::size_t before = at >= 2 && text[at - 1] >= 0xDC00 && text[at - 1] < 0xE000 &&
                                           text[at - 2] >= 0xD800 && text[at - 2] < 0xDC00
                                       ? at - 2
                                       : at - 1;
        // A consonant after a virama may go on a conjunct: the code point before must end one.
        const char32_t previous = CodePoint(text, before, beforeLength);
        return StartsAlone(c) && !IsPrepend(previous) && StartsAlone(previous);
    }

    static char32_t CodePoint(const TTextView& text, std::size_t at, std::size_t& length) {
        const char16_t unit = text[at];
        if (unit >= 0xD800 && unit < 0xDC00 && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
            text[at + 1] < 0xE000) {
            length = 2;
            return 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{text[at + 1]} - 0xDC00);
        }
        length = 1;
        return unit;
    }

    const TLineBreaks& finder_;
    mutable TIterator iterator_;
    mutable std::u16string scratch_;
};

} // namespace IcuGraphemes
