#pragma once

#include <QColor>

class QApplication;

// The application's light theme: Fusion with a blue primary family, one
// palette and a small style sheet shared by every screen.
namespace theme {
inline const QColor primary{0x21, 0x96, 0xF3};  // 0xFF2196F3
inline const QColor primaryDark{0x19, 0x76, 0xD2};
inline const QColor primaryLight{0xBB, 0xDE, 0xFB};
inline const QColor surface{0xFF, 0xFF, 0xFF};
inline const QColor background{0xF6, 0xF8, 0xFB};
inline const QColor onSurface{0x1F, 0x23, 0x29};
inline const QColor muted{0x5F, 0x6B, 0x7A};
inline const QColor danger{0xD3, 0x2F, 0x2F};
inline const QColor recording{0xE5, 0x39, 0x35};
// Focus rings: 9:1 on white, and at least 6:1 on every light fill the theme uses.
inline const QColor focus{0x0D, 0x47, 0xA1};

// Text of the screens that ask for larger text (textscale) is this many times
// the application's, also where the style sheet fixes a size.
inline constexpr double LargeTextFactor = 1.25;

void apply(QApplication& app);
// The rules that draw text larger under a widget marked by textscale::apply:
// every font size of the sheet, and the application's own, times factor.
QString largeTextRules(const QString& sheet, double normalPointSize, double factor);
}  // namespace theme
