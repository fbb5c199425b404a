#pragma once

// A form description: everything about a form and its controls that is data, in pixels as
// designed at PixelsPerInch. The toolkit creates a form from it; handlers are named here and
// bound to methods by the form class (see Binding.h).

#include "Types.h"

#include <string_view>
#include <vector>

enum class TControlKind { Label, Memo, Button };

struct TControlDescription {
    TControlKind Kind;
    std::string_view Name;
    TRect Bounds;
    int TabOrder = -1;             // -1: not a tab stop
    std::string_view Caption = {}; // UTF-8
    TAlignment Alignment = taLeftJustify;
    TTextLayout Layout = tlTop;
    bool AutoSize = true;
    std::string_view FocusControl = {}; // the control a label names, empty for none
    TCursor Cursor = crDefault;
    std::string_view OnClick = {}; // handler name, empty for none
};

struct TFormDescription {
    std::string_view Name;
    std::string_view Caption; // UTF-8
    int ClientWidth = 0;
    int ClientHeight = 0;
    TFormBorderStyle BorderStyle = bsSingle;
    TBorderIcons BorderIcons = biSystemMenu | biMinimize;
    TPosition Position = poDesigned;
    TColor Color = clBtnFace;
    TFont Font;
    int PixelsPerInch = 96;
    int TextHeight = 0; // pixel height of "0" in Font, as designed
    std::vector<TControlDescription> Controls;
};
