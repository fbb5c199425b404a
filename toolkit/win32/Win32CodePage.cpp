/*
 * Converts text between UTF-16 and the bytes of a Windows code page chosen by the name of a
 * character set. The constructor resolves the name and settles on one of four byte layouts, which
 * the other methods then rely on. CharacterLength steps through encoded bytes by that layout, and
 * BytesPerUnit gives Encode the size of its buffer. Names and pages that cannot be used throw,
 * while bytes that are invalid in the page only make Decode return false.
 */
#include "Win32CodePage.h"

#include <charconv>
#include <stdexcept>

namespace {

[[noreturn]] void ThrowLastError(const char* what, UINT page) {
    throw std::runtime_error(std::string(what) + " failed for code page " + std::to_string(page) +
                             ": error " + std::to_string(GetLastError()));
}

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
        // The whole rest of the name must be a number: "CP1252" gives 1252, "CP1252x" is refused.
        // "CP0" is refused below as well, since 0 stands for no page found.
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

} // namespace

TCodePage::TCodePage(const std::string& codeset) : id_(CodePageOf(codeset)) {
    CPINFO info{};
    if (!GetCPInfo(id_, &info)) {
        ThrowLastError("GetCPInfo", id_);
    }
    // These two are told by their number before MaxCharSize is looked at, because their characters
    // take up to four bytes and would otherwise end in the throw below.
    if (id_ == CP_UTF8) {
        layout_ = TLayout::Utf8;
    } else if (id_ == 54936) {
        layout_ = TLayout::Gb18030;
    } else if (info.MaxCharSize == 1) {
        layout_ = TLayout::SingleByte;
    } else if (info.MaxCharSize == 2) {
        layout_ = TLayout::DoubleByte;
        // LeadByte holds pairs of first and last lead byte, ended by zeros. A pair 0x81, 0xFE
        // marks every byte from 0x81 to 0xFE, both included.
        for (int range = 0; range + 1 < MAX_LEADBYTES && info.LeadByte[range] != 0; range += 2) {
            for (unsigned byte = info.LeadByte[range]; byte <= info.LeadByte[range + 1]; ++byte) {
                lead_[byte] = true;
            }
        }
    } else {
        throw std::runtime_error("code page " + std::to_string(id_) +
                                 " is no character set for narrow text");
    }
}

// The most bytes one UTF-16 unit can need, not one character: a surrogate pair in UTF-8 takes 4
// bytes but is two units, so 3 for each is enough.
std::size_t TCodePage::BytesPerUnit() const {
    switch (layout_) {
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

// Judges by the lead byte, and in GB18030 by the one after it, without checking the rest. The
// length can reach past the end of bytes when the last character is cut short; i itself must be
// inside.
std::size_t TCodePage::CharacterLength(std::string_view bytes, std::size_t i) const {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    switch (layout_) {
    case TLayout::SingleByte:
        return 1;
    case TLayout::DoubleByte:
        return lead_[byte] ? 2 : 1;
    case TLayout::Utf8:
        // Continuation bytes and bytes that can start no character count as 1, so a caller still
        // moves forward through broken text. 0xE4 gives 3.
        return byte < 0xC2 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : byte < 0xF5 ? 4 : 1;
    case TLayout::Gb18030:
        if (byte < 0x81 || byte == 0xFF) {
            return 1;
        }
        // A digit as second byte marks the four-byte form: 0x81 0x30 gives 4, 0x81 0x40 gives 2.
        return i + 1 < bytes.size() && bytes[i + 1] >= '0' && bytes[i + 1] <= '9' ? 4 : 2;
    }
    return 1;
}

// Appends to out, keeping what it already holds. Empty units return early, as Windows refuses a
// length of zero, and leave replaced as it was.
void TCodePage::Encode(std::u16string_view units, std::string& out, bool* replaced) const {
    if (units.empty()) {
        return;
    }
    // UTF-8 and GB18030 hold every character, and take neither flags nor a replacement.
    const bool holdsAll = HoldsEveryCharacter();
    // Without this flag Windows would put a similar-looking character in place of a missing one
    // and not report it as replaced.
    const DWORD flags = holdsAll ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedReplacement = FALSE;
    const std::size_t start = out.size();
    out.resize(start + units.size() * BytesPerUnit());
    const int length = WideCharToMultiByte(
        id_, flags, reinterpret_cast<const wchar_t*>(units.data()), static_cast<int>(units.size()),
        out.data() + start, static_cast<int>(out.size() - start), holdsAll ? nullptr : "?",
        holdsAll ? nullptr : &usedReplacement);
    if (length <= 0) {
        ThrowLastError("WideCharToMultiByte", id_);
    }
    out.resize(start + static_cast<std::size_t>(length));
    if (replaced != nullptr) {
        *replaced = usedReplacement != FALSE;
    }
}

// Overwrites units, which hold the text only when the result is true.
bool TCodePage::Decode(std::string_view bytes, std::u16string& units) const {
    units.resize(2 * bytes.size()); // no byte of these pages gives more than two units
    if (bytes.empty()) {
        units.clear();
        return true;
    }
    const int length = MultiByteToWideChar(
        id_, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
        reinterpret_cast<wchar_t*>(units.data()), static_cast<int>(units.size()));
    if (length <= 0) {
        if (GetLastError() == ERROR_NO_UNICODE_TRANSLATION) {
            return false;
        }
        ThrowLastError("MultiByteToWideChar", id_);
    }
    units.resize(static_cast<std::size_t>(length));
    return true;
}
