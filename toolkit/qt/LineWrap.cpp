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
        if (c == U'\n') {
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

void RewrapLines(std::u16string_view text, int width, const TCharacterWidths& widths,
                 const TLineBreaks& breaks, std::vector<std::size_t>& starts, std::size_t from,
                 std::size_t removed, std::size_t inserted) {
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
        return true;
    });
    for (std::size_t line = rejoined; line < starts.size(); ++line) {
        rewrapped.push_back(starts[line] - removed + inserted);
    }
    starts = std::move(rewrapped);
}
