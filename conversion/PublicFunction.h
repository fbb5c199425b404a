#pragma once

// Hex text conversion: bytes to "48 65 6C 6C 6F " and back.
//
// A narrow string is a counted run of bytes (std::string / std::string_view); every byte value is
// ordinary, zero included. Hex text is read with any non-digit byte as a separator, wherever it
// stands, and written as two capital digits and a space per byte.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace PublicFunction {

// IsHexDigit reports whether c is one of "0"-"9", "A"-"F" or "a"-"f".
bool IsHexDigit(char c);

// HexDigitValue returns the value 0-15 of the hex digit c, and 0 for any byte that is not a digit.
int HexDigitValue(char c);

// HexTextToBuffer decodes the digit pairs of hexText into buffer, first byte first, and returns
// the number of bytes written. It writes at most buffer.size() bytes, stops once the buffer is
// full, never touches a byte past those it writes, and drops a lone last digit.
std::size_t HexTextToBuffer(std::string_view hexText, std::span<char> buffer);

// HexTextToString returns the bytes of every complete digit pair in hexText, however long the
// text; separators are skipped and a lone last digit is dropped.
std::string HexTextToString(std::string_view hexText);

// StringToHexText returns text as hex text: for each byte two capital digits and a space, so the
// result is three times as long as text and ends with a space unless it is empty.
std::string StringToHexText(std::string_view text);

} // namespace PublicFunction
