#include "LineWrap.h"

#include "BreakCursor.h"

#include <algorithm>

namespace {

// The most code units a line holds, which only a line of characters of no width reaches.
constexpr std::size_t kMostUnitsOnALine = 4096;

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// The width of text[from, to) drawn from a line's start.
int WidthOf(std::u16string_view text, std::size_t from, std::size_t to,
            const TCharacterWidths& widths) {
    int x = 0;
    for (std::size_t i = from; i < to;) {
        std::size_t length = 1;
        x += widths.Advance(CharacterAt(text, i, length), x);
        i += length;
    }
    return x;
}

// Wraps text from start, the start of a line, calling line(offset) with the start of each line
// after it until line returns false.
template <class OnLine>
void Wrap(std::u16string_view text, int width, const TCharacterWidths& widths,
          const TLineBreaks& breaks, std::size_t start, OnLine&& line) {
    TBreakCursor opportunities(text, breaks, start);
    std::size_t lineStart = start;
    int x = 0;
    std::size_t i = start;
    const auto breakAt = [&](std::size_t at) {
        lineStart = at;
        x = WidthOf(text, at, i, widths);
        return line(at);
    };
    while (i < text.size()) {
        std::size_t length = 1;
        const char32_t c = CharacterAt(text, i, length);
        if (c == U'\n') {
            i += length;
            if (!breakAt(i)) {
                return;
            }
            continue;
        }
        if (i - lineStart >= kMostUnitsOnALine && (i - lineStart) % kMostUnitsOnALine == 0) {
            // A line of characters of no width is drawn a line at a time like any other.
            const std::size_t at = breaks.CharacterStart(text, i);
            if (at > lineStart && !breakAt(at)) {
                return;
            }
        }
        int advance = widths.Advance(c, x);
        if (IsSpace(c)) {
            // A space may hang past the edge, but not start past it.
            if (x > width && i > lineStart) {
                if (!breakAt(i)) {
                    return;
                }
                advance = widths.Advance(c, x);
            }
        } else {
            // Break at the last opportunity on this line, or else before the character as the
            // user sees it that does not fit; one that fills a line alone stays on it. A
            // character of no width (a mark, a joiner) stays with the one before it.
            while (x + advance > width && advance > 0 && i > lineStart) {
                std::size_t at = opportunities.LastBreak(lineStart, i);
                if (at > lineStart) {
                    // The rules allow a break before a mark that follows a space.
                    at = breaks.CharacterStart(text, at);
                }
                if (at <= lineStart) {
                    at = breaks.CharacterStart(text, i);
                }
                if (at <= lineStart) {
                    break;
                }
                if (!breakAt(at)) {
                    return;
                }
                advance = widths.Advance(c, x);
            }
        }
        x += advance;
        i += length;
    }
}

} // namespace

std::vector<std::size_t> WrapLines(std::u16string_view text, int width,
                                   const TCharacterWidths& widths, const TLineBreaks& breaks) {
    std::vector<std::size_t> starts{0};
    Wrap(text, width, widths, breaks, 0, [&starts](std::size_t start) {
        starts.push_back(start);
        return true;
    });
    return starts;
}

