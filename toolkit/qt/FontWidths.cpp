#include "FontWidths.h"

#include <QChar>
#include <QFontMetrics>
#include <QString>

TCharacterWidths CharacterWidths(const QFont& font) {
    return TCharacterWidths([metrics = QFontMetrics(font)](char32_t c) {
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
        return metrics.horizontalAdvance(QString::fromUcs4(one, 1));
    });
}
