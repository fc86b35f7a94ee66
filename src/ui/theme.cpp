#include "theme.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>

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
    p.setColor(QPalette::ToolTipBase, QColor(0x32, 0x36, 0x3D));
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::PlaceholderText, muted);
    p.setColor(QPalette::Link, primaryDark);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0xA0, 0xA7, 0xB0));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xA0, 0xA7, 0xB0));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xA0, 0xA7, 0xB0));

    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, QColor(0xE3, 0xE8, 0xEF));
    p.setColor(QPalette::Mid, QColor(0xC9, 0xD3, 0xDF));
    p.setColor(QPalette::Dark, QColor(0x9A, 0xA5, 0xB3));
    p.setColor(QPalette::Shadow, QColor(0x5F, 0x6B, 0x7A));
    app.setPalette(p);

    // The desktop's own UI face where there is one, then clean fallbacks.
    QFont font = app.font();
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Inter"), QStringLiteral("Noto Sans"),
                      QStringLiteral("Cantarell"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(10.5);
    font.setHintingPreference(QFont::PreferNoHinting);
    app.setFont(font);

    app.setStyleSheet(QStringLiteral(R"(
QToolTip { padding: 4px 8px; border: none; }
#TitleBar { background: #2196F3; border-bottom: 1px solid #1E88E5; }
#TitleBar QLabel#TitleText { color: white; font-size: 15pt; font-weight: 600; }
#TitleBar QToolButton { color: white; border: none; border-radius: 18px; padding: 6px; background: transparent; }
#TitleBar QToolButton:hover { background: rgba(255,255,255,0.18); }
#TitleBar QToolButton:pressed { background: rgba(255,255,255,0.30); }
#TitleBar QToolButton:focus { background: rgba(255,255,255,0.22); }
#TitleBar QToolButton:disabled { color: rgba(255,255,255,0.45); }
#SnackBar { background: #323232; border-radius: 6px; }
#SnackBar QLabel { color: white; font-size: 10.5pt; }
QPushButton, QToolButton { outline: none; }
QPushButton { border: 1px solid #C9D3DF; border-radius: 6px; padding: 6px 14px; background: white; }
QPushButton:hover { background: #EEF5FD; }
QPushButton:pressed { background: #DCEBFA; }
QPushButton:focus { border: 2px solid #2196F3; }
QPushButton:disabled { color: #A0A7B0; background: #F2F4F7; }
QPushButton[primary="true"] { background: #2196F3; color: white; border: none; }
QPushButton[primary="true"]:hover { background: #1E88E5; }
QPushButton[primary="true"]:pressed { background: #1976D2; }
QPushButton[primary="true"]:focus { border: 2px solid #0D47A1; }
QPushButton#BigNavButton { background: #2196F3; color: white; border: none; border-radius: 10px; font-weight: 600; }
QPushButton#BigNavButton:hover { background: #1E88E5; }
QPushButton#BigNavButton:pressed { background: #1565C0; }
QPushButton#BigNavButton:focus { border: 3px solid #0D47A1; background: #1E88E5; }
QLineEdit, QComboBox, QSpinBox, QTimeEdit, QDateEdit, QPlainTextEdit, QTextEdit {
  border: 1px solid #C9D3DF; border-radius: 6px; padding: 5px 8px; background: white; }
QLineEdit:focus, QComboBox:focus, QSpinBox:focus, QTimeEdit:focus, QDateEdit:focus, QPlainTextEdit:focus {
  border: 2px solid #2196F3; }
QComboBox QAbstractItemView { background: white; color: #1F2329; outline: none;
  selection-background-color: #2196F3; selection-color: white; }
QComboBox::item { color: #1F2329; background: white; }
QComboBox::item:selected { background: #2196F3; color: white; }
QScrollArea { border: none; background: transparent; }
QScrollArea > QWidget > QWidget { background: transparent; }
QScrollBar:vertical { background: transparent; width: 12px; margin: 2px 2px 2px 0; }
QScrollBar:horizontal { background: transparent; height: 12px; margin: 0 2px 2px 2px; }
QScrollBar::handle:vertical { background: #C3CCD8; border-radius: 4px; min-height: 36px; margin: 0 2px; }
QScrollBar::handle:horizontal { background: #C3CCD8; border-radius: 4px; min-width: 36px; margin: 2px 0; }
QScrollBar::handle:hover { background: #9AA5B3; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QDialog, QMessageBox { background: white; }
QMessageBox QLabel#qt_msgbox_label { font-size: 12pt; font-weight: 600; color: #1F2329; }
QMessageBox QLabel#qt_msgbox_informativelabel { color: #4A5563; }
QDialogButtonBox QPushButton { min-width: 88px; }
#Card { background: white; border: 1px solid #E3E8EF; border-radius: 14px; }
#Card QLabel { background: transparent; }
#HomeHeading { color: #1F2329; }
#InfoHeading { color: #1F2329; font-size: 20pt; font-weight: 700; }
#InfoDescription { color: #4A5563; font-size: 12pt; }
#InfoVersion { color: #5F6B7A; font-size: 10.5pt; }
#InfoCredit { color: #5F6B7A; font-size: 10.5pt; font-style: italic; }
#ComingSoonHeading { color: #1F2329; font-size: 20pt; font-weight: 700; }
#ComingSoonNote { color: #5F6B7A; font-size: 11.5pt; }
#DataCard { background: #F5F5F5; border: none; border-radius: 12px; }
#DataCard QLabel { background: transparent; color: #212121; font-size: 13pt; }
#DataCard QLabel#DataCardHeading { font-size: 18pt; font-weight: 700; }
QPushButton#WipeButton { background: #D32F2F; color: white; border: none; border-radius: 10px; font-weight: 700; }
QPushButton#WipeButton:hover { background: #C62828; }
QPushButton#WipeButton:pressed { background: #B71C1C; }
QPushButton#WipeButton:focus { border: 3px solid #7F0000; background: #C62828; }
#ActionDialog QLabel#DialogHeading { font-size: 14pt; font-weight: 600; color: #1F2329; }
#ActionDialog QLabel#DialogMessage { color: #3A4350; font-size: 11pt; }
#ActionDialog QPushButton { min-width: 72px; min-height: 20px; }
#ActionDialog QPushButton#TextButton { border: none; background: transparent; color: #1976D2; font-weight: 600; }
#ActionDialog QPushButton#TextButton:hover { background: #EEF5FD; }
#ActionDialog QPushButton#TextButton:focus { border: 2px solid #2196F3; }
#ActionDialog QPushButton#DangerButton { border: none; background: #D32F2F; color: white; font-weight: 600; }
#ActionDialog QPushButton#DangerButton:hover { background: #C62828; }
#ActionDialog QPushButton#DangerButton:focus { border: 2px solid #7F0000; }
#ActionDialog QPushButton[primary="true"] { font-weight: 600; }
QPushButton#Chip { border: 1px solid #C9D3DF; border-radius: 16px; padding: 5px 14px; background: white; color: #1F2329; }
QPushButton#Chip:hover { background: #EEF5FD; }
QPushButton#Chip:focus { border: 2px solid #2196F3; }
QPushButton#Chip:checked { background: #BBDEFB; border: 1px solid #2196F3; color: #0D47A1; font-weight: 600; }
QPushButton#Chip:checked:focus { border: 2px solid #0D47A1; }
QPushButton#Chip[action="true"] { color: #1976D2; border-style: dashed; }
QPushButton#FloatingActionButton { color: white; border: none; border-radius: 28px; padding: 0 24px 0 18px;
  font-size: 12pt; font-weight: 600; background: #2196F3; }
QPushButton#FloatingActionButton:hover { background: #1E88E5; }
QPushButton#FloatingActionButton:focus { border: 3px solid #0D47A1; }
QPushButton#FloatingActionButton[tone="start"] { background: #4CAF50; }
QPushButton#FloatingActionButton[tone="start"]:hover { background: #459F49; }
QPushButton#FloatingActionButton[tone="start"]:focus { border: 3px solid #337535; }
QPushButton#FloatingActionButton[tone="stop"] { background: #F44336; }
QPushButton#FloatingActionButton[tone="stop"]:hover { background: #DE3D31; }
QPushButton#FloatingActionButton[tone="stop"]:focus { border: 3px solid #A32D24; }
#DayHeaderRow QLabel#DayHeaderDate { color: #1F2329; font-weight: 600; }
#DayHeaderRow QLabel#DayHeaderToday { color: #1976D2; }
#DayHeaderRow QToolButton { border: none; border-radius: 20px; padding: 4px; }
#DayHeaderRow QToolButton:hover { background: #EEF5FD; }
#DayHeaderRow QToolButton:focus { background: #DCEBFA; }
QPushButton#WebsiteButton { font-size: 12pt; font-weight: 600; padding: 10px 18px; border-radius: 8px; }
)"));
}
}  // namespace theme
