#include "BoxNarrowText.h"

#include "../NarrowTextUnits.h"
#include "../UnitScans.h"

#include <algorithm>

namespace {

constexpr char16_t kEscapeBase = TNarrowText::ByteEscapeBase;
constexpr char16_t kEscapedCr = kEscapeBase + u'\r';
constexpr char16_t kEscapedLf = kEscapeBase + u'\n';

// Whether box[i] is a unit that ToNarrow turns into something else than the set would.
bool IsSpecial(std::u16string_view box, std::size_t i) {
    const char16_t unit = box[i];
    return unit == u'\n' || ((unit == kEscapedCr || unit == kEscapedLf) &&
                             (i == 0 || !NarrowTextUnits::IsHighSurrogate(box[i - 1])));
}

// The first unit at or after from that ToNarrow turns into something else, or box.size().
std::size_t NextSpecial(std::u16string_view box, std::size_t from) {
    // Each of them has a byte 0A or 0D, which few units have: those are skipped in bulk.
    for (std::size_t i = UnitScans::SkipUnitsWithout(box, from, 0x0A, 0x0D); i < box.size();
         i = UnitScans::SkipUnitsWithout(box, i + 1, 0x0A, 0x0D)) {
        if (IsSpecial(box, i)) {
            return i;
        }
    }
    return box.size();
}

// Whether the set's conversion of a text cut before box[i] gives the bytes of the whole: the
// conversions start anew at every unit that passes through as a byte.
bool CutsCleanly(std::u16string_view box, std::size_t i, const TNarrowText& set) {
    const char16_t unit = box[i];
    return unit == u'\n' || (set.IsAsciiTransparent() && unit < 0x80);
}

} // namespace

namespace BoxNarrowText {

std::u16string FromNarrow(std::string_view narrow, const TNarrowText& set) {
    // The set gives U+000D and U+000A for CR and LF bytes only.
    std::u16string text = set.ToUtf16(narrow);
    if (narrow.find('\r') == std::string_view::npos &&
        narrow.find('\n') == std::string_view::npos) {
        return text;
    }
    std::size_t kept = std::min({text.find(u'\r'), text.find(u'\n'), text.size()});
    const std::size_t first = kept;
    for (std::size_t i = first; i < text.size(); ++i) {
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
    std::size_t special = NextSpecial(box, 0);
    if (special == box.size()) {
        return set.FromUtf16(box, replaced);
    }
    // The text for the set, made between the units that change in runs.
    std::u16string text;
    text.reserve(box.size() + box.size() / 8);
    std::size_t from = 0;
    while (special < box.size()) {
        text.append(box.substr(from, special - from));
        if (box[special] == u'\n') {
            text.append(u"\r\n");
        } else {
            text.push_back(static_cast<char16_t>(box[special] - kEscapeBase));
        }
        from = special + 1;
        special = NextSpecial(box, from);
    }
    text.append(box.substr(from));
    return set.FromUtf16(text, replaced);
}

bool IsNarrow(std::u16string_view box, std::string_view narrow, const TNarrowText& set,
              std::size_t chunk) {
    std::size_t from = 0;
    std::size_t compared = 0;
    while (from < box.size()) {
        std::size_t to = std::min(box.size(), from + std::max<std::size_t>(chunk, 1));
        while (to < box.size() && !CutsCleanly(box, to, set)) {
            ++to;
        }
        const std::string part = ToNarrow(box.substr(from, to - from), set);
        if (narrow.substr(compared, part.size()) != part) {
            return false;
        }
        compared += part.size();
        from = to;
    }
    return compared == narrow.size();
}

} // namespace BoxNarrowText
