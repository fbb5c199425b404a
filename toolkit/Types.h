#pragma once

// The small vocabulary shared by every toolkit class: colours, fonts, pointer shapes, text
// placement and the window frame settings a form description can name.

#include <string>
#include <string_view>

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

enum TColor { clBtnFace, clWindow, clWindowText };

enum TCursor { crDefault, crHandPoint };

enum TAlignment { taLeftJustify, taCenter };

enum TTextLayout { tlTop, tlCenter };

// Fixed frame, the only one the program uses.
enum TFormBorderStyle { bsSingle };

enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2 };
using TBorderIcons = unsigned;

enum TPosition { poDesigned, poDesktopCenter };

enum TFontCharset { ANSI_CHARSET };

// A font as a form describes it: Height is negative for a character height in pixels.
struct TFont {
    std::string_view Name; // UTF-8
    int Height = 0;
    TFontCharset Charset = ANSI_CHARSET;
    TColor Color = clWindowText;

    // The character height in pixels.
    int PixelHeight() const { return Height < 0 ? -Height : Height; }
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TRect&) const = default;
};
