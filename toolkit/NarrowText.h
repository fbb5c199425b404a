#pragma once

// The system's narrow character set, in which text boxes exchange their text, and its
// conversion to and from UTF-16. No byte is changed by passing through a box: a byte that would
// not come back as itself (no character of the set, or one of several byte sequences for the
// same character) becomes the code unit U+DC00 + byte, a kept byte, and turns back into that
// byte.
//
// Which bytes can be kept depends on the set. In a set in which every byte below 0x80 is that
// ASCII character and back (all the usual locale sets), those bytes are always characters, so
// only 0x80-0xFF are ever kept and only U+DC80-U+DCFF are read as kept bytes. In any other set
// (a stateful one such as ISO-2022-JP, or one whose low bytes are letters) every byte but CR and
// LF may need keeping, and U+DC00-U+DCFF but U+DC0A and U+DC0D are kept bytes. Any other lone
// surrogate is a character no set holds. CR and LF bytes always stand for themselves: U+000D
// and U+000A come from those bytes only, and go back to them.

#include <cstddef>
#include <string>
#include <string_view>

class TNarrowText {
public:
    // The code unit that stands for a kept byte b is ByteEscapeBase + b.
    static constexpr char16_t ByteEscapeBase = 0xDC00;

    // The set named by an iconv-style name ("UTF-8", "GBK", "CP1252"); throws
    // std::runtime_error if the system does not know or cannot convert it.
    explicit TNarrowText(std::string codeset);

    // The set of the user's locale (LC_CTYPE) or, on Windows, the ANSI code page.
    static const TNarrowText& System();

    // The name the set was made from.
    const std::string& Codeset() const { return codeset_; }

    // Whether every byte below 0x80 is that ASCII character in this set (see above).
    bool IsAsciiTransparent() const { return asciiTransparent_; }

    // The text of narrow, kept bytes as escapes; FromUtf16 of it gives narrow back exactly.
    // Throws std::runtime_error if the system's conversion fails.
    std::u16string ToUtf16(std::string_view narrow) const;

    // The narrow form of text: a kept byte's escape becomes its byte, and a character the set
    // cannot hold, or a lone surrogate, becomes "?"; replaced, if given, is set to how many did.
    // Throws std::runtime_error if the system's conversion fails.
    std::string FromUtf16(std::u16string_view text, std::size_t* replaced = nullptr) const;

private:
    std::string codeset_;
    bool asciiTransparent_ = false;
    std::string questionMark_ = "?"; // "?" in the set
};
