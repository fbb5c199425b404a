#include "LineWrap.h"

#include <algorithm>

namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Ideographs and the other wide characters of East Asian text: a line may break on either side.
bool IsIdeographic(char32_t c) {
    return (c >= 0x2E80 && c < 0xA000) || (c >= 0xAC00 && c < 0xD7A4) ||
           (c >= 0xF900 && c < 0xFB00) || (c >= 0xFF00 && c < 0xFF61) || c >= 0x20000;
}

// Wraps text from start, the start of a line, calling line(offset) with the start of each line
// after it until line returns false.
template <class OnLine>
void Wrap(std::u16string_view text, int width, const TCharacterWidths& widths, std::size_t start,
          OnLine&& line) {
    std::size_t lineStart = start;
    std::size_t lastBreak = start; // the latest offset after lineStart where the line may break
    int x = 0;
    std::size_t i = start;
    while (i < text.size()) {
        std::size_t length = 1;
        const char32_t c = CharacterAt(text, i, length);
        if (c == U'\n') {
            i += length;
            if (!line(i)) {
                return;
            }
            lineStart = lastBreak = i;
            x = 0;
            continue;
        }
        int advance = widths.Advance(c, x);
        const bool ideograph = IsIdeographic(c);
        if (ideograph && i > lineStart) {
            lastBreak = i;
        }
        while (x + advance > width && i > lineStart && !IsSpace(c)) {
            // Break at the last opportunity on this line, or else right here.
            const std::size_t breakAt = lastBreak > lineStart ? lastBreak : i;
            if (!line(breakAt)) {
                return;
            }
            lineStart = lastBreak = breakAt;
            x = 0;
            for (std::size_t j = breakAt; j < i;) {
                std::size_t jLength = 1;
                x += widths.Advance(CharacterAt(text, j, jLength), x);
                j += jLength;
            }
            advance = widths.Advance(c, x);
        }
        x += advance;
        i += length;
        if (IsSpace(c) || ideograph) {
            lastBreak = i;
        }
    }
}

} // namespace

TCharacterWidths::TCharacterWidths(std::function<int(char32_t)> measure)
    : measure_(std::move(measure)), table_(0x10000, -1), tabStop_(8 * Advance(U'0', 0)) {
    if (tabStop_ <= 0) {
        tabStop_ = 8;
    }
}

std::vector<std::size_t> WrapLines(std::u16string_view text, int width,
                                   const TCharacterWidths& widths) {
    std::vector<std::size_t> starts{0};
    Wrap(text, width, widths, 0, [&starts](std::size_t start) {
        starts.push_back(start);
        return true;
    });
    return starts;
}

void RewrapLines(std::u16string_view text, int width, const TCharacterWidths& widths,
                 std::vector<std::size_t>& starts, std::size_t from, std::size_t removed,
                 std::size_t inserted) {
    // The line before the edited one may take up what the edit frees; lines before it stay.
    const auto edited = static_cast<std::size_t>(
        std::upper_bound(starts.begin(), starts.end(), from) - starts.begin() - 1);
    const std::size_t restart = edited > 0 ? edited - 1 : 0;
    std::vector<std::size_t> rewrapped(starts.begin(),
                                       starts.begin() + static_cast<std::ptrdiff_t>(restart) + 1);
    // Once a line starts where one started before, past the edit, the rest is as it was.
    std::size_t rejoined = starts.size();
    Wrap(text, width, widths, starts[restart], [&](std::size_t start) {
        if (start >= from + inserted) {
            const std::size_t before = start - inserted + removed;
            const auto same = std::lower_bound(starts.begin() + static_cast<std::ptrdiff_t>(edited),
                                               starts.end(), before);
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
