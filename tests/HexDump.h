#pragma once

// Bytes and code units written out in hex, for test failures that show exactly what differs.

#include <cstdio>
#include <string>
#include <string_view>

// "41 0D " for the bytes A and CR.
inline std::string Hex(std::string_view bytes) {
    std::string hex;
    for (const char c : bytes) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X ", static_cast<unsigned char>(c));
        hex += digits;
    }
    return hex;
}

// "0041 D83D DE00 " for the code units of "A😀".
inline std::string Hex(std::u16string_view text) {
    std::string hex;
    for (const char16_t unit : text) {
        char digits[6];
        std::snprintf(digits, sizeof digits, "%04X ", static_cast<unsigned>(unit));
        hex += digits;
    }
    return hex;
}
