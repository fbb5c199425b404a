// The narrow character set on Windows: an ANSI code page, converted by Windows itself. Windows
// turns a byte that is no character of the page into some other character (U+FFFD, a private
// character or "?", by page); such bytes are kept as escapes instead.

#include "../NarrowText.h"

#include <stdexcept>
#include <windows.h>

namespace {

constexpr char16_t kEscapeBase = TNarrowText::ByteEscapeBase;

// The code page an iconv-style name stands for: "UTF-8", "GBK", "GB18030" or "CP<number>".
UINT CodePageOf(const std::string& codeset) {
    if (codeset == "UTF-8") {
        return CP_UTF8;
    }
    if (codeset == "GBK") {
        return 936;
    }
    if (codeset == "GB18030") {
        return 54936;
    }
    if (codeset.size() > 2 && codeset.starts_with("CP") &&
        codeset.find_first_not_of("0123456789", 2) == std::string::npos) {
        const UINT page = static_cast<UINT>(std::stoul(codeset.substr(2)));
        if (IsValidCodePage(page)) {
            return page;
        }
    }
    throw std::runtime_error("unknown character set: " + codeset);
}

bool IsEscape(char16_t unit) {
    return unit >= kEscapeBase && unit <= kEscapeBase + 0xFF;
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

// Converts units to narrow text, a character the page cannot hold becoming "?"; tells whether
// any did.
std::string Encode(UINT page, std::u16string_view units, bool* replaced = nullptr) {
    if (units.empty()) {
        return {};
    }
    const auto* wide = reinterpret_cast<const wchar_t*>(units.data());
    const int size = static_cast<int>(units.size());
    // UTF-8 holds every character, and takes neither flags nor a replacement.
    const bool utf8 = page == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const char* replacement = utf8 ? nullptr : "?";
    BOOL usedReplacement = FALSE;
    BOOL* used = utf8 ? nullptr : &usedReplacement;
    const int length = WideCharToMultiByte(page, flags, wide, size, nullptr, 0, replacement, used);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(page, flags, wide, size, narrow.data(), length, replacement, used);
    if (replaced != nullptr) {
        *replaced = usedReplacement != FALSE;
    }
    return narrow;
}

// Converts bytes that are whole characters of the page; false if any byte is not.
bool Decode(UINT page, std::string_view bytes, std::u16string& units) {
    units.clear();
    if (bytes.empty()) {
        return true;
    }
    const int size = static_cast<int>(bytes.size());
    const int length =
        MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length <= 0) {
        return false;
    }
    units.resize(static_cast<std::size_t>(length));
    MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), size,
                        reinterpret_cast<wchar_t*>(units.data()), length);
    return true;
}

// Whether bytes decode into units that Encode turns back into the same bytes.
bool DecodeExactly(UINT page, std::string_view bytes, std::u16string& units) {
    return Decode(page, bytes, units) && Encode(page, units) == bytes;
}

std::size_t LongestCharacter(UINT page) {
    CPINFO info{};
    return GetCPInfo(page, &info) ? info.MaxCharSize : 4;
}

} // namespace

TNarrowText::TNarrowText(std::string codeset) : codeset_(std::move(codeset)) {
    CodePageOf(codeset_);
}

const TNarrowText& TNarrowText::System() {
    static const TNarrowText system("CP" + std::to_string(GetACP()));
    return system;
}

std::u16string TNarrowText::ToUtf16(std::string_view narrow) const {
    const UINT page = CodePageOf(codeset_);
    std::u16string text;
    if (DecodeExactly(page, narrow, text)) {
        return text;
    }
    // Character by character: the shortest run of bytes from here that is a character which
    // comes back the same, or else this byte, kept.
    text.clear();
    text.reserve(narrow.size());
    const std::size_t longest = LongestCharacter(page);
    std::u16string character;
    std::size_t i = 0;
    while (i < narrow.size()) {
        std::size_t length = 1;
        while (length <= longest && i + length <= narrow.size() &&
               !DecodeExactly(page, narrow.substr(i, length), character)) {
            ++length;
        }
        if (length <= longest && i + length <= narrow.size()) {
            text += character;
            i += length;
        } else {
            text.push_back(
                static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(narrow[i])));
            ++i;
        }
    }
    return text;
}

std::string TNarrowText::FromUtf16(std::u16string_view text) const {
    const UINT page = CodePageOf(codeset_);
    std::string narrow;
    narrow.reserve(text.size());
    // Runs of ordinary units are converted at once. A kept byte goes back as it was; a character
    // beyond U+FFFF on its own, since Windows would put a "?" for each of its halves.
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const bool pair =
            IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
        if (!IsEscape(text[i]) && !(pair && page != CP_UTF8)) {
            i += pair ? 2 : 1;
            continue;
        }
        narrow += Encode(page, text.substr(start, i - start));
        if (pair) {
            bool replaced = false;
            const std::string character = Encode(page, text.substr(i, 2), &replaced);
            narrow += replaced ? "?" : character;
            i += 2;
        } else {
            narrow.push_back(static_cast<char>(text[i] - kEscapeBase));
            ++i;
        }
        start = i;
    }
    narrow += Encode(page, text.substr(start));
    return narrow;
}
