#pragma once

// What both platforms' boxes do around their narrow text: the errors of the system's
// conversions told in the user's words, and the notices of what a box could not take.

#include "NarrowText.h"

#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace MemoNotices {

// The system's narrow set for a box; throws EUserError if it cannot serve one.
const TNarrowText& SystemSet();

// Runs a conversion of the box's text; a failure of the system's conversion (std::runtime_error)
// becomes an EUserError in the user's words, other exceptions pass.
template <class Conversion> decltype(auto) Converting(Conversion&& conversion);

// Tells the running command that a box was given text holding a zero byte, if it does: the box
// shows only the bytes before it.
void ToldIfZeroByte(std::string_view text);

// Tells the running command that replaced characters of a box's text in set became "?", if any.
void ToldIfReplaced(std::size_t replaced, const TNarrowText& set);

// Throws the EUserError that tells of a failed conversion.
[[noreturn]] void ThrowConversionFailed();

template <class Conversion> decltype(auto) Converting(Conversion&& conversion) {
    try {
        return conversion();
    } catch (const std::runtime_error&) {
        ThrowConversionFailed();
    }
}

} // namespace MemoNotices
