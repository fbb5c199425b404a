#include "Peers.h"

TLabel::TLabel(TForm& owner, const TControlDescription& description)
    : TControl(owner, description.Name), peer_(std::make_unique<Peer>()) {
    DWORD style = SS_NOPREFIX | (description.Alignment == taCenter ? SS_CENTER : SS_LEFT);
    if (description.Layout == tlCenter) {
        style |= SS_CENTERIMAGE; // a single line of text, centred from top to bottom
    }
    peer_->window = CreateChild(owner, L"STATIC", style, 0, description);
    if (description.AutoSize) {
        // As wide and high as the caption.
        HDC dc = GetDC(peer_->window);
        HGDIOBJ previous = SelectObject(dc, owner.PlatformPeer().font.Handle());
        const std::wstring caption = WideFromUtf8(description.Caption);
        RECT extent{};
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &extent,
                  DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
        SelectObject(dc, previous);
        ReleaseDC(peer_->window, dc);
        SetWindowPos(peer_->window, nullptr, 0, 0, extent.right, extent.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

TLabel::~TLabel() = default;
