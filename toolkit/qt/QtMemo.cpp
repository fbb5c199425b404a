#include "../NarrowText.h"
#include "MemoAccessible.h"
#include "MemoBox.h"
#include "Peers.h"

namespace {

constexpr char16_t kEscapeBase = TNarrowText::ByteEscapeBase;

// The box's text from a narrow string: CR LF becomes the box's line break. A lone CR or LF stays
// as an escaped byte, so that reading the text back gives the same bytes.
QString BoxTextFromNarrow(std::string_view narrow, const TNarrowText& set) {
    std::u16string text;
    text.reserve(narrow.size());
    while (!narrow.empty()) {
        const std::size_t stop = narrow.find_first_of("\r\n");
        text += set.ToUtf16(narrow.substr(0, stop));
        if (stop == std::string_view::npos) {
            break;
        }
        if (narrow.substr(stop, 2) == "\r\n") {
            text.push_back(u'\n');
            narrow.remove_prefix(stop + 2);
        } else {
            text.push_back(
                static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(narrow[stop])));
            narrow.remove_prefix(stop + 1);
        }
    }
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The narrow string of the box's text: every line break as CR LF.
std::string NarrowFromBoxText(const QString& boxText, const TNarrowText& set) {
    std::string narrow;
    narrow.reserve(static_cast<std::size_t>(boxText.size()));
    std::u16string_view text(reinterpret_cast<const char16_t*>(boxText.utf16()),
                             static_cast<std::size_t>(boxText.size()));
    while (true) {
        const std::size_t stop = text.find(u'\n');
        narrow += set.FromUtf16(text.substr(0, stop));
        if (stop == std::u16string_view::npos) {
            return narrow;
        }
        narrow += "\r\n";
        text.remove_prefix(stop + 1);
    }
}

} // namespace

TMemo::TMemo(TForm& owner, const TControlDescription& description)
    : TControl(owner, description.Name), peer_(std::make_unique<Peer>()) {
    MemoAccessible::Install();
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
    MemoBox& box = *peer_->widget;
    const QString boxText = BoxTextFromNarrow(handedOver, *peer_->narrow);
    MemoAccessible::ReportedEdit(box, 0, box.Text().size(), [&] { box.SetText(boxText); });
}