namespace {

// The offset after which an edit at from may change where lines may break: the breaks up to it
// follow from the text before it and the text after it up to the edit.
std::size_t FirstBreakAnEditCanChange(std::u16string_view text, std::size_t from) {
    return from > kBreakLookahead ? BreakContextStart(text, from - kBreakLookahead) : 0;
}

// RewrapLines, where the old lines that start at staleAt or after it (in the new text's
// offsets) are out of date already: no line rejoins them, and the re-wrap stops on reaching
// them.
std::size_t Rewrap(std::u16string_view text, int width, const TCharacterWidths& widths,
                   const TLineBreaks& breaks, std::vector<std::size_t>& starts, std::size_t from,
                   std::size_t removed, std::size_t inserted, std::size_t lineLimit,
                   std::size_t staleAt) {
    // A line's end depends on the text up to the character that did not fit on it, and on the
    // text after that which decides whether a line may break before it. That character is at
    // most the first of the line after next, so lines more than one before the line holding
    // the text that can decide breaks at the edit stay as they are.
    const std::size_t decides = FirstBreakAnEditCanChange(text, from);
    const auto touched = static_cast<std::size_t>(
        std::upper_bound(starts.begin(), starts.end(), decides) - starts.begin() - 1);
    const std::size_t restart = touched > 0 ? touched - 1 : 0;
    std::vector<std::size_t> rewrapped(starts.begin(),
                                       starts.begin() + static_cast<std::ptrdiff_t>(restart) + 1);
    // Once a line starts where one started before, past the edit and past the text that could
    // change the breaks after it, the rest is as it was.
    const std::size_t editEnd = from + inserted;
    std::size_t rejoined = starts.size();
    std::size_t linesPastEdit = 0;
    std::size_t stale = kUpToDate;
    // Where a line start of the new text was in the old one, and an old start in the new one
    // (none inside what the edit removed).
    const auto oldStart = [&](std::size_t start) {
        return start >= editEnd ? start - inserted + removed : start;
    };
    const auto moved = [&](std::size_t old) {
        return old < from ? old : old < from + removed ? kUpToDate : old - removed + inserted;
    };
    Wrap(text, width, widths, breaks, starts[restart], [&](std::size_t start) {
        if (start < staleAt && start >= editEnd && BreakContextStart(text, start) >= editEnd) {
            const auto same =
                std::lower_bound(starts.begin() + static_cast<std::ptrdiff_t>(restart),
                                 starts.end(), oldStart(start));
            if (same != starts.end() && *same == oldStart(start)) {
                rejoined = static_cast<std::size_t>(same - starts.begin());
                return false;
            }
        }
        rewrapped.push_back(start);
        if (start >= staleAt || (start >= editEnd && ++linesPastEdit >= lineLimit)) {
            // Lines out of date ahead, or enough for now: the old lines after this one, shifted,
            // stand in until wrapped again.
            stale = start;
            rejoined = static_cast<std::size_t>(
                std::upper_bound(starts.begin() + static_cast<std::ptrdiff_t>(restart),
                                 starts.end(), oldStart(start)) -
                starts.begin());
            return false;
        }
        return true;
    });
    for (std::size_t line = rejoined; line < starts.size(); ++line) {
        if (const std::size_t start = moved(starts[line]); start != kUpToDate) {
            rewrapped.push_back(start);
        }
    }
    starts = std::move(rewrapped);
    return stale;
}

// Moves the line starts after an edit along with the text, dropping those inside what it
// removed.
void ShiftStarts(std::vector<std::size_t>& starts, std::size_t from, std::size_t removed,
                 std::size_t inserted) {
    const auto first = std::lower_bound(starts.begin() + 1, starts.end(), from);
    const auto kept = std::lower_bound(first, starts.end(), from + removed);
    for (auto line = kept; line != starts.end(); ++line) {
        *line = *line - removed + inserted;
    }
    starts.erase(first, kept);
}

} // namespace

std::size_t RewrapLines(std::u16string_view text, int width, const TCharacterWidths& widths,
                        const TLineBreaks& breaks, std::vector<std::size_t>& starts,
                        std::size_t from, std::size_t removed, std::size_t inserted,
                        std::size_t lineLimit) {
    return Rewrap(text, width, widths, breaks, starts, from, removed, inserted, lineLimit,
                  kUpToDate);
}

void RewrapLines(std::u16string_view text, int width, const TCharacterWidths& widths,
                 const TLineBreaks& breaks, TScreenLines& lines, std::size_t from,
                 std::size_t removed, std::size_t inserted, std::size_t lineLimit) {
    // Where the lines that were out of date already start now.
    std::size_t staleAt = kUpToDate;
    if (!lines.UpToDate()) {
        if (FirstBreakAnEditCanChange(text, from) > lines.StaleFrom) {
            // Among lines out of date already, where no line can be trusted to rejoin: they
            // move with the text, to be wrapped anew from the stale offset on.
            ShiftStarts(lines.Starts, from, removed, inserted);
            return;
        }
        if (lines.StaleFrom <= from) {
            staleAt = lines.StaleFrom;
        } else {
            staleAt = lines.StaleFrom >= from + removed ? lines.StaleFrom - removed + inserted
                                                        : from + inserted;
        }
    }
    // A re-wrap that rejoins the old lines before reaching those out of date leaves them so.
    lines.StaleFrom = std::min(staleAt, Rewrap(text, width, widths, breaks, lines.Starts, from,
                                               removed, inserted, lineLimit, staleAt));
}

bool ContinueWrapping(std::u16string_view text, int width, const TCharacterWidths& widths,
                      const TLineBreaks& breaks, TScreenLines& lines, std::size_t lineLimit) {
    if (lines.StaleFrom == kUpToDate) {
        return true;
    }
    std::vector<std::size_t>& starts = lines.Starts;
    // From the last line known to be right, every line anew: the old ones after it may come
    // from several edits, so meeting one of them proves nothing.
    const auto first = static_cast<std::size_t>(
        std::upper_bound(starts.begin(), starts.end(), lines.StaleFrom) - starts.begin() - 1);
    std::vector<std::size_t> wrapped;
    std::size_t stale = kUpToDate;
    Wrap(text, width, widths, breaks, starts[first], [&](std::size_t start) {
        wrapped.push_back(start);
        if (wrapped.size() >= lineLimit) {
            stale = start;
            return false;
        }
        return true;
    });
    const auto keptFrom =
        stale == kUpToDate ? starts.end() : std::upper_bound(starts.begin(), starts.end(), stale);
    std::vector<std::size_t> rest(keptFrom, starts.end());
    starts.resize(first + 1);
    starts.insert(starts.end(), wrapped.begin(), wrapped.end());
    starts.insert(starts.end(), rest.begin(), rest.end());
    lines.StaleFrom = stale;
    return stale == kUpToDate;
}
