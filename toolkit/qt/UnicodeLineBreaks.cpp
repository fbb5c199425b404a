#include "UnicodeLineBreaks.h"

#include <QTextBoundaryFinder>

void TUnicodeLineBreaks::Find(std::u16string_view text, std::vector<std::size_t>& breaks) const {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line,
                               reinterpret_cast<const QChar*>(text.data()),
                               static_cast<qsizetype>(text.size()));
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        breaks.push_back(static_cast<std::size_t>(at));
    }
}
