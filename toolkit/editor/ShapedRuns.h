#pragma once

// Which characters a font shapes together in one run, as the line wrap measures them: letters of
// the scripts it joins side by side, an emoji with what extends or joins it, a flag's two halves;
// and how far an edit can change the runs after it.

#include "TextView.h"

#include <cstddef>

namespace ShapedRuns {

// Emoji and what joins them into one symbol: pictographs, a zero-width joiner and what Extends.
bool IsEmojiPart(char32_t c);
// What extends the symbol before it: variation selectors, the keycap mark, tags, skin tones.
bool IsExtender(char32_t c);

// Whether the character at p joins the one before it in a run.
enum class TJoin {
    No,
    Yes,
    IfPaired, // two regional indicators, one run if they make one flag
};
// How the character at p (a character's start, 0 < p < text.size()) joins the one before it: it
// does where both are letters a font joins (Arabic, the Indic scripts, jamo), where it extends
// the symbol before it, on either side of a zero-width joiner, and between a flag's halves.
TJoin JoinAt(const TTextView& text, std::size_t p) noexcept;

// The first offset in (editEnd, limit] from which the runs of the text after it, and where long
// ones are cut, follow from the text from it on, editEnd being where an edit's inserted text
// ends: no grapheme rule reads back past it (TextRules::GraphemesSettleAt) and no run goes on
// across it. limit + 1 where there is none. Needs no memory.
std::size_t SettleAt(const TTextView& text, std::size_t editEnd, std::size_t limit) noexcept;

} // namespace ShapedRuns
