#pragma once

// The lines of a box's text as the box keeps them while the text is longer than it wraps at
// once: exact from the start up to a point, stand-ins after it, wrapped on while the box is
// idle, and near a place far into the text that the view goes to, a stretch wrapped from a
// guessed start, so that the view shows lines there at once; the exact lines take the stretch
// in when they reach it.

#include "LineWrap.h"

#include <cstddef>

struct TScreenLines {
    TLineStarts Starts;
    // The lines that end by StaleFrom are exact, and the start of the one that holds it; after
    // it, lines of an earlier text shifted with the edits, or of a guessed length, stand in.
    std::size_t StaleFrom = kUpToDate;
    // The island, among the stand-ins (StaleFrom < IslandFrom): the lines that start in
    // [IslandFrom, IslandTo) are those a wrap from IslandFrom gives, and IslandTo is the start of
    // the line after them, or kUpToDate where they run to the text's end. There is none while
    // IslandFrom is kUpToDate.
    std::size_t IslandFrom = kUpToDate;
    std::size_t IslandTo = kUpToDate;

    bool UpToDate() const { return StaleFrom == kUpToDate; }
    bool HasIsland() const { return IslandFrom != kUpToDate; }
    void DropIsland() { IslandFrom = IslandTo = kUpToDate; }
    // Whether lines [first, last] are as a full wrap gives them, or all in the island.
    bool Sure(std::size_t first, std::size_t last) const;
};

// The lines of text, exact for the first lineLimit of them once text is longer than atOnce
// units, and then lines of the length of those standing in.
TScreenLines WrapFirstLines(const TTextView& text, int width, const TCharacterWidths& widths,
                            const TLineBreaks& breaks, std::size_t lineLimit,
                            std::size_t atOnce = kWrapAtOnce);

// RewrapLines for lines that may be partly out of date already: what was stale stays so, and
// an edit in the island is wrapped into it. Of more than atOnce units brought in, lineLimit lines
// are wrapped at once.
void RewrapLines(const TTextView& text, int width, const TCharacterWidths& widths,
                 const TLineBreaks& breaks, TScreenLines& lines, std::size_t from,
                 std::size_t removed, std::size_t inserted, std::size_t lineLimit,
                 std::size_t atOnce = kWrapAtOnce);

// Brings lines up to date with an edit as RewrapLines does, but wraps nothing: the lines from
// the one the edit may change on are left out of date, for ContinueWrapping. Needs no memory.
void LeaveOutOfDate(const TTextView& text, TScreenLines& lines, std::size_t from,
                    std::size_t removed, std::size_t inserted) noexcept;

// How many times a wrap on while the box is idle asks the font for widths at most, and a line
// more: about a millisecond even where each character is new to the widths (the first wrap of
// a text of thousands of different ideographs), as a run of lines of known characters takes.
inline constexpr std::size_t kMeasurementsAtATime = 32;

// Wraps up to lineLimit of the lines that are out of date anew, fewer where that would ask the
// font for widths more than measurementLimit times, and takes in the island where they meet
// it; true once all are up to date.
bool ContinueWrapping(const TTextView& text, int width, const TCharacterWidths& widths,
                      const TLineBreaks& breaks, TScreenLines& lines, std::size_t lineLimit,
                      std::size_t measurementLimit = kMeasurementsAtATime);

// Makes the line that holds position, with before lines before it and after lines after it,
// sure: wrapped on from the exact lines where they lie less than atOnce units past them, else in
// the island, grown or made anew there.
void WrapAround(const TTextView& text, int width, const TCharacterWidths& widths,
                const TLineBreaks& breaks, TScreenLines& lines, std::size_t position,
                std::size_t before, std::size_t after, std::size_t atOnce = kWrapAtOnce);
