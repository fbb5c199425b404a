#pragma once

// The widths of characters as a Qt font draws them.

#include "../editor/CharacterWidths.h"

#include <QFont>

// Widths are in 64ths of a pixel, the unit Qt's text layout adds advances in, so that a line
// breaks where the same text laid out by Qt would break.
inline constexpr int kSubpixels = 64;

// Widths measured in font, one character at a time: marks, joiners, variation selectors and the
// other characters that combine with their neighbours take no width, as in a shaped line; a
// code unit that is no character (half a surrogate pair) is as wide as a replacement mark. Runs
// of text that the font shapes (Arabic, Indic, jamo, emoji sequences) are measured shaped, with
// the ink their last glyph draws past its advance, which a line must hold as Qt's layout holds it.
// Tab stops lie eight digits apart, each digit as wide as a whole pixel count, as the box sets
// them.
TCharacterWidths CharacterWidths(const QFont& font);
