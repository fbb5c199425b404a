#pragma once

// The facts of UTF-16 that every part of the box needs: surrogate halves and the pairs they make,
// the characters around an offset, regional indicators, and the units that end a line or a
// paragraph. Every file asks here instead of testing code units itself.

#include "TextView.h"

#include <cstddef>

namespace Utf16 {

inline constexpr bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}
inline constexpr bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}
inline constexpr bool IsSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit < 0xE000;
}
// The code point a high and a low surrogate make together.
inline constexpr char32_t FromPair(char32_t high, char32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// Whether offset falls between the two halves of a surrogate pair of text.
inline bool SplitsPair(const TTextView& text, std::size_t offset) {
    return offset > 0 && offset < text.size() && IsLowSurrogate(text[offset]) &&
           IsHighSurrogate(text[offset - 1]);
}

} // namespace Utf16

// Whether c is a regional indicator, half of a flag: they pair up from the start of their run.
inline constexpr bool IsRegionalIndicator(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// The character at text[i]: a surrogate pair is one; its length in code units is 1 or 2.
inline char32_t CharacterAt(const TTextView& text, std::size_t i, std::size_t& length) {
    const char16_t unit = text[i];
    if (Utf16::IsHighSurrogate(unit) && i + 1 < text.size() && Utf16::IsLowSurrogate(text[i + 1])) {
        length = 2;
        return Utf16::FromPair(unit, text[i + 1]);
    }
    length = 1;
    return unit;
}

// The offset of the character that ends just before i, i > 0: a surrogate pair is one.
inline std::size_t CharacterBefore(const TTextView& text, std::size_t i) {
    return i >= 2 && Utf16::IsLowSurrogate(text[i - 1]) && Utf16::IsHighSurrogate(text[i - 2])
               ? i - 2
               : i - 1;
}

// Whether c ends a paragraph: a line break, or a paragraph separator (U+2029), which the text
// keeps as it was given. A line separator (U+2028) breaks only the line.
inline constexpr bool EndsParagraph(char32_t c) {
    return c == U'\n' || c == 0x2029;
}

// Whether c ends a line on screen: a paragraph's end, or a line separator (U+2028).
inline constexpr bool IsLineBreak(char32_t c) {
    return EndsParagraph(c) || c == 0x2028;
}
