#include "FontWidths.h"

#include "../editor/Utf16.h"

#include <QChar>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>
#include <QTextLayout>
#include <QtMath>

namespace {

// Characters a font draws as one glyph each, shaped by nothing around them: the ideographs,
// kana, Hangul syllables and punctuation of Chinese, Japanese and Korean, of which a text holds
// thousands of different ones. Measured as their glyph's advance, without shaping a string for
// each: the same width at a tenth of the cost, beside what the font engine takes to load each
// glyph the first time, which is the same either way.
bool DrawnAlone(char32_t c) {
    return (c >= 0x3000 && c < 0x302E) || (c >= 0x3040 && c < 0x3100) ||
           (c >= 0x3400 && c < 0x4DC0) || (c >= 0x4E00 && c < 0xA000) ||
           (c >= 0xAC00 && c < 0xD7A4) || (c >= 0xFF01 && c < 0xFF61);
}

} // namespace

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
            if (DrawnAlone(c)) {
                return qRound(metrics.horizontalAdvance(QChar(static_cast<char16_t>(c))) *
                              kSubpixels);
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
