#pragma once

// The system's narrow character set, in which text boxes exchange their text, and its
// conversion to and from UTF-16. A narrow byte that is no character of the set becomes the
// code unit U+DC00 + byte (never a character of its own), and turns back into that byte, so
// that no byte is changed by passing through a box.

#include <string>
#include <string_view>

class TNarrowText {
public:
    // The code unit that stands for a kept byte b is ByteEscapeBase + b.
    static constexpr char16_t ByteEscapeBase = 0xDC00;

    // The set named by an iconv name ("UTF-8", "GBK"); throws std::runtime_error if unknown.
    explicit TNarrowText(std::string codeset);

    // The set of the user's locale (LC_CTYPE).
    static const TNarrowText& System();

    const std::string& Codeset() const { return codeset_; }

    std::u16string ToUtf16(std::string_view narrow) const;

    // A character the set cannot hold becomes "?".
    std::string FromUtf16(std::u16string_view text) const;

private:
    std::string codeset_;
};
