#include "LineWrap.h"

#include "BreakCursor.h"

#include <algorithm>

namespace {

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
        if (IsLineBreak(c)) {
            i += length;
            if (!breakAt(i)) {
                return;
            }
            continue;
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
            // Break at the last opportunity on this line, or else right here. A character of no
            // width (a mark, a joiner) stays with the one before it.
            while (x + advance > width && advance > 0 && i > lineStart) {
                const std::size_t last = opportunities.LastBreak(lineStart, i);
                if (!breakAt(last > lineStart ? last : i)) {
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

std::size_t RewrapLines(std::u16string_view text, int width, const TCharacterWidths& widths,
                        const TLineBreaks& breaks, std::vector<std::size_t>& starts,
                        std::size_t from, std::size_t removed, std::size_t inserted,
                        std::size_t lineLimit) {
    // A line's end depends on the text up to the character that did not fit on it, and on a
    // little text after that which decides whether a line may break before it. That character
    // is at most the first of the line after next, so lines more than one before the line
    // holding the text that can decide breaks at the edit stay as they are.
    const std::size_t decides = from > kBreakLookahead ? from - kBreakLookahead : 0;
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
    Wrap(text, width, widths, breaks, starts[restart], [&](std::size_t start) {
        if (start >= editEnd && BreakContextStart(text, start) >= editEnd) {
            const std::size_t before = start - inserted + removed;
            const auto same = std::lower_bound(
                starts.begin() + static_cast<std::ptrdiff_t>(restart), starts.end(), before);
            if (same != starts.end() && *same == before) {
                rejoined = static_cast<std::size_t>(same - starts.begin());
                return false;
            }
        }
        rewrapped.push_back(start);
        if (start >= editEnd && ++linesPastEdit >= lineLimit) {
            // Enough for now: the old lines after this one stand in until wrapped again.
            stale = start;
            const std::size_t before = start - inserted + removed;
            rejoined = static_cast<std::size_t>(
                std::upper_bound(starts.begin() + static_cast<std::ptrdiff_t>(restart),
                                 starts.end(), before) -
                starts.begin());
            return false;
        }
        return true;
    });
    for (std::size_t line = rejoined; line < starts.size(); ++line) {
        rewrapped.push_back(starts[line] - removed + inserted);
    }
    starts = std::move(rewrapped);
    return stale;
}

void RewrapLines(std::u16string_view text, int width, const TCharacterWidths& widths,
                 const TLineBreaks& breaks, TScreenLines& lines, std::size_t from,
                 std::size_t removed, std::size_t inserted, std::size_t lineLimit) {
    // Where the lines that were out of date already start now.
    std::size_t stale = lines.StaleFrom;
    if (stale != kUpToDate && stale >= from + removed) {
        stale = stale - removed + inserted;
    } else if (stale != kUpToDate && stale > from) {
        stale = from;
    }
    const std::size_t newlyStale =
        RewrapLines(text, width, widths, breaks, lines.Starts, from, removed, inserted, lineLimit);
    lines.StaleFrom = std::min(stale, newlyStale);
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
