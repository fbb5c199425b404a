#pragma once

// The widths of characters as a Qt font draws them.

#include "../editor/CharacterWidths.h"

#include <QFont>

// Widths measured in font, one character at a time: marks, joiners, variation selectors and the
// other characters that combine with their neighbours take no width, as in a shaped line; a
// code unit that is no character (half a surrogate pair) is as wide as a replacement mark.
TCharacterWidths CharacterWidths(const QFont& font);
