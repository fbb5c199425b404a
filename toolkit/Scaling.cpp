/*
 * Fits a form description to the screen with rounded integer arithmetic, and holds small rules for
 * centring, titles and error texts. ScaledDescription works in two stages: the font follows the
 * dots per inch, then the height measured with that font sets the ratio for control edges and
 * client size. No state is kept between calls.
 */
#include "Scaling.h"

#include <algorithm>
#include <cstdint>

int MulDivRounded(int a, int b, int c) {
    const std::int64_t product = std::int64_t{a} * b;
    const std::int64_t half = c / 2;
    const bool negative = (product < 0) != (c < 0);
    // Division truncates toward zero, so half of c is added away from zero first: -11 * 120 / 96
    // becomes (-1320 - 48) / 96, which is -14. c must not be 0.
    return static_cast<int>(negative ? (product - half) / c : (product + half) / c);
}

namespace {

// Scales a control's edges, so that its width and height are differences of scaled edges.
TRect ScaledBounds(const TRect& bounds, int numerator, int denominator) {
    const int left = MulDivRounded(bounds.Left, numerator, denominator);
    const int top = MulDivRounded(bounds.Top, numerator, denominator);
    // Scaling the far edge keeps touching controls touching: at 15/13, Left 10 and Width 10 give
    // edges 12 and 23, so width 11, where the width alone would round to 12.
    const int right = MulDivRounded(bounds.Left + bounds.Width, numerator, denominator);
    const int bottom = MulDivRounded(bounds.Top + bounds.Height, numerator, denominator);
    return {left, top, right - left, bottom - top};
}

} // namespace

TFormDescription ScaledDescription(const TFormDescription& description, int screenPixelsPerInch,
                                   const std::function<int(const TFont&)>& textHeightOf) {
    TFormDescription scaled = description;
    if (screenPixelsPerInch != description.PixelsPerInch) {
        scaled.Font.Height =
            MulDivRounded(description.Font.Height, screenPixelsPerInch, description.PixelsPerInch);
    }
    const int textHeight = textHeightOf(scaled.Font);
    // A TextHeight of 0 or less leaves the layout unscaled, as it cannot be a divisor.
    if (textHeight != description.TextHeight && description.TextHeight > 0) {
        for (TControlDescription& control : scaled.Controls) {
            control.Bounds = ScaledBounds(control.Bounds, textHeight, description.TextHeight);
        }
        scaled.ClientWidth =
            MulDivRounded(description.ClientWidth, textHeight, description.TextHeight);
        scaled.ClientHeight =
            MulDivRounded(description.ClientHeight, textHeight, description.TextHeight);
    }
    return scaled;
}

TRect DesktopCentered(const TRect& desktop, int outerWidth, int outerHeight) {
    return {desktop.Left + std::max(0, (desktop.Width - outerWidth) / 2),
            desktop.Top + std::max(0, (desktop.Height - outerHeight) / 2), outerWidth, outerHeight};
}

std::string ApplicationTitleFromPath(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Without a full stop find gives npos, and the whole name stays.
    name = name.substr(0, name.find('.'));
    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i) {
        if (title[i] >= 'A' && title[i] <= 'Z') {
            title[i] = static_cast<char>(title[i] - 'A' + 'a');
        }
    }
    return title;
}

std::string ErrorBoxText(std::string_view message) {
    std::string text(message);
    // Unsigned, so that bytes from 0x80 on sort after "."; "?" gains a full stop too, while "!"
    // does not.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text.push_back('.');
    }
    return text;
}
