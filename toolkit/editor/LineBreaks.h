#pragma once

// Where a line of text may break, by the rules of the text's scripts: the source of break
// opportunities for the line wrapping, kept apart from it so that the wrapping needs no
// particular text library.

#include "TextView.h"

#include <cstddef>
#include <string_view>
#include <vector>

class TLineBreaks {
public:
    virtual ~TLineBreaks() = default;

    // Appends to breaks, in ascending order, the offsets in (0, text.size()] before which a line
    // of text may break, text being taken as a whole text of its own, its start and end
    // included.
    virtual void Find(std::u16string_view text, std::vector<std::size_t>& breaks) const = 0;

    // Where a line that must break inside a word may break at the latest, at or before
    // position (a character's start in text): the start of the character as a user sees it
    // (a flag, an emoji sequence, a letter with its marks) that holds position.
    virtual std::size_t CharacterStart(const TTextView& text, std::size_t position) const {
        (void)text;
        return position;
    }
};
