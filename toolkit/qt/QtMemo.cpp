#include "../NarrowText.h"
#include "Peers.h"

#include <QTextDocument>

namespace {

constexpr char16_t kEscapeBase = TNarrowText::ByteEscapeBase;
constexpr char16_t kParagraph = 0x2029;
constexpr char16_t kLineSeparator = 0x2028;

// The box's text from a narrow string: CR LF becomes a paragraph break. A lone CR or LF, and a
// character the document would take for a break of its own, stay as escaped bytes, so that
// reading the text back gives the same bytes.
QString BoxTextFromNarrow(std::string_view narrow, const TNarrowText& set) {
    std::u16string text;
    text.reserve(narrow.size());
    while (!narrow.empty()) {
        const std::size_t stop = narrow.find_first_of("\r\n");
        const std::string_view line = narrow.substr(0, stop);
        for (const char16_t unit : set.ToUtf16(line)) {
            if (unit == kParagraph || unit == kLineSeparator) {
                for (const char byte : set.FromUtf16(std::u16string(1, unit))) {
                    text.push_back(
                        static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(byte)));
                }
            } else {
                text.push_back(unit);
            }
        }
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

// The narrow string of the box's text: every break between lines as CR LF.
std::string NarrowFromBoxText(const QString& raw, const TNarrowText& set) {
    std::string narrow;
    narrow.reserve(static_cast<std::size_t>(raw.size()));
    const auto* units = reinterpret_cast<const char16_t*>(raw.utf16());
    const std::u16string_view all(units, static_cast<std::size_t>(raw.size()));
    std::size_t start = 0;
    for (std::size_t i = 0; i <= all.size(); ++i) {
        const bool end = i == all.size();
        if (!end && all[i] != kParagraph && all[i] != kLineSeparator && all[i] != u'\n') {
            continue;
        }
        narrow += set.FromUtf16(all.substr(start, i - start));
        if (!end) {
            narrow += "\r\n";
        }
        start = i + 1;
    }
    return narrow;
}

} // namespace

TMemo::TMemo(TForm& owner, const TControlDescription& description)
    : TControl(owner, description.Name), peer_(std::make_unique<Peer>()) {
    auto* box = new QPlainTextEdit(owner.PlatformPeer().window.get());
    box->setObjectName(FromUtf8(description.Name));
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setTabChangesFocus(true);
    box->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The selection shows only while the box has the focus.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Text));
    box->setPalette(palette);
    const TRect& r = description.Bounds;
    box->setGeometry(r.Left, r.Top, r.Width, r.Height);
    peer_->widget = box;
    peer_->narrow = &TNarrowText::System();
}

TMemo::~TMemo() = default;

std::string TMemo::Text() const {
    return NarrowFromBoxText(peer_->widget->document()->toRawText(), *peer_->narrow);
}

void TMemo::SetText(std::string_view text) {
    if (text == Text()) {
        return;
    }
    const std::string_view handedOver = text.substr(0, text.find('\0'));
    peer_->widget->setPlainText(BoxTextFromNarrow(handedOver, *peer_->narrow));
}
