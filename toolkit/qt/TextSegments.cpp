#include "TextSegments.h"

#include <QChar>
#include <algorithm>
#include <optional>

namespace TextSegments {

std::optional<bool> FirstDirection(QStringView text) {
    // Letters are read a character at a time, a surrogate pair whole (an emoji has no
    // direction, where either half alone would count as left to right), and those inside an
    // isolate (U+2066 to U+2069) do not count, as Qt's layout reads them.
    int isolates = 0;
    qsizetype length = 1;
    for (qsizetype i = 0; i < text.size(); i += length) {
        switch (QChar::direction(CodePointAt(text, i, length))) {
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            ++isolates;
            break;
        case QChar::DirPDI:
            isolates = std::max(0, isolates - 1);
            break;
        case QChar::DirL:
            if (isolates == 0) {
                return false;
            }
            break;
        case QChar::DirR:
        case QChar::DirAL:
            if (isolates == 0) {
                return true;
            }
            break;
        default:
            break;
        }
    }
    return std::nullopt;
}

bool RightToLeft(QStringView paragraph) {
    return FirstDirection(paragraph).value_or(false);
}

TSegment ParagraphAround(QStringView text, qsizetype offset, qsizetype reach) {
    const qsizetype at = std::clamp<qsizetype>(offset, 0, text.size());
    const qsizetype first = reach < 0 ? 0 : std::max<qsizetype>(0, at - reach);
    const qsizetype last = reach < 0 ? text.size() : std::min(text.size(), at + reach);
    // A paragraph ends at a line break or at a paragraph separator (U+2029), which the text
    // keeps as it was given.
    const QStringView before = text.sliced(first, at - first);
    const QStringView after = text.sliced(at, last - at);
    const qsizetype breakBefore =
        std::max(before.lastIndexOf(u'\n'), before.lastIndexOf(QChar::ParagraphSeparator));
    qsizetype breakAfter = after.indexOf(u'\n');
    if (const qsizetype separator = after.sliced(0, breakAfter < 0 ? after.size() : breakAfter)
                                        .indexOf(QChar::ParagraphSeparator);
        separator >= 0) {
        breakAfter = separator;
    }
    return {breakBefore < 0 ? first : first + breakBefore + 1,
            breakAfter < 0 ? last : at + breakAfter};
}

char32_t CodePointAt(QStringView text, qsizetype i, qsizetype& length) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        length = 2;
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    }
    length = 1;
    return text[i].unicode();
}

TSegment Paragraph(QStringView text, qsizetype offset) {
    const TSegment paragraph = ParagraphAround(text, offset);
    return {paragraph.Start, paragraph.End < text.size() ? paragraph.End + 1 : paragraph.End};
}

} // namespace TextSegments
