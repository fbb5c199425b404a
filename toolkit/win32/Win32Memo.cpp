#include "../MemoNotices.h"
#include "../UserError.h"
#include "../UserMessages.h"
#include "Peers.h"

namespace {

std::u16string WindowText(HWND window) {
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)), u'\0');
    if (!text.empty()) {
        const int length = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()),
                                          static_cast<int>(text.size() + 1));
        text.resize(static_cast<std::size_t>(length));
    }
    return text;
}

} // namespace

TMemo::TMemo(TForm& owner, const TControlDescription& description)
    : TControl(owner, description.Name), peer_(std::make_unique<Peer>()) {
    // Multi-line without horizontal scrolling: the edit control wraps lines at its edge.
    const DWORD style = WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_LEFT;
    peer_->window = CreateChild(owner, L"EDIT", style, WS_EX_CLIENTEDGE, description);
    SendMessageW(peer_->window, EM_SETLIMITTEXT, 0, 0); // the system's maximum
    peer_->narrow = &MemoNotices::SystemSet();
    // The form's window finds the box of an EN_ERRSPACE through it.
    SetWindowLongPtrW(peer_->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TMemo::~TMemo() {
    if (IsWindow(peer_->window)) {
        SetWindowLongPtrW(peer_->window, GWLP_USERDATA, 0);
    }
}

// The edit control keeps its text as it was given, lone CR and LF included, and joins lines with
// CR LF itself.
std::string TMemo::Text() const {
    std::size_t replaced = 0;
    std::string text = MemoNotices::Converting(
        [&] { return peer_->narrow->FromUtf16(WindowText(peer_->window), &replaced); });
    MemoNotices::ToldIfReplaced(replaced, *peer_->narrow);
    return text;
}

void TMemo::SetText(std::string_view text) {
    if (text == MemoNotices::Converting(
                    [&] { return peer_->narrow->FromUtf16(WindowText(peer_->window)); })) {
        return;
    }
    const std::u16string wide = MemoNotices::Converting(
        [&] { return peer_->narrow->ToUtf16(text.substr(0, text.find('\0'))); });
    peer_->outOfSpace = false;
    const bool written =
        SetWindowTextW(peer_->window, reinterpret_cast<const wchar_t*>(wide.c_str())) != FALSE;
    if (!written || peer_->outOfSpace) {
        // What the box still holds is no answer to anything: it is emptied, and the error goes
        // to the error box.
        SetWindowTextW(peer_->window, L"");
        throw EUserError(UserMessages::NoRoomInBox());
    }
    MemoNotices::ToldIfZeroByte(text);
}
