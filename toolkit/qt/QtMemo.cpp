#include "../MemoNotices.h"
#include "BoxNarrowText.h"
#include "MemoBox.h"
#include "Peers.h"

namespace {

// The box's text as narrow bytes of set; replaced, if given, counts what became "?".
std::string NarrowText(const MemoBox& box, const TNarrowText& set,
                       std::size_t* replaced = nullptr) {
    const QStringView text = box.Text();
    return MemoNotices::Converting([&] {
        return BoxNarrowText::ToNarrow({reinterpret_cast<const char16_t*>(text.utf16()),
                                        static_cast<std::size_t>(text.size())},
                                       set, replaced);
    });
}

} // namespace

TMemo::TMemo(TForm& owner, const TControlDescription& description)
    : TControl(owner, description.Name), peer_(std::make_unique<Peer>()) {
    peer_->narrow = &MemoNotices::SystemSet();
    auto* box = new MemoBox(owner.PlatformPeer().window.get());
    box->setObjectName(FromUtf8(description.Name));
    const TRect& r = description.Bounds;
    box->setGeometry(r.Left, r.Top, r.Width, r.Height);
    peer_->widget = box;
}

TMemo::~TMemo() = default;

std::string TMemo::Text() const {
    std::size_t replaced = 0;
    std::string text = NarrowText(*peer_->widget, *peer_->narrow, &replaced);
    MemoNotices::ToldIfReplaced(replaced, *peer_->narrow);
    return text;
}

void TMemo::SetText(std::string_view text) {
    // Nothing to do when the box holds the text already, found without converting all of it.
    const QStringView box = peer_->widget->Text();
    if (MemoNotices::Converting([&] {
            return BoxNarrowText::IsNarrow({reinterpret_cast<const char16_t*>(box.utf16()),
                                            static_cast<std::size_t>(box.size())},
                                           text, *peer_->narrow);
        })) {
        return;
    }
    const std::string_view handedOver = text.substr(0, text.find('\0'));
    peer_->widget->SetText(MemoNotices::Converting(
        [&] { return BoxNarrowText::FromNarrow(handedOver, *peer_->narrow); }));
    MemoNotices::ToldIfZeroByte(text);
}
