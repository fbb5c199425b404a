#pragma once

// The widths of characters as a Qt font draws them.

#include "../editor/CharacterWidths.h"

#include <QFont>

// Widths measured in font, one character at a time: marks, joiners, variation selectors and the
// other characters that combine with their neighbours take no width, as in a shaped line; a
// code unit that is no character (half a surrogate pair) is as wide as a replacement mark. Runs
// of text that the font shapes (Arabic, Indic, jamo, emoji sequences) are measured shaped.
TCharacterWidths CharacterWidths(const QFont& font);
