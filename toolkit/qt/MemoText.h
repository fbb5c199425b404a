#pragma once

// How text passes between the box's text store and Qt: views of the one as the other, and how
// text from outside comes in and goes out.

#include "../editor/Utf16.h"

#include <QString>
#include <QStringView>
#include <algorithm>
#include <string_view>
#include <utility>

namespace MemoText {

inline std::u16string_view View(QStringView text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

inline QStringView QtView(std::u16string_view text) {
    return {text.data(), static_cast<qsizetype>(text.size())};
}

// Text with a replacement mark for each lone surrogate (a byte kept by the narrow text, or half
// a pair), the same length: what is drawn, what other programs get, and what the box takes from
// them, so that the only lone surrogates in a box are the bytes it was given to keep.
inline QString WithReplacementMarks(QString drawn) {
    // Read where it can be shared, written (copied if shared) only once a mark is due.
    const char16_t* units = reinterpret_cast<const char16_t*>(drawn.constData());
    const qsizetype size = drawn.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (!Utf16::IsSurrogate(units[i])) {
            continue; // no surrogate, as in most text
        }
        if (Utf16::IsHighSurrogate(units[i]) && i + 1 < size &&
            Utf16::IsLowSurrogate(units[i + 1])) {
            ++i;
        } else {
            char16_t* own = reinterpret_cast<char16_t*>(drawn.data());
            own[i] = 0xFFFD;
            units = own;
        }
    }
    return drawn;
}

inline QString WithReplacementMarks(QStringView text) {
    return WithReplacementMarks(text.toString());
}

// Text from the clipboard, an input method or a screen reader, as the box holds it: its line
// breaks the box's own, and no lone surrogate.
inline QString FromOutside(QString outside) {
    QString text = WithReplacementMarks(std::move(outside));
    if (text.contains(u'\r')) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
    }
    return text;
}

inline QString FromOutside(QStringView outside) {
    return FromOutside(outside.toString());
}

} // namespace MemoText
