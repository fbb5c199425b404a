#pragma once

// Where a box's text breaks into lines on the screen: at each line break, and where a line would
// grow wider than the box, at the last place the text's line-breaking rules allow on the line,
// or anywhere inside a word longer than the line. Only the widths of characters count, so a
// long text is laid out in one pass and only the lines in view are ever drawn.

#include "CharacterWidths.h"
#include "LineBreaks.h"
#include "LineStarts.h"
#include "TextView.h"
#include "Utf16.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

// The offsets at which the lines on screen start, the first at 0, for text ('\n' between
// paragraphs) in a box width pixels wide, breaking where breaks allows. A line holds at least one
// character, never starts inside one as the user sees it, and holds at most a few thousand
// units (more only a line of characters of no width would hold). Spaces at the end of a line hang
// past the edge, however many, as Qt lays text out.
std::vector<std::size_t> WrapLines(const TTextView& text, int width, const TCharacterWidths& widths,
                                   const TLineBreaks& breaks);

// The value of a stale offset that says everything is up to date.
inline constexpr std::size_t kUpToDate = std::numeric_limits<std::size_t>::max();

// How many units of text are wrapped at once, in a few milliseconds; what lies further on, in
// text an edit brought in or past the lines already wrapped, is wrapped while the box is idle.
inline constexpr std::size_t kWrapAtOnce = std::size_t{1} << 17;

// How far RewrapLines goes: it re-wraps from no line before FirstLine, takes the old lines from
// StaleAt on (in the new text's offsets) as out of date already, so that no new line rejoins
// them and the re-wrap stops on reaching them, and stops after LineLimit lines past the edit, or
// as many into what it brought in where more than AtOnce units of that are left.
struct TRewrapBounds {
    std::size_t FirstLine = 0;
    std::size_t StaleAt = kUpToDate;
    std::size_t LineLimit = kUpToDate;
    std::size_t AtOnce = kWrapAtOnce;
};

// Brings starts, the lines of a text as WrapLines gave them, up to date with text, which is that
// text with removed units at from replaced by inserted ones. Only the lines near the edit are
// wrapped anew, and breaks sees only the text around them, so typing into a long text takes
// time for the lines it changes, not for the whole text. Where an edit changes every line after
// it (a line of evenly spaced hex that gains a group), or brings in a long text, it stops where
// bounds say, and gives the offset from which the old lines, shifted, or lines of a guessed length
// stand in; else kUpToDate.
std::size_t RewrapLines(const TTextView& text, int width, const TCharacterWidths& widths,
                        const TLineBreaks& breaks, TLineStarts& starts, std::size_t from,
                        std::size_t removed, std::size_t inserted,
                        const TRewrapBounds& bounds = {});

// The first line whose start or end an edit of text at from can change: the one before the
// line holding the text that decides whether a line may break at from.
std::size_t FirstLineAnEditCanChange(const TTextView& text, const TLineStarts& starts,
                                     std::size_t from);
// The offset after which an edit at from may change where lines may break: the breaks up to it
// follow from the text before it and the text after it up to the edit.
std::size_t FirstBreakAnEditCanChange(const TTextView& text, std::size_t from);

// Where a wrap of a stretch of lines ended: at the start of the last line it made (kUpToDate
// when it reached the text's end), or at an old line start it met and kept the lines from.
struct TStretchEnd {
    std::size_t Last = kUpToDate;
    bool Rejoined = false;
};

// Wraps the lines of text anew from from, which becomes a line start, in place of the old ones
// in starts after it: until a line starts where an old one in [rejoinFrom, rejoinTo) starts
// (the old lines from there on stay), lineLimit lines, the first line to end after widths have
// asked the font measurementLimit times (see TCharacterWidths::Measurements), or the text's end.
TStretchEnd WrapStretch(const TTextView& text, int width, const TCharacterWidths& widths,
                        const TLineBreaks& breaks, TLineStarts& starts, std::size_t from,
                        std::size_t lineLimit, std::size_t rejoinFrom = kUpToDate,
                        std::size_t rejoinTo = kUpToDate, std::size_t measurementLimit = kUpToDate);

// Appends to starts (a vector or line starts) the starts of lines of about length units each,
// after from up to before to, each where a character as the user sees it starts (breaks'
// CharacterStart): lines that stand in until the text is wrapped.
template <class Starts>
void GuessLines(const TTextView& text, const TLineBreaks& breaks, std::size_t from, std::size_t to,
                std::size_t length, Starts& starts) {
    length = std::max<std::size_t>(1, length);
    starts.reserve(starts.size() + (to - from) / length + 1);
    std::size_t last = from;
    for (std::size_t guess = from + length; guess < to; guess += length) {
        const std::size_t start = breaks.CharacterStart(text, guess);
        if (start > last) {
            starts.push_back(start);
            last = start;
        }
    }
}

// The start of the line count lines after the one that starts at from, in a wrap of text from
// from; text.size() where the text ends before it.
std::size_t LineStartAfter(const TTextView& text, int width, const TCharacterWidths& widths,
                           const TLineBreaks& breaks, std::size_t from, std::size_t count);
