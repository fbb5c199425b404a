#pragma once

// The narrow-text conversions through iconv, both ways, for one call of TNarrowText: the
// conversions are opened once and serve the whole text.
//
// To narrow bytes, a text is written as runs of characters, each run converted from the
// converter's initial state and finished at its end, so that a character held back (waiting for
// a combining one) and the shift back to the initial state are written. A run ends at every unit
// that passes through as a byte (CR, LF, and in an ASCII-transparent set every ASCII character),
// at every kept byte, which is written raw between runs, and at every stray surrogate ("?").
//
// From narrow bytes, the bytes are decoded and the text is encoded back by that same rule: text
// that gives the very same bytes is taken. Where it does not, the bytes are taken character by
// character, the shortest run of bytes from each position that decodes into a character which
// encodes back into them, or else that one byte, kept; and a run of such characters that does
// not come back as a whole (characters that change one another on the way back) is kept byte for
// byte. Long texts are checked in blocks of a few KB that end before an ASCII byte, where the
// way back starts a new run anyway, so that a byte that needs keeping costs only its block.
//
// So whatever the set, every byte comes back. Only bytes that do not pass through are ever kept,
// and only their escapes are read back as kept bytes: in an ASCII-transparent set 0x80-0xFF; in
// any other (stateful, or with letters below 0x80) every byte but CR and LF.

#include "IconvConverter.h"

#include <optional>
#include <string>
#include <string_view>

class TIconvCodec {
public:
    // What a set's conversions need to know of it, found once by Probe.
    struct TTraits {
        bool AsciiTransparent; // every byte below 0x80 is that ASCII character and back
        std::string QuestionMark;
    };

    // The traits of codeset; throws std::runtime_error if iconv does not know it.
    static TTraits Probe(const std::string& codeset);

    TIconvCodec(const std::string& codeset, const TTraits& traits);

    // Appends the narrow form of text to out.
    void AppendNarrow(std::u16string_view text, std::string& out);

    // How many characters and lone surrogates AppendNarrow has written as "?" so far.
    std::size_t Replaced() const { return replaced_; }

    // Appends the text of narrow to out, kept bytes as escapes.
    void AppendText(std::string_view narrow, std::u16string& out);

private:
    // Appends in[start...], up to the first unit from 0x80 on, unit for unit to out, and returns
    // where it stopped: ASCII in an ASCII-transparent set, moved in bulk.
    template <class In, class Out>
    static std::size_t AppendAscii(std::basic_string_view<In> in, std::size_t start, Out& out);

    // Converts one run of characters; a character the set cannot hold becomes "?".
    void EncodeRun(std::u16string_view run, std::string& out);

    // Decodes the bytes from start on up to the next place where decoding must stop, appends
    // their text, and returns the position after them.
    std::size_t DecodeSpan(std::string_view narrow, std::size_t start, std::u16string& out);

    // Where the next piece of input for the decoder ends: in an ASCII-transparent set, at the
    // first ASCII byte a block's length on, else at the end of the span.
    std::size_t PieceEnd(std::string_view narrow, std::size_t position, std::size_t end) const;

    // Whether a decoded block may end before narrow[position], where the decoder stopped between
    // characters: at an ASCII byte, which is a character of its own on the way back, so that
    // blocks may be checked one by one.
    bool EndsBlock(std::string_view narrow, std::size_t position) const;

    // Appends block_, the text decoded from bytes, if it encodes back into them; else the bytes
    // character by character.
    void AppendChecked(std::string_view bytes, std::u16string& out);
    void AppendCharacterByCharacter(std::string_view bytes, std::u16string& out);

    // Checks the run of characters out[runText...], decoded one by one from bytes[runByte, end),
    // as a whole, and replaces it by its bytes, kept, if it does not encode back into them.
    void CloseRun(std::string_view bytes, std::size_t end, std::size_t& runText,
                  std::size_t runByte, std::u16string& out);

    // The length of the shortest run of bytes at the start of bytes that decodes into a character
    // (put into character) which encodes back into them, or 0 if there is none.
    std::size_t CharacterLength(std::string_view bytes, std::u16string& character);

    bool EncodesBackTo(std::u16string_view text, std::string_view bytes);

    // Appends one byte by itself: as the character if it passes through, else kept.
    void AppendByte(char byte, std::u16string& out) const;

    TIconvConverter& Decoder();

    std::string codeset_;
    TTraits traits_;
    TIconvConverter encoder_;
    std::optional<TIconvConverter> decoder_; // opened by the first decoding
    // The next CR or LF from where decoding last looked for one, or npos before it looks.
    std::size_t lineBreak_ = std::string_view::npos;
    std::u16string block_;
    std::u16string character_;
    std::string check_;
    std::size_t replaced_ = 0;
};
