#pragma once

// The widths of characters in pixels, as a font draws them one by one, for laying out lines
// without asking the font again for every character.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The widths of characters in pixels, each measured once, through measure.
class TCharacterWidths {
public:
    explicit TCharacterWidths(std::function<int(char32_t)> measure);

    // The width of character c drawn at x pixels from the line's start: a tab reaches the next
    // tab stop.
    int Advance(char32_t c, int x) const {
        if (c == U'\t') {
            return tabStop_ - x % tabStop_;
        }
        if (c > kLastCharacter) {
            return measure_(c);
        }
        const std::unique_ptr<TPage>& page = pages_[c >> kPageBits];
        if (page != nullptr) {
            const std::int16_t width = (*page)[c & kPageMask];
            if (width >= 0) {
                return width;
            }
        }
        return Measure(c);
    }

private:
    static constexpr char32_t kLastCharacter = 0x10FFFF;
    static constexpr unsigned kPageBits = 8;
    static constexpr char32_t kPageMask = (1u << kPageBits) - 1;
    // The widths of 256 consecutive characters; -1 while not measured.
    using TPage = std::array<std::int16_t, std::size_t{1} << kPageBits>;

    // Measures c and keeps its width.
    int Measure(char32_t c) const;

    std::function<int(char32_t)> measure_;
    mutable std::vector<std::unique_ptr<TPage>> pages_; // made as their characters appear
    int tabStop_;
};
