// The form description of TFormMain: the window and its six controls, in pixels as designed at
// 96 dots per inch.

#include "MainForm.h"

// The names in here are links, not just labels: the TFormMain constructor binds its fields and
// click handlers by the same strings, and FocusControl and OnClick refer to a control and a
// handler by name. Renaming one means changing the matching entries there too.
const TFormDescription& FormMainDescription() {
    // Built on the first call and shared by later ones. Bounds hold left, top, width and height,
    // so the middle row reads across as Memo1 from 32 to 201, Button1 from 216 to 297 and Memo2
    // from 312 to 481, inside the client width of 515. Designated initializers must follow the
    // order in which the members are declared.
    static const TFormDescription description{
        .Name = "FormMain",
        .Caption = "Zorvane字符翻译器",
        .ClientWidth = 515,
        .ClientHeight = 294,
        .BorderStyle = bsSingle,
        .BorderIcons = biSystemMenu | biMinimize,
        .Position = poDesktopCenter,
        .Color = clBtnFace,
        .Font = {.Name = "宋体", .Height = -12, .Charset = ANSI_CHARSET, .Color = clWindowText},
        .PixelsPerInch = 96,
        .TextHeight = 12,
        .Controls =
            {
                {.Kind = TControlKind::Label,
                 .Name = "Label1",
                 .Bounds = {24, 24, 185, 25},
                 .Caption = "—————常规字符—————",
                 .Alignment = taCenter,
                 .Layout = tlCenter,
                 .AutoSize = false,
                 .FocusControl = "Memo1"},
                {.Kind = TControlKind::Memo,
                 .Name = "Memo1",
                 .Bounds = {32, 64, 169, 193},
                 .TabOrder = 0},
                {.Kind = TControlKind::Label,
                 .Name = "Label2",
                 .Bounds = {304, 24, 185, 25},
                 .Caption = "—————Askii字符—————",
                 .Alignment = taCenter,
                 .Layout = tlCenter,
                 .AutoSize = false,
                 .FocusControl = "Memo2"},
                {.Kind = TControlKind::Memo,
                 .Name = "Memo2",
                 .Bounds = {312, 64, 169, 193},
                 .TabOrder = 1},
                {.Kind = TControlKind::Button,
                 .Name = "Button1",
                 .Bounds = {216, 88, 81, 25},
                 .TabOrder = 2,
                 .Caption = "翻译-->",
                 .Cursor = crHandPoint,
                 .OnClick = "Button1Click"},
                {.Kind = TControlKind::Button,
                 .Name = "Button2",
                 .Bounds = {216, 200, 81, 25},
                 .TabOrder = 3,
                 .Caption = "<--翻译",
                 .Cursor = crHandPoint,
                 .OnClick = "Button2Click"},
            },
    };
    // The static outlives the call, so the reference stays valid for callers.
    return description;
}
