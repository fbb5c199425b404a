#include "ShapedRuns.h"

#include "TextRules.h"
#include "Utf16.h"

namespace ShapedRuns {

TJoin JoinAt(const TTextView& text, std::size_t p) noexcept {
    std::size_t length = 1;
    const char32_t c = CharacterAt(text, p, length);
    return Joins(CharacterAt(text, CharacterBefore(text, p), length), c);
}

std::size_t SettleAt(const TTextView& text, std::size_t editEnd, std::size_t limit) noexcept {
    for (std::size_t at = editEnd;;) {
        // A unit no grapheme rule reads through (never half of a pair), and the offset after it.
        at = TextRules::GraphemesSettleAt(text, at, limit);
        if (at >= limit || at >= text.size()) {
            return limit + 1;
        }
        const std::size_t next = at + 1;
        if (next == text.size() || JoinAt(text, next) == TJoin::No) {
            return next;
        }
        at = next;
    }
}

} // namespace ShapedRuns
