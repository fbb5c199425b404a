#pragma once

// A failure told to the user in the program's own words: its message is UTF-8 text written for
// the user (what happened, and what they can do), shown as it is in the default error box.

#include <stdexcept>
#include <string>

class EUserError : public std::runtime_error {
public:
    // An error whose message, UTF-8, is shown to the user as it is.
    explicit EUserError(const std::string& message) : std::runtime_error(message) {}
};
