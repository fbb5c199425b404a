#include "ShapedRuns.h"

#include "CharacterWidths.h"
#include "TextRules.h"
#include "Utf16.h"

namespace ShapedRuns {

namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;

// A letter of a script a font joins to its neighbours, not part of an emoji.
bool IsJoinedLetter(char32_t c) {
    return TCharacterWidths::Shapes(c) && !IsEmojiPart(c);
}

} // namespace

bool IsEmojiPart(char32_t c) {
    return (c >= 0x1F000 && c < 0x20000) || IsExtender(c) || c == kZeroWidthJoiner;
}

bool IsExtender(char32_t c) {
    return (c >= 0xFE00 && c < 0xFE10) || c == 0x20E3 || (c >= 0xE0020 && c < 0xE0080) ||
           (c >= 0xE0100 && c < 0xE01F0) || (c >= 0x1F3FB && c < 0x1F400);
}

TJoin JoinAt(const TTextView& text, std::size_t p) noexcept {
    std::size_t length = 1;
    const char32_t c = CharacterAt(text, p, length);
    const char32_t before = CharacterAt(text, CharacterBefore(text, p), length);
    if (IsRegionalIndicator(before) && IsRegionalIndicator(c)) {
        return TJoin::IfPaired;
    }
    const bool joins = (IsJoinedLetter(before) && IsJoinedLetter(c)) || IsExtender(c) ||
                       c == kZeroWidthJoiner || before == kZeroWidthJoiner;
    return joins ? TJoin::Yes : TJoin::No;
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
