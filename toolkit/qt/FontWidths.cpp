#include "FontWidths.h"

#include "../editor/Utf16.h"

#include <QChar>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>
#include <QTextLayout>
#include <QtMath>

TCharacterWidths CharacterWidths(const QFont& font) {
    return TCharacterWidths(
        [metrics = QFontMetricsF(font)](char32_t c) {
            if (Utf16::IsSurrogate(c)) {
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
        [font](std::u16string_view run) -> TCharacterWidths::TRunWidth {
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
            // A line's natural width takes in the ink its last glyph draws past its advance.
            QTextLayout layout(text, font);
            QTextOption option;
            option.setWrapMode(QTextOption::NoWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLineWidth(0);
            layout.endLayout();
            const int width = qRound(line.horizontalAdvance() * kSubpixels);
            return {width, qRound(line.naturalTextWidth() * kSubpixels) - width};
        },
        true, 8 * QFontMetrics(font).horizontalAdvance(u'0') * kSubpixels);
}
