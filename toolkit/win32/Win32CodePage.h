#pragma once

// One Windows code page as narrow text uses it: how its bytes make characters, and its two
// conversions, whose failures are errors.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <windows.h>

class TCodePage {
public:
    // The page an iconv-style name stands for: "UTF-8", "GBK", "GB18030" or "CP<number>".
    // Throws std::runtime_error if the name is none of these, Windows lacks the page, or its bytes
    // do not make characters in a way known here (one or two bytes, UTF-8, GB18030).
    explicit TCodePage(const std::string& codeset);

    UINT Id() const { return id_; }

    // Whether the page holds every character (UTF-8 and GB18030).
    bool HoldsEveryCharacter() const {
        return layout_ == TLayout::Utf8 || layout_ == TLayout::Gb18030;
    }

    // The length of the character that starts at bytes[i], as the page's layout tells it; it may
    // reach beyond the end of bytes.
    std::size_t CharacterLength(std::string_view bytes, std::size_t i) const;

    // Appends the bytes of units (whole characters), a character the page cannot hold becoming
    // "?"; tells whether any did. Throws std::runtime_error if Windows fails.
    void Encode(std::u16string_view units, std::string& out, bool* replaced = nullptr) const;

    // Converts bytes into units; false if any byte is not part of a whole character. Throws
    // std::runtime_error if Windows fails otherwise.
    bool Decode(std::string_view bytes, std::u16string& units) const;

private:
    enum class TLayout { SingleByte, DoubleByte, Utf8, Gb18030 };

    // The most bytes one UTF-16 unit becomes.
    std::size_t BytesPerUnit() const;

    UINT id_ = 0;
    TLayout layout_ = TLayout::SingleByte;
    std::array<bool, 256> lead_{}; // the lead bytes of a double-byte page
};
