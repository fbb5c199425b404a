#pragma once

// What the edit box's text rules are checked against: Qt's boundary finder run over the whole
// text, never a window of it; for graphemes, with flags paired from the start of their run, as
// Unicode pairs them (Qt 6.4 pairs the regional indicators right after a pictograph wrongly:
// it finds three graphemes in 😀🇨🇳).

#include <QString>
#include <QTextBoundaryFinder>

#include "qt/WordBreaks.h"
#include <algorithm>
#include <ostream>
#include <vector>

namespace TextBoundariesOracle {

// A segment of text, from its start to its end.
struct TRange {
    qsizetype Start = 0;
    qsizetype End = 0;
    bool operator==(const TRange&) const = default;
};

inline bool IsRegionalIndicator(const QString& text, qsizetype at) {
    return at + 1 < text.size() && text[at] == QChar(0xD83C) && text[at + 1] >= QChar(0xDDE6) &&
           text[at + 1] <= QChar(0xDDFF);
}

// Every boundary of kind in the whole text, in order, with whether a word starts there.
struct TBoundaries {
    std::vector<qsizetype> At;
    std::vector<bool> StartsItem;

    TBoundaries(const QString& text, QTextBoundaryFinder::BoundaryType kind) {
        if (kind == QTextBoundaryFinder::Word) {
            // Words are the Unicode rules' with runs of Han characters cut by the dictionary.
            for (const WordBreaks::TBoundary& boundary : WordBreaks::Find(text)) {
                At.push_back(boundary.Offset);
                StartsItem.push_back(boundary.StartsWord);
            }
            if (At.empty()) {
                At.push_back(0);
                StartsItem.push_back(false);
            }
            return;
        }
        QTextBoundaryFinder finder(kind, text);
        for (qsizetype at = 0; at >= 0; at = finder.toNextBoundary()) {
            At.push_back(at);
            StartsItem.push_back(
                finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem));
        }
        if (kind == QTextBoundaryFinder::Grapheme) {
            PairFlags(text);
        }
    }

    bool Contains(qsizetype at) const { return std::binary_search(At.begin(), At.end(), at); }

    // The segment holding offset, or the last one at the text's end; {0, 0} in an empty text.
    TRange Around(qsizetype offset) const {
        const qsizetype inside =
            std::clamp<qsizetype>(offset, 0, std::max<qsizetype>(0, At.back() - 1));
        const auto next = std::upper_bound(At.begin(), At.end(), inside);
        return next == At.end() ? TRange{0, 0} : TRange{*(next - 1), *next};
    }

    // The boundary before offset, or 0.
    qsizetype Before(qsizetype offset) const {
        const auto at = std::lower_bound(At.begin(), At.end(), offset);
        return at == At.begin() ? 0 : *(at - 1);
    }

private:
    // Inside each run of regional indicators, a boundary after every second one.
    void PairFlags(const QString& text) {
        std::vector<qsizetype> paired;
        qsizetype runStart = -1;
        for (qsizetype at = 0; at <= text.size();) {
            if (at < text.size() && IsRegionalIndicator(text, at)) {
                if (runStart < 0) {
                    runStart = at;
                } else if ((at - runStart) % 4 == 0) {
                    paired.push_back(at);
                }
                at += 2;
                continue;
            }
            if (runStart >= 0) {
                // Qt's boundaries inside the run go; those at its ends stay.
                const auto from = std::upper_bound(At.begin(), At.end(), runStart);
                const auto to = std::lower_bound(from, At.end(), at);
                const auto erased = At.erase(from, to);
                At.insert(erased, paired.begin(), paired.end());
                paired.clear();
                runStart = -1;
            }
            ++at;
        }
        StartsItem.resize(At.size()); // not asked of graphemes
    }
};

inline void PrintTo(const TRange& range, std::ostream* out) {
    *out << range.Start << "-" << range.End;
}

} // namespace TextBoundariesOracle
