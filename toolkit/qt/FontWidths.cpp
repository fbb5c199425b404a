#include "FontWidths.h"

#include <QChar>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>
#include <QtMath>

TCharacterWidths CharacterWidths(const QFont& font) {
    return TCharacterWidths(
        [metrics = QFontMetricsF(font)](char32_t c) {
            if (c >= 0xD800 && c < 0xE000) {
                c = 0xFFFD;
            }
            switch (QChar::category(c)) {
            case QChar::Mark_NonSpacing:
            case QChar::Mark_Enclosing:
            case QChar::Other_Format:
                return 0;
            default:
                break;
            }
            const char32_t one[] = {c};
            return qRound(metrics.horizontalAdvance(QString::fromUcs4(one, 1)) * kSubpixels);
        },
        [metrics = QFontMetricsF(font)](std::u16string_view run) {
            // Shaped as a line draws it; a half of a pair alone is as wide as a replacement mark.
            QString text(reinterpret_cast<const QChar*>(run.data()),
                         static_cast<qsizetype>(run.size()));
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text[i].isHighSurrogate() && i + 1 < text.size() &&
                    text[i + 1].isLowSurrogate()) {
                    ++i;
                } else if (text[i].isSurrogate()) {
                    text[i] = QChar(0xFFFD);
                }
            }
            return qRound(metrics.horizontalAdvance(text) * kSubpixels);
        },
        true, 8 * QFontMetrics(font).horizontalAdvance(u'0') * kSubpixels);
}
