#pragma once

// How the narrow-text conversions of both platforms read UTF-16 on its way to narrow text:
// which units are kept bytes, which are stray surrogates, and which bytes pass through as they
// are. Both platforms share it, so that one text gives the same bytes on either.

#include "editor/Utf16.h"

#include <cstddef>
#include <string_view>

namespace NarrowTextUnits {

using Utf16::IsHighSurrogate;
using Utf16::IsLowSurrogate;

// The code unit that stands for a kept byte b is KeptByteBase + b.
inline constexpr char16_t KeptByteBase = 0xDC00;

enum class TKind {
    Character, // a character for the set's converter: one unit, or a surrogate pair
    PassByte,  // a unit below 0x80 that is written as that byte, outside the converter
    KeptByte,  // KeptByteBase + byte, written as that byte
    Stray,     // a lone surrogate: no character at all, written as "?"
};

struct TUnit {
    TKind Kind;
    std::size_t Length; // in code units: 2 for a surrogate pair, else 1
};

// Whether a byte stands for itself on both sides: CR and LF always, and in a set in which every
// byte below 0x80 is that ASCII character (asciiTransparent), every such byte.
constexpr bool IsPassByte(unsigned char byte, bool asciiTransparent) {
    return byte == '\r' || byte == '\n' || (asciiTransparent && byte < 0x80);
}

// Whether unit is the escape of a kept byte. Only the bytes that do not pass through can be
// kept, so only their escapes are recognised; any other surrogate is a stray one.
constexpr bool IsKeptByte(char16_t unit, bool asciiTransparent) {
    return unit >= KeptByteBase && unit <= KeptByteBase + 0xFF &&
           !IsPassByte(static_cast<unsigned char>(unit - KeptByteBase), asciiTransparent);
}

// What the unit at text[i] starts. A surrogate pair is always a character, whatever its second
// half: U+1F480 is U+D83D U+DC80. An escape is a kept byte only where it stands alone, as the
// conversions make them (they never give a lone high surrogate before one, and the Linux box
// takes no lone surrogate from outside).
constexpr TUnit Classify(std::u16string_view text, std::size_t i, bool asciiTransparent) {
    const char16_t unit = text[i];
    if (unit < 0x80 && IsPassByte(static_cast<unsigned char>(unit), asciiTransparent)) {
        return {TKind::PassByte, 1};
    }
    if (Utf16::IsHighSurrogate(unit)) {
        const bool paired = i + 1 < text.size() && Utf16::IsLowSurrogate(text[i + 1]);
        return paired ? TUnit{TKind::Character, 2} : TUnit{TKind::Stray, 1};
    }
    if (Utf16::IsLowSurrogate(unit)) {
        return {IsKeptByte(unit, asciiTransparent) ? TKind::KeptByte : TKind::Stray, 1};
    }
    return {TKind::Character, 1};
}

// Whether text is made only of characters and pass-through units: text that a conversion from
// narrow bytes may give for a run of characters.
constexpr bool IsPlainText(std::u16string_view text, bool asciiTransparent) {
    for (std::size_t i = 0; i < text.size();) {
        const TUnit unit = Classify(text, i, asciiTransparent);
        if (unit.Kind == TKind::KeptByte || unit.Kind == TKind::Stray) {
            return false;
        }
        i += unit.Length;
    }
    return true;
}

} // namespace NarrowTextUnits
