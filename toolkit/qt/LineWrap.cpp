#include "LineWrap.h"

namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Ideographs and the other wide characters of East Asian text: a line may break on either side.
bool IsIdeographic(char32_t c) {
    return (c >= 0x2E80 && c < 0xA000) || (c >= 0xAC00 && c < 0xD7A4) ||
           (c >= 0xF900 && c < 0xFB00) || (c >= 0xFF00 && c < 0xFF61) || c >= 0x20000;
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
    std::size_t lineStart = 0;
    std::size_t lastBreak = 0; // the latest offset after lineStart where the line may break
    int x = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = 1;
        const char32_t c = CharacterAt(text, i, length);
        if (c == U'\n') {
            i += length;
            starts.push_back(i);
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
            starts.push_back(breakAt);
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
    return starts;
}
