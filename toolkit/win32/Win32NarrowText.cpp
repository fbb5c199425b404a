// The narrow character set on Windows: an ANSI code page, converted by Windows itself. Windows
// turns a byte that is no character of the page into some other character (U+FFFD, a private
// character or "?", by page), and several bytes may stand for one character; such bytes are
// kept as escapes instead. Windows converts each character of these pages on its own, so bytes
// are checked in blocks: a block whose text encodes back into its very bytes is taken whole, any
// other character by character. ASCII bytes are characters in every page taken here, so only
// 0x80-0xFF are ever kept.

#include "../NarrowText.h"
#include "../NarrowTextUnits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>
#include <windows.h>

using namespace NarrowTextUnits;

static_assert(TNarrowText::ByteEscapeBase == KeptByteBase);

namespace {

// Bytes are checked in blocks of about this many.
constexpr std::size_t kBlock = 4096;

// How the bytes of a page make characters.
enum class TLayout { SingleByte, DoubleByte, Utf8, Gb18030 };

struct TPage {
    UINT Id = 0;
    TLayout Layout = TLayout::SingleByte;
    std::array<bool, 256> Lead{}; // the lead bytes of a double-byte page
};

// Buffers that live for one conversion, so that checking a character allocates nothing.
struct TScratch {
    std::u16string Text;
    std::string Bytes;
};

[[noreturn]] void ThrowLastError(const char* what, UINT page) {
    throw std::runtime_error(std::string(what) + " failed for code page " + std::to_string(page) +
                             ": error " + std::to_string(GetLastError()));
}

// The code page an iconv-style name stands for: "UTF-8", "GBK", "GB18030" or "CP<number>", if
// Windows has it.
UINT CodePageOf(const std::string& codeset) {
    UINT page = 0;
    if (codeset == "UTF-8") {
        page = CP_UTF8;
    } else if (codeset == "GBK") {
        page = 936;
    } else if (codeset == "GB18030") {
        page = 54936;
    } else if (codeset.size() > 2 && codeset.starts_with("CP")) {
        const char* last = codeset.data() + codeset.size();
        const auto [end, error] = std::from_chars(codeset.data() + 2, last, page);
        if (error != std::errc{} || end != last) {
            page = 0; // not a number, or too large for one
        }
    }
    if (page == 0) {
        throw std::runtime_error("unknown character set: " + codeset);
    }
    if (!IsValidCodePage(page)) {
        throw std::runtime_error("code page " + std::to_string(page) +
                                 " is not installed, for the character set " + codeset);
    }
    return page;
}

TPage PageOf(const std::string& codeset) {
    TPage page;
    page.Id = CodePageOf(codeset);
    CPINFO info{};
    if (!GetCPInfo(page.Id, &info)) {
        ThrowLastError("GetCPInfo", page.Id);
    }
    if (page.Id == CP_UTF8) {
        page.Layout = TLayout::Utf8;
    } else if (page.Id == 54936) {
        page.Layout = TLayout::Gb18030;
    } else if (info.MaxCharSize == 1) {
        page.Layout = TLayout::SingleByte;
    } else if (info.MaxCharSize == 2) {
        page.Layout = TLayout::DoubleByte;
        for (int range = 0; range + 1 < MAX_LEADBYTES && info.LeadByte[range] != 0; range += 2) {
            for (unsigned byte = info.LeadByte[range]; byte <= info.LeadByte[range + 1]; ++byte) {
                page.Lead[byte] = true;
            }
        }
    } else {
        throw std::runtime_error("code page " + std::to_string(page.Id) +
                                 " is no character set for narrow text");
    }
    return page;
}

// The most bytes one UTF-16 unit becomes.
std::size_t BytesPerUnit(const TPage& page) {
    switch (page.Layout) {
    case TLayout::SingleByte:
        return 1;
    case TLayout::DoubleByte:
        return 2;
    case TLayout::Utf8:
        return 3;
    case TLayout::Gb18030:
        return 4;
    }
    return 4;
}

// The length of the character that starts at bytes[i], as the page's layout tells it.
std::size_t CharacterLength(const TPage& page, std::string_view bytes, std::size_t i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    switch (page.Layout) {
    case TLayout::SingleByte:
        return 1;
    case TLayout::DoubleByte:
        return page.Lead[byte] ? 2 : 1;
    case TLayout::Utf8:
        return byte < 0xC2 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : byte < 0xF5 ? 4 : 1;
    case TLayout::Gb18030:
        if (byte < 0x81 || byte == 0xFF) {
            return 1;
        }
        return i + 1 < bytes.size() && bytes[i + 1] >= '0' && bytes[i + 1] <= '9' ? 4 : 2;
    }
    return 1;
}

// Appends the bytes of units, a character the page cannot hold becoming "?"; tells whether any
// did.
void Encode(const TPage& page, std::u16string_view units, std::string& out,
            bool* replaced = nullptr) {
    if (units.empty()) {
        return;
    }
    // UTF-8 and GB18030 hold every character, and take neither flags nor a replacement.
    const bool holdsAll = page.Layout == TLayout::Utf8 || page.Layout == TLayout::Gb18030;
    const DWORD flags = holdsAll ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedReplacement = FALSE;
    const std::size_t start = out.size();
    out.resize(start + units.size() * BytesPerUnit(page));
    const int length = WideCharToMultiByte(
        page.Id, flags, reinterpret_cast<const wchar_t*>(units.data()),
        static_cast<int>(units.size()), out.data() + start, static_cast<int>(out.size() - start),
        holdsAll ? nullptr : "?", holdsAll ? nullptr : &usedReplacement);
    if (length <= 0) {
        ThrowLastError("WideCharToMultiByte", page.Id);
    }
    out.resize(start + static_cast<std::size_t>(length));
    if (replaced != nullptr) {
        *replaced = usedReplacement != FALSE;
    }
}

// Converts bytes that are whole characters of the page into units; false if any byte is not.
bool Decode(const TPage& page, std::string_view bytes, std::u16string& units) {
    units.resize(bytes.size());
    if (bytes.empty()) {
        return true;
    }
    const int length = MultiByteToWideChar(
        page.Id, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
        reinterpret_cast<wchar_t*>(units.data()), static_cast<int>(units.size()));
    if (length <= 0) {
        if (GetLastError() == ERROR_NO_UNICODE_TRANSLATION) {
            return false;
        }
        ThrowLastError("MultiByteToWideChar", page.Id);
    }
    units.resize(static_cast<std::size_t>(length));
    return true;
}

// Whether bytes decode into text (left in scratch.Text) that encodes back into the same bytes.
bool DecodesExactly(const TPage& page, std::string_view bytes, TScratch& scratch) {
    if (!Decode(page, bytes, scratch.Text) || !IsPlainText(scratch.Text, true)) {
        return false;
    }
    scratch.Bytes.clear();
    Encode(page, scratch.Text, scratch.Bytes);
    return scratch.Bytes == bytes;
}

// Appends the text of bytes character by character: each character that comes back the same,
// or else its first byte, kept.
void AppendCharacterByCharacter(const TPage& page, std::string_view bytes, std::u16string& text,
                                TScratch& scratch) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = std::min(CharacterLength(page, bytes, i), bytes.size() - i);
        if (DecodesExactly(page, bytes.substr(i, length), scratch)) {
            text += scratch.Text;
            i += length;
            continue;
        }
        const auto byte = static_cast<unsigned char>(bytes[i++]);
        text.push_back(byte < 0x80 ? byte : static_cast<char16_t>(KeptByteBase + byte));
    }
}

