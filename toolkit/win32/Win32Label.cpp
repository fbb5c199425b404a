/*
 * Makes a label as a STATIC child of its form and, if auto-sized, fits the window to its caption
 * in the form's font.
 */
#include "Peers.h"

TLabel::TLabel(TForm& owner, const TControlDescription& description)
    : TControl(owner, description.Name), peer_(std::make_unique<Peer>()) {
    // Without SS_NOPREFIX an "&" would underline the next character; DT_NOPREFIX measures it
    // likewise.
    DWORD style = SS_NOPREFIX | (description.Alignment == taCenter ? SS_CENTER : SS_LEFT);
    if (description.Layout == tlCenter) {
        style |= SS_CENTERIMAGE; // a single line of text, centred from top to bottom
    }
    peer_->window = CreateChild(owner, L"STATIC", style, 0, description);
    if (description.AutoSize) {
        FitLabelToCaption(peer_->window, static_cast<HFONT>(owner.PlatformPeer().font.Handle()));
    }
}

TLabel::~TLabel() = default;

void FitLabelToCaption(HWND label, HFONT font) {
    // The extra unit holds the terminator, which the resize drops.
    std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(label)) + 1, L'\0');
    caption.resize(static_cast<std::size_t>(
        GetWindowTextW(label, caption.data(), static_cast<int>(caption.size()))));
    HDC dc = GetDC(label);
    HGDIOBJ previous = SelectObject(dc, font);
    // DT_CALCRECT only measures; from a zero origin, right and bottom are width and height.
    RECT extent{};
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &extent,
              DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    SelectObject(dc, previous);
    ReleaseDC(label, dc);
    SetWindowPos(label, nullptr, 0, 0, extent.right, extent.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
