#pragma once

// Where a box's text breaks into lines on the screen: at each line break, and where a line would
// grow wider than the box, at the last place the text's line-breaking rules allow on the line,
// or anywhere inside a word longer than the line. Only the widths of characters count, so a
// long text is laid out in one pass and only the lines in view are ever drawn.

#include "CharacterWidths.h"
#include "LineBreaks.h"
#include "LineStarts.h"
#include "TextView.h"

#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

// Whether c is a regional indicator, half of a flag: they pair up from the start of their run.
inline bool IsRegionalIndicator(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// The character at text[i]: a surrogate pair is one; its length in code units is 1 or 2.
inline char32_t CharacterAt(const TTextView& text, std::size_t i, std::size_t& length) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
        length = 2;
        return 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00);
    }
    length = 1;
    return unit;
}

// The offset of the character that ends just before i, i > 0: a surrogate pair is one.
inline std::size_t CharacterBefore(const TTextView& text, std::size_t i) {
    return i >= 2 && text[i - 1] >= 0xDC00 && text[i - 1] < 0xE000 && text[i - 2] >= 0xD800 &&
                   text[i - 2] < 0xDC00
               ? i - 2
               : i - 1;
}

// Whether c ends a line on screen: a line break, or a line or paragraph separator (U+2028,
// U+2029), which the text keeps as they are.
inline bool IsLineBreak(char32_t c) {
    return c == U'\n' || c == 0x2028 || c == 0x2029;
}

// The offsets at which the lines on screen start, the first at 0, for text ('\n' between
// paragraphs) in a box width pixels wide, breaking where breaks allows. A line holds at least one
// character, never starts inside one as the user sees it, and holds at most a few thousand
// units (more only a line of characters of no width would hold). Spaces at the end of a line hang
// past the edge, however many, as Qt lays text out.
std::vector<std::size_t> WrapLines(const TTextView& text, int width, const TCharacterWidths& widths,
                                   const TLineBreaks& breaks);

// The value of a stale offset that says everything is up to date.
inline constexpr std::size_t kUpToDate = std::numeric_limits<std::size_t>::max();

// Brings starts, the lines of a text as WrapLines gave them, up to date with text, which is that
// text with removed units at from replaced by inserted ones. Only the lines near the edit are
// wrapped anew, and breaks sees only the text around them, so typing into a long text takes
// time for the lines it changes, not for the whole text. Where an edit changes every line after
// it (a line of evenly spaced hex that gains a group), it stops after lineLimit lines past the
// edit and gives the offset from which the old lines, shifted, stand in; else kUpToDate.
std::size_t RewrapLines(const TTextView& text, int width, const TCharacterWidths& widths,
                        const TLineBreaks& breaks, TLineStarts& starts, std::size_t from,
                        std::size_t removed, std::size_t inserted,
                        std::size_t lineLimit = kUpToDate);

// The lines of a box's text as it keeps them: exact up to StaleFrom; after it, lines of an
// earlier text shifted along with the edits, which ContinueWrapping brings up to date bit by bit.
struct TScreenLines {
    TLineStarts Starts;
    std::size_t StaleFrom = kUpToDate;

    bool UpToDate() const { return StaleFrom == kUpToDate; }
};

// RewrapLines for lines that may be partly out of date already: what was stale stays so.
void RewrapLines(const TTextView& text, int width, const TCharacterWidths& widths,
                 const TLineBreaks& breaks, TScreenLines& lines, std::size_t from,
                 std::size_t removed, std::size_t inserted, std::size_t lineLimit);

// Brings lines up to date with an edit as RewrapLines does, but wraps nothing: the lines from
// the one the edit may change on are left out of date, for ContinueWrapping. Needs no memory.
void LeaveOutOfDate(const TTextView& text, TScreenLines& lines, std::size_t from,
                    std::size_t removed, std::size_t inserted) noexcept;

// Wraps up to lineLimit of the lines that are out of date anew; true once all are up to date.
bool ContinueWrapping(const TTextView& text, int width, const TCharacterWidths& widths,
                      const TLineBreaks& breaks, TScreenLines& lines, std::size_t lineLimit);
