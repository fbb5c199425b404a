#include "../NarrowText.h"
#include "MemoBox.h"
#include "Peers.h"

namespace {

constexpr char16_t kEscapeBase = TNarrowText::ByteEscapeBase;

// The box's text from a narrow string, in one conversion: CR LF becomes the box's line break.
// A lone CR or LF becomes the escape of its byte, so that reading the text back gives the same
// bytes. The set gives U+000D and U+000A for CR and LF bytes only.
std::u16string BoxTextFromNarrow(std::string_view narrow, const TNarrowText& set) {
    std::u16string text = set.ToUtf16(narrow);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            text[kept++] = u'\n';
            ++i;
        } else if (unit == u'\r' || unit == u'\n') {
            text[kept++] = static_cast<char16_t>(kEscapeBase + unit);
        } else {
            text[kept++] = unit;
        }
    }
    text.resize(kept);
    return text;
}

// The narrow string of the box's text, in one conversion: every line break as CR LF, and the
// escape of a lone CR or LF as that byte.
std::string NarrowFromBoxText(QStringView boxText, const TNarrowText& set) {
    const std::u16string_view box(reinterpret_cast<const char16_t*>(boxText.utf16()),
                                  static_cast<std::size_t>(boxText.size()));
    std::u16string text;
    text.reserve(box.size() + box.size() / 8);
    for (const char16_t unit : box) {
        if (unit == u'\n') {
            text += u"\r\n";
        } else if (unit == kEscapeBase + u'\r' || unit == kEscapeBase + u'\n') {
            text.push_back(static_cast<char16_t>(unit - kEscapeBase));
        } else {
            text.push_back(unit);
        }
    }
    return set.FromUtf16(text);
}

} // namespace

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
    return NarrowFromBoxText(peer_->widget->Text(), *peer_->narrow);
}

void TMemo::SetText(std::string_view text) {
    if (text == Text()) {
        return;
    }
    const std::string_view handedOver = text.substr(0, text.find('\0'));
    peer_->widget->SetText(BoxTextFromNarrow(handedOver, *peer_->narrow));
}
