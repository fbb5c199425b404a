#include "Peers.h"

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont QtFont(const TFont& font) {
    // 宋体 (SimSun) is not on Linux; AR PL UMing CN is a Song face with the same cell: "0" 12
    // pixels high and 6 wide at this size, a Chinese character 12 wide.
    static const bool substituted = [] {
        QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN"));
        return true;
    }();
    (void)substituted;
    QFont qt(FromUtf8(font.Name));
    qt.setPixelSize(font.PixelHeight());
    qt.setStyleStrategy(QFont::PreferDefault);
    return qt;
}
