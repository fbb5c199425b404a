#pragma once

// What the user reads in the default error box: every failure a command can meet and the
// notices of data a box could not take, in Simplified Chinese (UTF-8). Each says what happened
// and what the user can do, and names nothing internal.

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace UserMessages {

// The label of the default error box's one button.
std::string OkButton();

// Memory ran out during a command.
std::string OutOfMemory();
// A box had no memory for the text written into it, and was emptied.
std::string NoRoomInBox();
// A text longer than a box can hold, or than a conversion can make.
std::string TextTooLong();
// The system's conversion between a box's text and the narrow character set failed.
std::string ConversionFailed();
// The system's narrow character set cannot serve the boxes, so the window cannot open.
std::string NoUsableCharacterSet();
// There is no display the window can open on (Linux): none is set, it cannot be reached, or
// the desktop's is Wayland and the program cannot use it.
std::string NoDisplay();
// The system refused to create the window or one of its controls.
std::string WindowNotCreated();

// A box was given a text whose byte at zeroAt (from 0) is zero: it shows the bytes before it,
// and the zero and the after bytes that follow it are not shown.
std::string ZeroByteNotShown(std::size_t zeroAt, std::size_t after);

// count characters of a box's text could not be held by the narrow character set codeset (an
// iconv-style name as TNarrowText takes, such as "GBK" or "CP936") and became "?".
std::string CharactersReplaced(std::size_t count, std::string_view codeset);

// The default error box's text for an exception: the program's own words for EUserError,
// std::bad_alloc and std::length_error (Utf8 set); any other exception's message as it is, in
// the system's narrow character set, with a full stop appended by ErrorBoxText.
struct TErrorText {
    std::string Text;
    bool Utf8 = false;
};
TErrorText ErrorText(const std::exception& error);

} // namespace UserMessages