// Where the block of bytes from start on ends: about kBlock bytes on, after a whole character.
std::size_t BlockEnd(const TPage& page, std::string_view bytes, std::size_t start) {
    std::size_t end = start;
    while (end < bytes.size() && end - start < kBlock) {
        end += CharacterLength(page, bytes, end);
    }
    return std::min(end, bytes.size());
}

// Appends one character beyond U+FFFF alone, since Windows would put a "?" for each of its
// halves where the page does not hold it.
void EncodePair(const TPage& page, std::u16string_view pair, std::string& out) {
    bool replaced = false;
    const std::size_t start = out.size();
    Encode(page, pair, out, &replaced);
    if (replaced) {
        out.resize(start);
        out.push_back('?');
    }
}

} // namespace

TNarrowText::TNarrowText(std::string codeset) : codeset_(std::move(codeset)) {
    const TPage page = PageOf(codeset_);
    TScratch scratch;
    for (char16_t unit = 0; unit < 0x80; ++unit) {
        const char byte = static_cast<char>(unit);
        if (!DecodesExactly(page, std::string_view(&byte, 1), scratch) ||
            scratch.Text != std::u16string(1, unit)) {
            throw std::runtime_error("code page " + std::to_string(page.Id) +
                                     " does not hold ASCII, so it is no character set for "
                                     "narrow text");
        }
    }
    asciiTransparent_ = true;
}

const TNarrowText& TNarrowText::System() {
    static const TNarrowText system("CP" + std::to_string(GetACP()));
    return system;
}

std::u16string TNarrowText::ToUtf16(std::string_view narrow) const {
    const TPage page = PageOf(codeset_);
    std::u16string text;
    text.reserve(narrow.size());
    TScratch scratch;
    std::size_t start = 0;
    while (start < narrow.size()) {
        const std::size_t end = BlockEnd(page, narrow, start);
        const std::string_view block = narrow.substr(start, end - start);
        if (DecodesExactly(page, block, scratch)) {
            text += scratch.Text;
        } else {
            AppendCharacterByCharacter(page, block, text, scratch);
        }
        start = end;
    }
    return text;
}

std::string TNarrowText::FromUtf16(std::u16string_view text) const {
    const TPage page = PageOf(codeset_);
    const bool holdsPairs = page.Layout == TLayout::Utf8 || page.Layout == TLayout::Gb18030;
    std::string narrow;
    narrow.reserve(text.size());
    // Runs of characters are converted at once; ASCII is a character like any other here.
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const TUnit unit = Classify(text, i, asciiTransparent_);
        const bool inRun = unit.Kind == TKind::PassByte ||
                           (unit.Kind == TKind::Character && (unit.Length == 1 || holdsPairs));
        if (inRun) {
            i += unit.Length;
            continue;
        }
        Encode(page, text.substr(start, i - start), narrow);
        if (unit.Kind == TKind::Character) {
            EncodePair(page, text.substr(i, 2), narrow);
        } else if (unit.Kind == TKind::Stray) {
            narrow.push_back('?');
        } else {
            narrow.push_back(static_cast<char>(text[i] - KeptByteBase));
        }
        i += unit.Length;
        start = i;
    }
    Encode(page, text.substr(start), narrow);
    return narrow;
}
