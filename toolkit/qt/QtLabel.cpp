/*
 * Puts a QLabel, owned by the form's window, behind a TLabel, with its caption, alignment and
 * place taken from the description.
 */
#include "Peers.h"

TLabel::TLabel(TForm& owner, const TControlDescription& description)
    : TControl(owner, description.Name), peer_(std::make_unique<Peer>()) {
    auto* label = new QLabel(FromUtf8(description.Caption), owner.PlatformPeer().window.get());
    label->setObjectName(FromUtf8(description.Name));
    const Qt::Alignment horizontal =
        description.Alignment == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    const Qt::Alignment vertical = description.Layout == tlCenter ? Qt::AlignVCenter : Qt::AlignTop;
    label->setAlignment(horizontal | vertical);
    const TRect& r = description.Bounds;
    // An automatic size comes from the caption and the font in force now, so the described width
    // and height are not used.
    if (description.AutoSize) {
        label->move(r.Left, r.Top);
        label->adjustSize();
    } else {
        label->setGeometry(r.Left, r.Top, r.Width, r.Height);
    }
    peer_->widget = label;
}

TLabel::~TLabel() = default;
