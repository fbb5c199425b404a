#pragma once

// Where the caret may stop and where words begin, by the Unicode rules (Qt's
// QTextBoundaryFinder), and where word motions stop. Each routine looks only at a window of text
// around the position it is given, so that moving through a paragraph of megabytes costs as little
// as in a short one; graphemes and words are TextSegments'.

#include "TextSegments.h"

#include <QStringView>

namespace TextBoundaries {

// The caret positions after and before position: one user-perceived character (a grapheme,
// such as "e" with a combining accent, a flag or an emoji sequence) on; at either end of text
// the end is given back.
qsizetype NextGrapheme(QStringView text, qsizetype position);
qsizetype PreviousGrapheme(QStringView text, qsizetype position);

// Where Backspace at position deletes from: the last character (code point) typed, so that a
// combining mark, a Hangul jamo or an Indic vowel sign goes on its own; but a whole emoji
// sequence, flag, keycap or character with its variation selector, which is one symbol.
qsizetype BackspaceStart(QStringView text, qsizetype position);

// Where Ctrl+Right and Ctrl+Left go from position, as in a standard box: past a run of
// punctuation or of other characters, and the spaces after it; at a paragraph's end to the next
// paragraph's start, and back from a paragraph's start to the previous one's end. Han text goes
// by the words of a dictionary.
qsizetype NextWordStart(QStringView text, qsizetype position);
qsizetype PreviousWordStart(QStringView text, qsizetype position);

// What a double-click at caret position selects: the word the position is in or, between a word
// and what follows it, the word before, emoji counting as letters; else its run of spaces or
// punctuation; never a line break. An empty line, the spaces a line starts with, or the end of a
// line after a space or punctuation, gives an empty range.
TextSegments::TSegment WordAt(QStringView text, qsizetype position);

} // namespace TextBoundaries
