#pragma once

// The keys an edit box handles itself, free of any toolkit, and the commands they give. A front
// matches its platform's standard shortcuts (Ctrl+arrows, Home and End, Ctrl+C and the like,
// as the desktop binds them) first, and hands the keys it has no standard binding for here.

#include "EditCommand.h"

#include <optional>

enum class TKey { Left, Right, Up, Down, PageUp, PageDown, Backspace, Delete, Return, Y, Other };

// Modifiers held with a key, as bits; Other stands for any the box does not tell apart (the
// keypad's, a group switch).
enum TKeyModifier : unsigned { kShift = 1, kControl = 2, kAlt = 4, kMeta = 8, kOtherModifier = 16 };

struct TKeyStroke {
    TKey Key = TKey::Other;
    unsigned Modifiers = 0; // TKeyModifier bits
};

namespace KeyMap {

// The command stroke gives, or nothing for a key that is none of the box's: arrows, Page Up and
// Page Down move (with Shift they select), Backspace and Delete delete a character, Return
// breaks the line, Ctrl+Y alone redoes; with Ctrl any other key does nothing here, as in a
// standard box (Ctrl+Return, Ctrl+Up, Ctrl+Shift+Backspace).
std::optional<TEditCommand> CommandFor(TKeyStroke stroke);

} // namespace KeyMap
