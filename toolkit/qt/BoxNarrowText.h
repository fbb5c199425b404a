#pragma once

// The Linux edit box's text as narrow bytes and back. The box keeps '\n' between lines, where
// narrow text has CR LF; a lone CR or LF byte is kept in the box as the escape of its byte
// (U+DC0D, U+DC0A), so that every byte comes back as it was.

#include "../NarrowText.h"
#include "../editor/TextView.h"

#include <string>
#include <string_view>

namespace BoxNarrowText {

// The box's text for narrow bytes of set: CR LF becomes '\n', a lone CR or LF its escape.
std::u16string FromNarrow(std::string_view narrow, const TNarrowText& set);

// Whether FromNarrow(narrow, set) has only units below U+0100, which the box's store holds at one
// byte each: ASCII in a set that is ASCII-transparent, and in UTF-8 the characters from U+0080
// to U+00FF too, with CR and LF only as CR LF.
bool TakesOneByte(std::string_view narrow, const TNarrowText& set);
// Writes FromNarrow(narrow, set) to units, room for narrow.size() bytes, at one byte a unit, for
// a narrow that TakesOneByte; gives how many units it wrote.
std::size_t OneByteFromNarrow(std::string_view narrow, char* units);

// The narrow bytes of the box's text in set: '\n' becomes CR LF, and a lone escape of CR or LF
// that byte. U+DC0A and U+DC0D after a high surrogate are the second half of a character
// (U+1F40D is U+D83D U+DC0D), never an escape. replaced, if given, is set to how many
// characters the set cannot hold became "?".
std::string ToNarrow(std::u16string_view box, const TNarrowText& set,
                     std::size_t* replaced = nullptr);
// The same for the text as the box's store holds it, read across its gap some tens of thousands
// of units at a time, never widened whole: the store's bytes go straight to UTF-8, and ASCII to
// any ASCII-transparent set; the rest through the set's conversion, a piece at a time.
std::string ViewToNarrow(const TTextView& box, const TNarrowText& set,
                         std::size_t* replaced = nullptr);

// Whether ToNarrow(box, set) is narrow, found by converting the box's text some chunk units at
// a time (more where the text cannot be cut there) and stopping at the first difference.
bool IsNarrow(const TTextView& box, std::string_view narrow, const TNarrowText& set,
              std::size_t chunk = 1 << 16);

} // namespace BoxNarrowText
