#include "BoxNarrowText.h"

#include "../NarrowTextUnits.h"

namespace {

constexpr char16_t kEscapeBase = TNarrowText::ByteEscapeBase;

} // namespace

namespace BoxNarrowText {

std::u16string FromNarrow(std::string_view narrow, const TNarrowText& set) {
    // The set gives U+000D and U+000A for CR and LF bytes only.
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

std::string ToNarrow(std::u16string_view box, const TNarrowText& set, std::size_t* replaced) {
    std::u16string text;
    text.reserve(box.size() + box.size() / 8);
    char16_t before = 0;
    for (const char16_t unit : box) {
        const bool secondHalf = NarrowTextUnits::IsHighSurrogate(before);
        if (unit == u'\n') {
            text += u"\r\n";
        } else if ((unit == kEscapeBase + u'\r' || unit == kEscapeBase + u'\n') && !secondHalf) {
            text.push_back(static_cast<char16_t>(unit - kEscapeBase));
        } else {
            text.push_back(unit);
        }
        before = unit;
    }
    return set.FromUtf16(text, replaced);
}

} // namespace BoxNarrowText
