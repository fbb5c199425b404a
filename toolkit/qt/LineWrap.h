#pragma once

// Where a box's text breaks into lines on the screen: at each line break, and where a line would
// grow wider than the box, after the last space or beside an ideograph, or anywhere inside a word
// longer than the line. Only the widths of characters count, so a long text is laid out in one
// pass and only the lines in view are ever drawn.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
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
        if (c < table_.size()) {
            std::int16_t& width = table_[c];
            if (width < 0) {
                width = static_cast<std::int16_t>(measure_(c));
            }
            return width;
        }
        return measure_(c);
    }

private:
    std::function<int(char32_t)> measure_;
    mutable std::vector<std::int16_t> table_; // for U+0000 to U+FFFF; -1 while not measured
    int tabStop_;
};

// The character at text[i]: a surrogate pair is one; its length in code units is 1 or 2.
inline char32_t CharacterAt(std::u16string_view text, std::size_t i, std::size_t& length) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
        length = 2;
        return 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00);
    }
    length = 1;
    return unit;
}

// The offsets at which the lines on screen start, the first at 0, for text ('\n' between
// paragraphs) in a box width pixels wide. A line holds at least one character; spaces at the end
// of a line may reach past the edge, as they do in an edit box.
std::vector<std::size_t> WrapLines(std::u16string_view text, int width,
                                   const TCharacterWidths& widths);

// Brings starts, the lines of a text as WrapLines gave them, up to date with text, which is that
// text with removed units at from replaced by inserted ones. Only the lines from the one before
// the edit to where the lines meet the old ones again are wrapped anew, so typing into a long
// text takes time for the lines it changes, not for the whole text.
void RewrapLines(std::u16string_view text, int width, const TCharacterWidths& widths,
                 std::vector<std::size_t>& starts, std::size_t from, std::size_t removed,
                 std::size_t inserted);
