/*
 * Turns a key stroke into an edit command from the stroke alone, settling those with Control first
 * and the rest by key.
 */
#include "KeyMap.h"

std::optional<TEditCommand> KeyMap::CommandFor(TKeyStroke stroke) {
    if ((stroke.Modifiers & kControl) != 0) {
        // The modifiers must equal kControl: with Shift held too they are 3, and nothing is
        // returned.
        if (stroke.Key == TKey::Y && stroke.Modifiers == kControl) {
            return TEditCommand{TCommandKind::Redo};
        }
        return std::nullopt;
    }
    // Alt and Meta are not looked at, so Alt+Left moves as Left does.
    const bool shift = (stroke.Modifiers & kShift) != 0;
    switch (stroke.Key) {
    case TKey::Left:
        return TEditCommand{TCommandKind::GraphemeLeft, shift};
    case TKey::Right:
        return TEditCommand{TCommandKind::GraphemeRight, shift};
    case TKey::Up:
        return TEditCommand{TCommandKind::LineUp, shift};
    case TKey::Down:
        return TEditCommand{TCommandKind::LineDown, shift};
    case TKey::PageUp:
        return TEditCommand{TCommandKind::PageUp, shift};
    case TKey::PageDown:
        return TEditCommand{TCommandKind::PageDown, shift};
    // Shift is dropped from here on: Shift+Backspace deletes as Backspace does.
    case TKey::Backspace:
        return TEditCommand{TCommandKind::DeleteBackward};
    case TKey::Delete:
        return TEditCommand{TCommandKind::DeleteForward};
    case TKey::Return:
        return TEditCommand{TCommandKind::InsertLineBreak};
    case TKey::Y:
    case TKey::Other:
        break;
    }
    return std::nullopt;
}
