#include "Peers.h"

TButton::TButton(TForm& owner, const TControlDescription& description)
    : TControl(owner, description.Name), peer_(std::make_unique<Peer>()) {
    peer_->window =
        CreateChild(owner, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY, 0, description);
    peer_->handPointer = description.Cursor == crHandPoint;
    // The form's window finds the button of a click or of the pointer through it.
    SetWindowLongPtrW(peer_->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TButton::~TButton() {
    if (IsWindow(peer_->window)) {
        SetWindowLongPtrW(peer_->window, GWLP_USERDATA, 0);
    }
}
