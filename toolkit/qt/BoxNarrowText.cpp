#include "BoxNarrowText.h"

#include "../NarrowTextUnits.h"
#include "../UnitScans.h"

#include <algorithm>

namespace {

constexpr char16_t kEscapeBase = TNarrowText::ByteEscapeBase;
constexpr char16_t kEscapedCr = kEscapeBase + u'\r';
constexpr char16_t kEscapedLf = kEscapeBase + u'\n';

// Units converted a piece at a time, at most, where the text can be cut there.
constexpr std::size_t kPiece = 1 << 16;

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
bool CutsCleanly(const TTextView& box, std::size_t i, const TNarrowText& set) {
    const char16_t unit = box[i];
    return unit == u'\n' || (set.IsAsciiTransparent() && unit < 0x80);
}

// Where the piece of box from from ends: chunk units on, or further to where it cuts cleanly.
std::size_t PieceEnd(const TTextView& box, std::size_t from, std::size_t chunk,
                     const TNarrowText& set) {
    std::size_t to = std::min(box.size(), from + std::max<std::size_t>(chunk, 1));
    while (to < box.size() && !CutsCleanly(box, to, set)) {
        ++to;
    }
    return to;
}

bool IsUtf8(const TNarrowText& set) {
    std::string name;
    for (const char c : set.Codeset()) {
        if (c != '-' && c != '_') {
            name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
    }
    return name == "UTF8";
}

// Appends the narrow form of Latin-1 bytes to narrow: in UTF-8, ASCII as it is and the bytes
// from 0x80 as two bytes each; '\n' as CR LF.
void AppendLatin1AsUtf8(std::string_view units, std::string& narrow) {
    for (std::size_t i = 0; i < units.size();) {
        const std::size_t ascii = UnitScans::AsciiRunEnd(units, i);
        // Each line break is looked for within the run alone: a search to the text's end from
        // every run would read the rest of the text again for each of them.
        const std::string_view run = units.substr(0, ascii);
        for (std::size_t from = i; from < ascii;) {
            const std::size_t lineEnd = std::min(ascii, run.find('\n', from));
            narrow.append(units.substr(from, lineEnd - from));
            if (lineEnd < ascii) {
                narrow.append("\r\n");
            }
            from = lineEnd + 1;
        }
        for (i = ascii; i < units.size() && static_cast<unsigned char>(units[i]) >= 0x80; ++i) {
            const auto unit = static_cast<unsigned char>(units[i]);
            narrow.push_back(static_cast<char>(0xC0 | unit >> 6));
            narrow.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
}

// Whether utf8 from from on is ASCII and characters from U+0080 to U+00FF, each as its two
// bytes (C2 or C3, then one from 80 to BF): all of them Latin-1, which the box's store holds at
// one byte a unit.
bool AllBelow0100InUtf8(std::string_view utf8, std::size_t from) {
    for (std::size_t i = from; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            i = UnitScans::AsciiRunEnd(utf8, i);
            continue;
        }
        if ((lead != 0xC2 && lead != 0xC3) || i + 1 == utf8.size() ||
            (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) != 0x80) {
            return false;
        }
        i += 2;
    }
    return true;
}

// Writes the Latin-1 units of utf8, which AllBelow0100InUtf8 holds true of, to units; gives
// how many it wrote. Latin-1 is the UTF-8 of its ASCII as it is, and of each unit from 0x80 two
// bytes, the lead's two low bits above the next byte's six.
std::size_t Latin1FromUtf8(std::string_view utf8, char* units) {
    std::size_t size = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t ascii = UnitScans::AsciiRunEnd(utf8, i);
        utf8.copy(units + size, ascii - i, i);
        size += ascii - i;
        for (i = ascii; i < utf8.size() && static_cast<unsigned char>(utf8[i]) >= 0x80; i += 2) {
            const auto lead = static_cast<unsigned char>(utf8[i]);
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            units[size++] = static_cast<char>((lead & 0x03) << 6 | (next & 0x3F));
        }
    }
    return size;
}

// How many bytes the narrow form of box takes in UTF-8, near enough to make room for it once.
std::size_t Utf8Size(const TTextView& box) {
    std::size_t size = 0;
    for (std::size_t i = 0; i < box.size();) {
        const TTextView::TRun run = box.RunAt(i);
        for (std::size_t k = 0; k < run.Size; ++k) {
            const char16_t unit =
                run.Narrow != nullptr ? static_cast<unsigned char>(run.Narrow[k]) : run.Wide[k];
            size += unit < 0x80 ? 1 + (unit == u'\n') : unit < 0x800 ? 2 : 3;
        }
        i += run.Size;
    }
    return size;
}

// Appends the narrow form of box's units [from, to), a piece that cuts cleanly, to narrow; adds
// how many characters became "?" to replaced.
void AppendNarrow(const TTextView& box, std::size_t from, std::size_t to, const TNarrowText& set,
                  std::string& narrow, std::size_t& replaced) {
    if (box.Narrow() && (IsUtf8(set) || set.IsAsciiTransparent())) {
        std::string_view units;
        std::string joined; // a piece on both sides of the gap
        const TTextView::TRun run = box.RunAt(from);
        if (run.Size >= to - from) {
            units = {run.Narrow, to - from};
        } else {
            joined.assign(run.Narrow, run.Size);
            joined.append(box.RunAt(from + run.Size).Narrow, to - from - run.Size);
            units = joined;
        }
        if (IsUtf8(set) || UnitScans::AsciiRunEnd(units, 0) == units.size()) {
            AppendLatin1AsUtf8(units, narrow);
            return;
        }
    }
    std::u16string scratch;
    std::size_t count = 0;
    narrow.append(BoxNarrowText::ToNarrow(box.Piece(from, to - from, scratch), set, &count));
    replaced += count;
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

std::string ViewToNarrow(const TTextView& box, const TNarrowText& set, std::size_t* replaced) {
    std::string narrow;
    narrow.reserve(IsUtf8(set) ? Utf8Size(box) : box.size());
    std::size_t count = 0;
    for (std::size_t from = 0; from < box.size();) {
        const std::size_t to = PieceEnd(box, from, kPiece, set);
        AppendNarrow(box, from, to, set, narrow, count);
        from = to;
    }
    if (replaced != nullptr) {
        *replaced = count;
    }
    return narrow;
}

bool IsNarrow(const TTextView& box, std::string_view narrow, const TNarrowText& set,
              std::size_t chunk) {
    std::size_t from = 0;
    std::size_t compared = 0;
    std::string part;
    while (from < box.size()) {
        const std::size_t to = PieceEnd(box, from, chunk, set);
        part.clear();
        std::size_t replaced = 0;
        AppendNarrow(box, from, to, set, part, replaced);
        if (narrow.substr(compared, part.size()) != part) {
            return false;
        }
        compared += part.size();
        from = to;
    }
    return compared == narrow.size();
}

bool TakesOneByte(std::string_view narrow, const TNarrowText& set) {
    const std::size_t ascii = UnitScans::AsciiRunEnd(narrow, 0);
    if (!set.IsAsciiTransparent() ||
        (ascii != narrow.size() && !(IsUtf8(set) && AllBelow0100InUtf8(narrow, ascii)))) {
        return false;
    }
    // A lone CR or LF is kept as its escape, which needs two bytes.
    for (std::size_t cr = narrow.find('\r'); cr != narrow.npos; cr = narrow.find('\r', cr + 1)) {
        if (cr + 1 == narrow.size() || narrow[cr + 1] != '\n') {
            return false;
        }
    }
    for (std::size_t lf = narrow.find('\n'); lf != narrow.npos; lf = narrow.find('\n', lf + 1)) {
        if (lf == 0 || narrow[lf - 1] != '\r') {
            return false;
        }
    }
    return true;
}

std::size_t OneByteFromNarrow(std::string_view narrow, char* units) {
    std::size_t size = 0;
    for (std::size_t from = 0; from < narrow.size();) {
        const std::size_t cr = std::min(narrow.find('\r', from), narrow.size());
        size += Latin1FromUtf8(narrow.substr(from, cr - from), units + size);
        if (cr < narrow.size()) {
            units[size++] = '\n'; // CR LF, as TakesOneByte found every CR
        }
        from = cr + 2;
    }
    return size;
}

} // namespace BoxNarrowText
