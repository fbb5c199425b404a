// The narrow character set on POSIX systems: the locale's codeset, converted through iconv
// (see IconvCodec.h for how).

#include "IconvCodec.h"
#include "NarrowText.h"
#include "NarrowTextUnits.h"

#include <langinfo.h>
#include <locale.h>

static_assert(TNarrowText::ByteEscapeBase == NarrowTextUnits::KeptByteBase);

namespace {

std::string LocaleCodeset() {
    const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) {
        return "UTF-8";
    }
    std::string codeset = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
    // The plain C locale names ASCII; its superset UTF-8 keeps every such text the same and
    // lets other characters through.
    return codeset == "ANSI_X3.4-1968" || codeset.empty() ? "UTF-8" : codeset;
}

} // namespace

TNarrowText::TNarrowText(std::string codeset) : codeset_(std::move(codeset)) {
    TIconvCodec::TTraits traits = TIconvCodec::Probe(codeset_);
    asciiTransparent_ = traits.AsciiTransparent;
    questionMark_ = std::move(traits.QuestionMark);
}

const TNarrowText& TNarrowText::System() {
    static const TNarrowText system(LocaleCodeset());
    return system;
}

std::u16string TNarrowText::ToUtf16(std::string_view narrow) const {
    TIconvCodec codec(codeset_, {asciiTransparent_, questionMark_});
    std::u16string text;
    codec.AppendText(narrow, text);
    return text;
}

std::string TNarrowText::FromUtf16(std::u16string_view text, std::size_t* replaced) const {
    TIconvCodec codec(codeset_, {asciiTransparent_, questionMark_});
    std::string narrow;
    narrow.reserve(text.size());
    codec.AppendNarrow(text, narrow);
    if (replaced != nullptr) {
        *replaced = codec.Replaced();
    }
    return narrow;
}
