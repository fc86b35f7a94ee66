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

// Tints and edges of the style sheet.
inline const QColor hoverTint{0xEE, 0xF5, 0xFD};       // a control under the pointer
inline const QColor pressedTint{0xDC, 0xEB, 0xFA};     // a control being pressed
inline const QColor border{0xC9, 0xD3, 0xDF};          // the edge of buttons and fields
inline const QColor primaryHover{0x1E, 0x88, 0xE5};    // a primary button under the pointer
inline const QColor primaryPressed{0x15, 0x65, 0xC0};  // a primary button being pressed
inline const QColor cardBorder{0xE1, 0xE7, 0xEF};      // cards and their dividers
inline const QColor rowHover{0xF4, 0xF7, 0xFB};        // a row or card header under the pointer
inline const QColor secondaryText{0x4A, 0x55, 0x63};   // explanations under a heading
inline const QColor dangerHover{0xC6, 0x28, 0x28};     // a destructive button under the pointer
inline const QColor dangerPressed{0xB7, 0x1C, 0x1C};   // a destructive button being pressed
inline const QColor divider{0xE3, 0xE8, 0xEF};         // lines between rows, the edge of a plain card
inline const QColor disabledText{0xA0, 0xA7, 0xB0};    // a control that cannot be used
inline const QColor subtleFill{0xF2, 0xF4, 0xF7};      // key caps, a disabled button
inline const QColor cardFill{0xF5, 0xF5, 0xF5};        // information cards, past meetings
inline const QColor scrollHandle{0xC3, 0xCC, 0xD8};
inline const QColor subtitleText{0x6B, 0x76, 0x85};  // the second line of a row
inline const QColor emptyText{0x8A, 0x94, 0xA3};     // "nothing here" lines
inline const QColor tooltipBackground{0x32, 0x36, 0x3D};

// Text of the screens that ask for larger text (textscale) is this many times
// the application's, also where the style sheet fixes a size.
inline constexpr double LargeTextFactor = 1.25;

void apply(QApplication& app);
// The rules that draw text larger under a widget marked by textscale::apply:
// every font size of the sheet, and the application's own, times factor.
QString largeTextRules(const QString& sheet, double normalPointSize, double factor);
}  // namespace theme
