#pragma once

// The rules that fit a form description to the screen it loads on, and the other small
// calculations every implementation of the toolkit shares.

#include "FormDescription.h"

#include <functional>
#include <string>
#include <string_view>

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDivRounded(int a, int b, int c);

// Returns description fitted to a screen of screenPixelsPerInch: the font height is first scaled
// by screenPixelsPerInch / PixelsPerInch; then, if textHeightOf (the pixel height of "0" in a
// font) differs from TextHeight for the scaled font, every control edge and the client size are
// scaled by that height / TextHeight.
TFormDescription ScaledDescription(const TFormDescription& description, int screenPixelsPerInch,
                                   const std::function<int(const TFont&)>& textHeightOf);

// Where a window of outerWidth x outerHeight goes to be centred on desktop, the area of all
// monitors together: from the desktop's origin, each half difference of the sizes taken toward
// zero and raised to 0 if negative.
TRect DesktopCentered(const TRect& desktop, int outerWidth, int outerHeight);

// The application title for an executable path: the file name without its folder, cut at its
// first full stop, every character after the first in lower case.
std::string ApplicationTitleFromPath(std::string_view path);

// The text of the default error box for an exception message: a full stop is appended when the
// message is not empty and its last byte sorts after ".".
std::string ErrorBoxText(std::string_view message);
