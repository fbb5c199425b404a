#pragma once

// Which characters a font shapes together in one run, as the line wrap measures them: letters of
// the scripts it joins side by side, an emoji with what extends or joins it, a flag's two halves;
// and how far an edit can change the runs after it.

#include "CharacterWidths.h"
#include "TextView.h"
#include "Utf16.h"

#include <cstddef>

namespace ShapedRuns {

inline constexpr char32_t kZeroWidthJoiner = 0x200D;

// What extends the symbol before it: variation selectors, the keycap mark, tags, skin tones.
inline bool IsExtender(char32_t c) {
    return (c >= 0xFE00 && c < 0xFE10) || c == 0x20E3 || (c >= 0xE0020 && c < 0xE0080) ||
           (c >= 0xE0100 && c < 0xE01F0) || (c >= 0x1F3FB && c < 0x1F400);
}
// Emoji and what joins them into one symbol: pictographs, a zero-width joiner and extenders.
inline bool IsEmojiPart(char32_t c) {
    return (c >= 0x1F000 && c < 0x20000) || IsExtender(c) || c == kZeroWidthJoiner;
}
// A letter of a script a font joins to its neighbours, not part of an emoji.
inline bool IsJoinedLetter(char32_t c) {
    return TCharacterWidths::Shapes(c) && !IsEmojiPart(c);
}

// Whether a character joins the one before it in a run.
enum class TJoin {
    No,
    Yes,
    IfPaired, // two regional indicators, one run if they make one flag
};
// How c joins before, the character before it: it does where both are letters a font joins
// (Arabic, the Indic scripts, jamo), where c extends the symbol before it, on either side of a
// zero-width joiner, and between a flag's halves.
inline TJoin Joins(char32_t before, char32_t c) {
    if (IsRegionalIndicator(before) && IsRegionalIndicator(c)) {
        return TJoin::IfPaired;
    }
    if (c == kZeroWidthJoiner || before == kZeroWidthJoiner || IsExtender(c)) {
        return TJoin::Yes;
    }
    return IsJoinedLetter(before) && IsJoinedLetter(c) ? TJoin::Yes : TJoin::No;
}
// How the character at p (a character's start, 0 < p < text.size()) joins the one before it.
TJoin JoinAt(const TTextView& text, std::size_t p) noexcept;

// The first offset in (editEnd, limit] from which the runs of the text after it, and where long
// ones are cut, follow from the text from it on, editEnd being where an edit's inserted text
// ends: no grapheme rule reads back past it (TextRules::GraphemesSettleAt) and no run goes on
// across it. limit + 1 where there is none. Needs no memory.
std::size_t SettleAt(const TTextView& text, std::size_t editEnd, std::size_t limit) noexcept;

} // namespace ShapedRuns
