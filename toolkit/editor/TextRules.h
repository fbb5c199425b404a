#pragma once

// The box's rules of text, by Unicode's (ICU's iterators, read over the store without a copy):
// where a character as the user sees it (a grapheme cluster: a letter with its marks, a flag, an
// emoji sequence, a conjunct) starts and ends, where Backspace, Delete, Ctrl+arrows and a
// double-click stop, and a screen reader's characters, words, sentences and paragraphs. Han
// text goes by the words of ICU's dictionary (转换 / 为 / 十六 / 进制). Every position the box
// hands out comes from here, so none ever falls inside a character.

#include "TextView.h"

#include <cstddef>
#include <cstdint>

namespace TextRules {

struct TSegment {
    std::size_t Start = 0;
    std::size_t End = 0;
    bool operator==(const TSegment&) const = default;
};

// Whether a grapheme cluster starts (or the text ends) at offset.
bool IsGraphemeBoundary(const TTextView& text, std::size_t offset);
// The start of the grapheme holding offset: offset itself where one starts; offset clamped to
// the text.
std::size_t GraphemeStart(const TTextView& text, std::size_t offset);
// The offset from which an edit cannot have moved grapheme boundaries, editEnd being where its
// inserted text ends in the edited text: the first unit at or after editEnd that no grapheme
// rule reads through (no rule looks back past it, as through marks, joiners, linkers, regional
// indicators or half of a pair), so that the boundaries after it follow from the text from it
// on; the text's end if there is none. Only a few common scripts' units are told apart (Latin
// before the marks, Arabic letters, Hangul, Han); the rest count as read through. It looks no
// further than limit, which it gives where it gets there. Needs no memory.
std::size_t GraphemesSettleAt(const TTextView& text, std::size_t editEnd,
                              std::size_t limit = SIZE_MAX) noexcept;
// The nearest grapheme boundary to offset: the end of the grapheme where offset lies past its
// middle unit, else its start.
std::size_t NearestGraphemeBoundary(const TTextView& text, std::size_t offset);
// The caret positions one grapheme after and before position; the text's end or start at
// either end.
std::size_t NextGrapheme(const TTextView& text, std::size_t position);
std::size_t PreviousGrapheme(const TTextView& text, std::size_t position);

// Where Backspace at position deletes from: the last code point of the grapheme before it where
// the script is typed a code point at a time (a combining mark, a vowel sign, a virama, a
// Hangul jamo), so that it goes on its own; the whole grapheme where it is one symbol (an emoji
// sequence, a flag, a keycap, a variation sequence) or where what stays would not end on a
// grapheme boundary.
std::size_t BackspaceStart(const TTextView& text, std::size_t position);

// Where Ctrl+Right and Ctrl+Left go from position, as in a standard box: past a run of
// punctuation or of other characters, and the spaces after it; at a paragraph's end to the next
// paragraph's start, and back from a paragraph's start to the previous one's end. Han text goes
// by the words of the dictionary.
std::size_t NextWordStart(const TTextView& text, std::size_t position);
std::size_t PreviousWordStart(const TTextView& text, std::size_t position);

// What a double-click at caret position selects: the word the position is in or, between a word
// and what follows it, the word before, emoji counting as letters; else its run of spaces or
// punctuation; never a line break. An empty line, the spaces a line starts with, or the end of a
// line after a space or punctuation, gives an empty range.
TSegment WordAt(const TTextView& text, std::size_t position);

// The segments a screen reader reads by.
enum class TSegmentKind { Grapheme, Word, Sentence };
// The segment of kind holding the character at offset, or the last one when offset is the
// text's end; {0, 0} for an empty text. Words alternate with the runs between them. Every
// segment is whole characters: where Unicode's words or sentences would end inside one (between
// the halves of a flag after a mark), the segments on either side are one.
TSegment SegmentAt(const TTextView& text, std::size_t offset, TSegmentKind kind);

// Whether the character at i is a space as word motions see one (a separator, or a control
// that spaces text: tab, line feed and the like); false at the text's end.
bool IsSpaceAt(const TTextView& text, std::size_t i);

// The paragraph holding offset (clamped to the text), without the break that ends it, read
// across the store however long it is.
TSegment ParagraphAt(const TTextView& text, std::size_t offset);

} // namespace TextRules
