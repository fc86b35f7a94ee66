#include "theme.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QPalette>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QStyleFactory>

#include <utility>

namespace {
// Fusion with the few hints a tidy desktop app wants: dialog buttons carry
// their words only, and mnemonics are underlined only while Alt is held.
class ThemeStyle : public QProxyStyle {
public:
    ThemeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        switch (hint) {
        case SH_DialogButtonBox_ButtonsHaveIcons: return 0;
        case SH_UnderlineShortcut: return 0;
        default: return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }
};

// The style sheet names the theme's colours as @name; a screen's rules are
// scoped by its object name so that shared names (#EmptyText, #Divider)
// keep each screen's look.
// theme.qss, a resource of this library.
QString styleSheet() {
    QFile f(QStringLiteral(":/ui/theme.qss"));
    if (!f.open(QIODevice::ReadOnly)) qFatal("The theme's style sheet is missing from the resources.");
    return QString::fromUtf8(f.readAll());
}

QString withThemeColours(QString sheet) {
    using namespace theme;
    // Longer names first, so "@primary" does not eat "@primaryDark".
    const std::pair<const char*, QColor> colours[] = {
        {"@primaryPressed", primaryPressed},
        {"@primaryHover", primaryHover},
        {"@primaryDark", primaryDark},
        {"@primaryLight", primaryLight},
        {"@primary", primary},
        {"@background", background},
        {"@onSurface", onSurface},
        {"@muted", muted},
        {"@dangerPressed", dangerPressed},
        {"@dangerHover", dangerHover},
        {"@danger", danger},
        {"@focus", focus},
        {"@hoverTint", hoverTint},
        {"@pressedTint", pressedTint},
        {"@border", border},
        {"@cardBorder", cardBorder},
        {"@rowHover", rowHover},
        {"@secondaryText", secondaryText},
        {"@divider", divider},
        {"@disabledText", disabledText},
        {"@subtleFill", subtleFill},
        {"@cardFill", cardFill},
        {"@scrollHandle", scrollHandle},
        {"@subtitleText", subtitleText},
        {"@emptyText", emptyText},
        {"@tooltipBackground", tooltipBackground},
    };
    for (const auto& [name, colour] : colours)
        sheet.replace(QLatin1String(name), colour.name(QColor::HexRgb).toUpper());
    return sheet;
}
}  // namespace

namespace theme {
void apply(QApplication& app) {
    app.setStyle(new ThemeStyle);
    QPalette p;
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, onSurface);
    p.setColor(QPalette::Base, surface);
    p.setColor(QPalette::AlternateBase, QColor(0xEE, 0xF2, 0xF7));
    p.setColor(QPalette::Text, onSurface);
    p.setColor(QPalette::Button, surface);
    p.setColor(QPalette::ButtonText, onSurface);
    p.setColor(QPalette::Highlight, primary);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, tooltipBackground);
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::PlaceholderText, muted);
    p.setColor(QPalette::Link, primaryDark);
    p.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);

    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, divider);
    p.setColor(QPalette::Mid, border);
    p.setColor(QPalette::Dark, QColor(0x9A, 0xA5, 0xB3));
    p.setColor(QPalette::Shadow, muted);
    app.setPalette(p);

    // The desktop's own UI face where there is one, then clean fallbacks.
    QFont font = app.font();
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Inter"), QStringLiteral("Noto Sans"),
                      QStringLiteral("Cantarell"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(10.5);
    font.setHintingPreference(QFont::PreferNoHinting);
    app.setFont(font);

    const QString sheet = withThemeColours(styleSheet());
    app.setStyleSheet(sheet + largeTextRules(sheet, font.pointSizeF(), LargeTextFactor));
}

QString largeTextRules(const QString& sheet, double normalPointSize, double factor) {
    static const QRegularExpression comment(QStringLiteral(R"(/\*.*?\*/)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression rule(QStringLiteral(R"(([^{}]+)\{([^{}]*)\})"));
    static const QRegularExpression size(QStringLiteral(R"(font-size:\s*([0-9.]+)pt)"));
    const QString mark = QStringLiteral("[largeText=\"true\"]");
    auto points = [factor](double pt) { return QString::number(pt * factor, 'f', 3); };
    // Text without a size of its own is the application's, scaled.
    QString out = QStringLiteral("*%1, *%1 QWidget { font-size: %2pt; }\n").arg(mark, points(normalPointSize));
    QString plain = sheet;
    plain.remove(comment);
    for (auto it = rule.globalMatch(plain); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QRegularExpressionMatch pt = size.match(m.captured(2));
        if (!pt.hasMatch()) continue;
        // Each selector once below a marked widget and once with each of its
        // ancestors being the marked one, so the scaled size always wins.
        QStringList variants;
        for (QString selector : m.captured(1).split(QLatin1Char(','))) {
            selector = selector.simplified();
            if (selector.isEmpty() || selector.contains(QLatin1Char('>'))) continue;
            variants << QStringLiteral("*%1 %2").arg(mark, selector);
            const QStringList parts = selector.split(QLatin1Char(' '));
            for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
                QStringList marked = parts;
                marked[i] += mark;
                variants << marked.join(QLatin1Char(' '));
            }
        }
        if (!variants.isEmpty())
            out += variants.join(QStringLiteral(", ")) +
                   QStringLiteral(" { font-size: %1pt; }\n").arg(points(pt.captured(1).toDouble()));
    }
    return out;
}
}  // namespace theme
