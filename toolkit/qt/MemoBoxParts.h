#pragma once

// What the source files of MemoBox share: the box's measures, which typed text it takes, and
// how its handlers run guarded.

#include "../Application.h"
#include "MemoBox.h"

#include <QStringView>
#include <algorithm>

namespace MemoBoxParts {

// Pixels between the frame and the text.
inline constexpr int kMargin = 2;
// Milliseconds between lines while a drag past an edge scrolls.
inline constexpr int kAutoScrollInterval = 50;

// Whether typed text is something to insert: anything but control characters, which keys such as
// Escape or Ctrl+letters carry.
inline bool IsInsertable(QStringView typed) {
    return !typed.isEmpty() && std::none_of(typed.begin(), typed.end(), [](QChar c) {
        return c.category() == QChar::Other_Control;
    });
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
