#pragma once

// The box's keyboard in Qt's terms: a key event as the command it gives, the desktop's standard
// shortcuts matched as Qt binds them, and the rest of the box's keys by the editing core's key
// map.

#include "../editor/EditCommand.h"

#include <optional>

class QKeyEvent;

namespace MemoKeys {

// The command event gives the box, or nothing for a key that is none of its commands (typed
// text, the context menu's key, a key for the widget's own handling).
std::optional<TEditCommand> CommandFor(const QKeyEvent& event);

} // namespace MemoKeys
