#include "UnicodeLineBreaks.h"

#include "TextSegments.h"

#include <QChar>
#include <QTextBoundaryFinder>

void TUnicodeLineBreaks::Find(std::u16string_view text, std::vector<std::size_t>& breaks) const {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line,
                               reinterpret_cast<const QChar*>(text.data()),
                               static_cast<qsizetype>(text.size()));
    // Qt keeps numbers apart only by spaces on one line, as in "1 000 000"; the rules themselves
    // break after the spaces, and hex text such as "30 31 32" must break there.
    qsizetype next = finder.toNextBoundary();
    bool digitBeforeSpaces = false;
    for (std::size_t at = 1; at <= text.size() && next > 0; ++at) {
        const char16_t before = text[at - 1];
        if (before != u' ') {
            digitBeforeSpaces = QChar::isDigit(before);
        }
        if (static_cast<std::size_t>(next) == at) {
            breaks.push_back(at);
            next = finder.toNextBoundary();
        } else if (before == u' ' && digitBeforeSpaces && at < text.size() &&
                   QChar::isDigit(text[at])) {
            breaks.push_back(at);
        }
    }
}

std::size_t TUnicodeLineBreaks::CharacterStart(std::u16string_view text,
                                               std::size_t position) const {
    const QStringView view(text.data(), static_cast<qsizetype>(text.size()));
    return static_cast<std::size_t>(
        TextSegments::GraphemeStart(view, static_cast<qsizetype>(position)));
}
