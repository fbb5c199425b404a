#include "../MemoNotices.h"
#include "BoxNarrowText.h"
#include "MemoAccessibleText.h"
#include "MemoBox.h"
#include "Peers.h"

namespace {

// The box's text as narrow bytes of set; replaced, if given, counts what became "?".
std::string NarrowText(const MemoBox& box, const TNarrowText& set,
                       std::size_t* replaced = nullptr) {
    return MemoNotices::Converting(
        [&] { return BoxNarrowText::ViewToNarrow(box.View(), set, replaced); });
}

} // namespace

TMemo::TMemo(TForm& owner, const TControlDescription& description)
    : TControl(owner, description.Name), peer_(std::make_unique<Peer>()) {
    peer_->narrow = &MemoNotices::SystemSet();
    MemoAccessibleText::Install();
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
    MemoBox& box = *peer_->widget;
    const TNarrowText& set = *peer_->narrow;
    if (MemoNotices::Converting([&] { return BoxNarrowText::IsNarrow(box.View(), text, set); })) {
        return;
    }
    const std::string_view handedOver = text.substr(0, text.find('\0'));
    if (BoxNarrowText::TakesOneByte(handedOver, set)) {
        // Straight into the box's store, at one byte a unit: no UTF-16 of it on the way.
        box.SetNarrowText(handedOver.size(), [&](char* units) {
            return BoxNarrowText::OneByteFromNarrow(handedOver, units);
        });
    } else {
        box.SetText(
            MemoNotices::Converting([&] { return BoxNarrowText::FromNarrow(handedOver, set); }));
    }
    MemoNotices::ToldIfZeroByte(text);
}
