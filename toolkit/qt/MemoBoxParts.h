#pragma once

// What the source files of MemoBox share: the box's measures and how far it wraps at a time,
// which typed text it takes, how text from outside comes in and goes out, and how its handlers
// run guarded.

#include "../Application.h"
#include "MemoBox.h"
#include "UnicodeLineBreaks.h"

#include <QString>
#include <QStringView>
#include <QTextLayout>
#include <algorithm>

namespace MemoBoxParts {

// Pixels between the frame and the text.
inline constexpr int kMargin = 2;
// Pixels far beyond either end of any line, yet within what Qt's text layout can count.
inline constexpr int kLayoutReach = 1'000'000;
inline const TUnicodeLineBreaks kLineBreaks;
// How many lines past an edit are wrapped at once beyond a few views' worth, and how many at a
// time while the box is idle: a millisecond or two of work each, so that a key pressed meanwhile
// waits no longer.
inline constexpr qsizetype kEditWrapMargin = 200;
inline constexpr std::size_t kIdleWrapLines = 1000;
// A text up to this many units is wrapped whole when it is set, in a few milliseconds.
inline constexpr std::size_t kWrapAtOnce = 1 << 20;

inline std::u16string_view View(QStringView text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

inline QStringView QtView(std::u16string_view text) {
    return {text.data(), static_cast<qsizetype>(text.size())};
}

// The part of [start, start + length) within a line of lineLength units, as a format range.
inline QTextLayout::FormatRange Clipped(qsizetype start, qsizetype length, qsizetype lineLength,
                                        const QTextCharFormat& format) {
    const qsizetype from = std::clamp<qsizetype>(start, 0, lineLength);
    const qsizetype to = std::clamp<qsizetype>(start + length, from, lineLength);
    return {static_cast<int>(from), static_cast<int>(to - from), format};
}
// How text put in from outside (pasted, dropped, a screen reader's) counts for undo: as typing,
// which typing right after it continues, unless it ends a line, as Return does.
inline TEditKind InsertionKind(QStringView text) {
    const bool endsLine = !text.isEmpty() && (text.back() == u'\n' || text.back() == u'\u2029');
    return text.isEmpty() || endsLine ? TEditKind::Other : TEditKind::Typing;
}

// Milliseconds between lines while a drag past an edge scrolls.
inline constexpr int kAutoScrollInterval = 50;

// Whether typed text is something to insert: anything but control characters, which keys such as
// Escape or Ctrl+letters carry.
inline bool IsInsertable(QStringView typed) {
    return !typed.isEmpty() && std::none_of(typed.begin(), typed.end(), [](QChar c) {
        return c.category() == QChar::Other_Control;
    });
}

// Text with a replacement mark for each lone surrogate (a byte kept by the narrow text, or half
// a pair), the same length: what is drawn, what other programs get, and what the box takes from
// them, so that the only lone surrogates in a box are the bytes it was given to keep.
inline QString WithReplacementMarks(QStringView text) {
    QString drawn = text.toString();
    char16_t* units = reinterpret_cast<char16_t*>(drawn.data());
    const qsizetype size = drawn.size();
    for (qsizetype i = 0; i < size; ++i) {
        if ((units[i] & 0xF800) != 0xD800) {
            continue; // no surrogate, as in most text
        }
        if (units[i] < 0xDC00 && i + 1 < size && (units[i + 1] & 0xFC00) == 0xDC00) {
            ++i;
        } else {
            units[i] = 0xFFFD;
        }
    }
    return drawn;
}

// Text from the clipboard, an input method or a screen reader, as the box holds it: its line
// breaks the box's own, and no lone surrogate.
inline QString FromOutside(QStringView outside) {
    QString text = WithReplacementMarks(outside);
    if (text.contains(u'\r')) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
    }
    return text;
}

} // namespace MemoBoxParts

// Runs action; an exception escaping it shows the error box, the text as before.
template <class Action> void MemoBox::Guarded(Action&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        update();
        Application->ShowException(error);
    }
}
