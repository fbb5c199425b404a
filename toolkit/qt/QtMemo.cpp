#include "BoxNarrowText.h"
#include "MemoBox.h"
#include "Peers.h"

TMemo::TMemo(TForm& owner, const TControlDescription& description)
    : TControl(owner, description.Name), peer_(std::make_unique<Peer>()) {
    auto* box = new MemoBox(owner.PlatformPeer().window.get());
    box->setObjectName(FromUtf8(description.Name));
    const TRect& r = description.Bounds;
    box->setGeometry(r.Left, r.Top, r.Width, r.Height);
    peer_->widget = box;
    peer_->narrow = &TNarrowText::System();
}

TMemo::~TMemo() = default;

std::string TMemo::Text() const {
    const QStringView box = peer_->widget->Text();
    return BoxNarrowText::ToNarrow(
        {reinterpret_cast<const char16_t*>(box.utf16()), static_cast<std::size_t>(box.size())},
        *peer_->narrow);
}

void TMemo::SetText(std::string_view text) {
    const QStringView box = peer_->widget->Text();
    if (BoxNarrowText::IsNarrow(
            {reinterpret_cast<const char16_t*>(box.utf16()), static_cast<std::size_t>(box.size())},
            text, *peer_->narrow)) {
        return;
    }
    const std::string_view handedOver = text.substr(0, text.find('\0'));
    peer_->widget->SetText(BoxNarrowText::FromNarrow(handedOver, *peer_->narrow));
}
