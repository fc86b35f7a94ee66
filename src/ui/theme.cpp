#include "theme.h"

#include <QApplication>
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
QString withThemeColours(QString sheet) {
    using namespace theme;
    // Longer names first, so "@primary" does not eat "@primaryDark".
    const std::pair<const char*, QColor> colours[] = {
        {"@primaryDark", primaryDark}, {"@primaryLight", primaryLight},
        {"@primary", primary},         {"@background", background},
        {"@onSurface", onSurface},     {"@muted", muted},
        {"@danger", danger},           {"@focus", focus},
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

    const QString sheet = withThemeColours(QStringLiteral(R"(
/* A tooltip drawn by the sheet does not take the palette's tooltip colours. */
QToolTip { color: white; background: #32363D; padding: 4px 8px; border: none; }
#TitleBar { background: @primary; border-bottom: 1px solid #1E88E5; }
#TitleBar QLabel#TitleText { color: white; font-size: 15pt; font-weight: 600; }
#TitleBar QToolButton { color: white; border: 2px solid transparent; border-radius: 18px; padding: 4px;
  background: transparent; }
#TitleBar QToolButton:hover { background: rgba(255,255,255,0.18); }
#TitleBar QToolButton:pressed { background: rgba(255,255,255,0.30); }
#TitleBar QToolButton:focus { border: 2px solid white; background: rgba(255,255,255,0.22); }
#TitleBar QToolButton:disabled { color: rgba(255,255,255,0.45); }
#SnackBar { background: #323232; border-radius: 6px; }
#SnackBar QLabel { color: white; font-size: 10.5pt; }
QPushButton, QToolButton { outline: none; }
/* Focus: a ring of @focus at least 2 px wide. Filled buttons keep a clear
   border at rest and draw their fill inside it, so the ring lies on the
   surface around them, where it stands out, and nothing moves. */
QPushButton { border: 1px solid #C9D3DF; border-radius: 6px; padding: 6px 14px; background: white; margin: 1px; }
QPushButton:hover { background: #EEF5FD; }
QPushButton:pressed { background: #DCEBFA; }
QPushButton:focus { border: 2px solid @focus; margin: 0; }
QPushButton:disabled { color: #A0A7B0; background: #F2F4F7; }
QPushButton[primary="true"] { background: @primary; color: white; border: 2px solid transparent;
  background-clip: padding; margin: 0; }
QPushButton[primary="true"]:hover { background: #1E88E5; }
QPushButton[primary="true"]:pressed { background: @primaryDark; }
QPushButton[primary="true"]:focus { border: 2px solid @focus; }
QPushButton[primary="true"]:disabled { background: #9FCBF0; }
QPushButton#BigNavButton { background: @primary; color: white; border: 3px solid transparent; background-clip: padding;
  border-radius: 10px; font-weight: 600; margin: 0; }
QPushButton#BigNavButton:hover { background: #1E88E5; }
QPushButton#BigNavButton:pressed { background: #1565C0; }
QPushButton#BigNavButton:focus { border: 3px solid @focus; background: #1565C0; }
QToolButton { border: 2px solid transparent; border-radius: 8px; background: transparent; }
QToolButton:hover { background: #EEF5FD; }
QToolButton:pressed { background: #DCEBFA; }
QToolButton:focus { border: 2px solid @focus; }
QLineEdit, QComboBox, QSpinBox, QTimeEdit, QDateEdit, QPlainTextEdit, QTextEdit {
  border: 1px solid #C9D3DF; border-radius: 6px; padding: 5px 8px; background: white; }
QLineEdit:focus, QComboBox:focus, QSpinBox:focus, QTimeEdit:focus, QDateEdit:focus, QPlainTextEdit:focus {
  border: 2px solid @focus; }
QLineEdit#TimeField[invalid="true"] { border: 2px solid @danger; background: #FFF5F5; }
QComboBox QAbstractItemView { background: white; color: @onSurface; outline: none;
  selection-background-color: @primary; selection-color: white; }
QComboBox::item { color: @onSurface; background: white; }
QComboBox::item:selected { background: @primary; color: white; }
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
QMessageBox QLabel#qt_msgbox_label { font-size: 12pt; font-weight: 600; color: @onSurface; }
QMessageBox QLabel#qt_msgbox_informativelabel { color: #4A5563; }
QDialogButtonBox QPushButton { min-width: 88px; }
#Card { background: white; border: 1px solid #E3E8EF; border-radius: 14px; }
#Card QLabel { background: transparent; }
#HomeHeading { color: @onSurface; }
#InfoHeading { color: @onSurface; font-size: 20pt; font-weight: 700; }
#InfoDescription { color: #4A5563; font-size: 12pt; }
#InfoVersion { color: @muted; font-size: 10.5pt; }
#InfoCredit { color: @muted; font-size: 10.5pt; font-style: italic; }
#DataCard { background: #F5F5F5; border: none; border-radius: 12px; }
#DataCard QLabel { background: transparent; color: #212121; font-size: 13pt; }
#DataCard QLabel#DataCardHeading { font-size: 18pt; font-weight: 700; }
QPushButton#WipeButton { background: @danger; color: white; border: 3px solid transparent; background-clip: padding;
  border-radius: 10px; font-weight: 700; margin: 0; }
QPushButton#WipeButton:hover { background: #C62828; }
QPushButton#WipeButton:pressed { background: #B71C1C; }
QPushButton#WipeButton:focus { border: 3px solid @focus; background: #B71C1C; }
#ActionDialog QLabel#DialogHeading { font-size: 14pt; font-weight: 600; color: @onSurface; }
#ActionDialog QLabel#DialogMessage { color: #3A4350; font-size: 11pt; }
#ActionDialog QPushButton { min-width: 72px; min-height: 20px; }
#ActionDialog QPushButton#TextButton { border: 2px solid transparent; background: transparent; color: @primaryDark;
  font-weight: 600; margin: 0; }
#ActionDialog QPushButton#TextButton:hover { background: #EEF5FD; }
#ActionDialog QPushButton#TextButton:focus { border: 2px solid @focus; }
#ActionDialog QPushButton#DangerButton { border: 2px solid transparent; background-clip: padding; background: @danger;
  color: white; font-weight: 600; margin: 0; }
#ActionDialog QPushButton#DangerButton:hover { background: #C62828; }
#ActionDialog QPushButton#DangerButton:focus { border: 2px solid @focus; }
#ActionDialog QPushButton[primary="true"] { font-weight: 600; }
QPushButton#Chip { border: 1px solid #C9D3DF; border-radius: 16px; padding: 5px 14px; background: white;
  color: @onSurface; }
QPushButton#Chip:hover { background: #EEF5FD; }
QPushButton#Chip:focus { border: 2px solid @focus; margin: 0; }
QPushButton#Chip:checked { background: @primaryLight; border: 1px solid @primary; color: #0D47A1; font-weight: 600; }
QPushButton#Chip:checked:focus { border: 2px solid @focus; margin: 0; }
QPushButton#Chip[action="true"] { color: @primaryDark; border-style: dashed; }
QPushButton#FloatingActionButton { color: white; border: 3px solid transparent; background-clip: padding;
  border-radius: 28px; padding: 0 24px 0 18px; font-size: 12pt; font-weight: 600; background: @primary; margin: 0; }
QPushButton#FloatingActionButton:hover { background: #1E88E5; }
QPushButton#FloatingActionButton:focus { border: 3px solid @focus; }
QPushButton#FloatingActionButton[tone="start"] { background: #4CAF50; }
QPushButton#FloatingActionButton[tone="start"]:hover { background: #459F49; }
QPushButton#FloatingActionButton[tone="start"]:focus { border: 3px solid @focus; }
QPushButton#FloatingActionButton[tone="stop"] { background: #F44336; }
QPushButton#FloatingActionButton[tone="stop"]:hover { background: #DE3D31; }
QPushButton#FloatingActionButton[tone="stop"]:focus { border: 3px solid @focus; }
#DayHeaderRow QLabel#DayHeaderDate { color: @onSurface; font-weight: 600; }
#DayHeaderRow QLabel#DayHeaderToday { color: @primaryDark; }
#DayHeaderRow QToolButton { border: 2px solid transparent; border-radius: 20px; padding: 2px; }
#DayHeaderRow QToolButton:hover { background: #EEF5FD; }
#DayHeaderRow QToolButton:focus { border: 2px solid @focus; background: #DCEBFA; }
QPushButton#WebsiteButton { font-size: 12pt; font-weight: 600; padding: 10px 18px; border-radius: 8px; }
/* Task settings */
#TaskSettingsBody { background: @background; }
#TaskSettingsPage #TaskCard { background: white; border: 1px solid #E1E7EF; border-radius: 10px; }
#TaskSettingsPage #CardHeader { border-radius: 10px; background: transparent; }
#TaskSettingsPage #CardHeader:hover { background: #F4F7FB; }
#TaskSettingsPage #CardHeader { border: 2px solid transparent; }
#TaskSettingsPage #CardHeader:focus { background: #E8F2FD; border: 2px solid @focus; }
#TaskSettingsPage #CardHeader[expanded="true"] { border-bottom-left-radius: 0; border-bottom-right-radius: 0; }
#TaskSettingsPage QLabel#TaskName { font-size: 12pt; font-weight: 600; color: @onSurface; }
#TaskSettingsPage QLabel#SectionTitle { font-size: 9.5pt; font-weight: 700; color: @muted; letter-spacing: 0.5px; }
#TaskSettingsPage QLabel#RowSubtitle { color: #6B7685; font-size: 9pt; }
#TaskSettingsPage QLabel#EmptyText { color: #8A94A3; font-style: italic; }
#TaskSettingsPage #ItemRow { border-radius: 6px; background: transparent; }
#TaskSettingsPage #ItemRow:hover { background: #F4F7FB; }
#TaskSettingsPage #Divider { background: #E6EBF1; }
#TaskSettingsPage QToolButton#Chevron { border: none; background: transparent; padding: 0; }
#TaskSettingsPage QToolButton#RowButton { border: 2px solid transparent; border-radius: 16px; padding: 3px;
  background: transparent; }
#TaskSettingsPage QToolButton#RowButton:hover { background: #E9EEF5; }
#TaskSettingsPage QToolButton#RowButton:focus { border: 2px solid @focus; background: #DCEBFA; }
#TaskSettingsPage QPushButton#TextButton { border: 2px solid transparent; background: transparent; color: @primaryDark;
  font-weight: 600; padding: 4px 10px; margin: 0; }
#TaskSettingsPage QPushButton#TextButton:hover { background: #EEF5FD; }
#TaskSettingsPage QPushButton#TextButton:focus { border: 2px solid @focus; }
#TaskSettingsPage QPushButton#DangerTextButton { border: 2px solid transparent; background: transparent; color: @danger;
  font-weight: 600; padding: 4px 10px; margin: 0; }
#TaskSettingsPage QPushButton#DangerTextButton:hover { background: #FDECEC; }
#TaskSettingsPage QPushButton#DangerTextButton:focus { border: 2px solid @focus; }
#TaskSettingsPage QPushButton#AddTaskRow { text-align: left; padding: 14px 18px; border: 1px dashed #B8C4D3;
  border-radius: 10px; background: white; color: @primaryDark; font-weight: 600; font-size: 11pt; }
#TaskSettingsPage QPushButton#AddTaskRow:hover { background: #EEF5FD; }
#TaskSettingsPage QPushButton#AddTaskRow:focus { border: 2px solid @focus; }
#TaskSettingsPage QLabel#FailedText { color: #B3261E; font-size: 11pt; }
/* The reorder screens */
#ReorderBody { background: @background; }
#ReorderPage #ReorderCard { background: white; border: 1px solid #E1E7EF; border-radius: 10px; }
#ReorderPage #ReorderCard QListWidget { border: none; background: transparent; outline: none; }
#ReorderPage QLabel#ReorderHint { color: @muted; }
#ReorderPage QLabel#EmptyText { color: #8A94A3; font-style: italic; padding: 18px 20px; }
#ReorderPage QLabel#LockedTitle { font-size: 11pt; color: @onSurface; }
#ReorderPage QLabel#LockedSubtitle { color: #6B7685; font-size: 9pt; }
#ReorderPage #Divider { background: #E1E7EF; }
#TitleBar QToolButton#SaveText { font-weight: 700; padding: 6px 14px; border-radius: 6px; }
/* The colour picker */
#ColorPickerDialog QLabel#DialogHeading { font-size: 14pt; font-weight: 600; }
#ColorPickerDialog QLabel#ReadoutName { color: @muted; font-weight: 600; }
/* The day calendar and its dialogs */
#RecordingBanner QLabel#RecordingLabel { font-weight: 600; font-size: 11pt; }
#RecordingBanner QLabel#RecordingElapsed { font-weight: 700; font-size: 11pt; border-radius: 10px; padding: 3px 10px; }
#TaskEntryDialog QLabel#DialogTitle { font-size: 15pt; font-weight: 600; }
#TaskEntryDialog QLabel#ActivityHeading { font-weight: 600; margin-top: 4px; }
#TaskEntryDialog QPushButton#DeleteEntryButton { color: @danger; border-color: #E8A6A6; }
#TaskEntryDialog QPushButton#DeleteEntryButton:focus { border: 2px solid @focus; margin: 0; }
QLabel#TimeNote { color: #7A4100; }
QLabel#TimeHint { color: @muted; }
QLabel#TimeHint[problem="true"] { color: @danger; font-weight: 600; }
#ActivityChooser QLabel#DialogTitle { font-size: 13pt; font-weight: 600; }
#TimePickerDialog QLabel#DialogTitle { font-size: 12pt; font-weight: 600; }
#TimePickerDialog QLineEdit#TimeField { font-size: 16pt; }
#KeyboardSheet QLabel#DialogHeading { font-size: 14pt; font-weight: 600; color: @onSurface; }
#KeyboardSheet QLabel#KeySection { font-weight: 700; color: @muted; padding-top: 6px; }
#KeyboardSheet QLabel#KeyCaps { border: 1px solid #C9D3DF; border-radius: 4px; padding: 1px 6px; background: #F2F4F7;
  color: @onSurface; font-weight: 600; }
#TimeRangeDialog QLabel#DialogTitle { font-size: 15pt; font-weight: 600; }
QMessageBox#RecordingQuestion QLabel { min-width: 300px; }
QMessageBox#KeepInTrayQuestion QLabel { min-width: 300px; }
QMessageBox#ComingBackQuestion QLabel { min-width: 360px; }
/* Visualisations */
QComboBox#DayWindowBox { border: none; border-bottom: 2px solid #C9D3DF; padding: 2px 24px 2px 4px;
  background: transparent; }
QComboBox#DayWindowBox:focus { border: none; border-bottom: 2px solid @focus; background: #EEF5FD; }
#SpanPresets QPushButton#TextButton { border: 2px solid transparent; color: @primaryDark; font-weight: 600; margin: 0; }
#SpanPresets QPushButton#TextButton:hover { background: #EEF5FD; }
#SpanPresets QPushButton#TextButton:focus { border: 2px solid @focus; }
QFrame#TotalsDivider { color: #DDE3EA; }
/* The to-do list */
#ToDoListBody, #TodoListArea { background: white; }
#ToDoListPage #TodoRow { background: white; border: 2px solid transparent; border-left: 4px solid transparent; }
#ToDoListPage #TodoRow:hover { background: #F4F7FB; }
#ToDoListPage #TodoRow[completed="true"] { background: #C8E6C9; }
#ToDoListPage #TodoRow[completed="true"]:hover { background: #BCDDBD; }
#ToDoListPage #TodoRow:focus { border: 2px solid @focus; border-left: 4px solid @focus; background: #EEF5FD; }
#ToDoListPage #TodoRow[completed="true"]:focus { background: #BCDDBD; }
#ToDoListPage QToolButton#TodoRowButton { border: 2px solid transparent; border-radius: 16px; padding: 3px;
  background: transparent; }
#ToDoListPage QToolButton#TodoRowButton:hover { background: rgba(0, 0, 0, 0.07); }
#ToDoListPage QToolButton#TodoRowButton:focus { border: 2px solid @focus; background: #DCEBFA; }
#ToDoListPage #Divider { background: #E6EBF1; }
#ToDoListPage QLabel#AllDoneBadge { background: #43A047; color: white; font-weight: bold; border-radius: 11px;
  padding: 2px 12px; }
#ToDoListPage QLabel#ErrorText { color: @danger; }
#ToDoListPage QLabel#EmptyText { color: @muted; }
#ToDoListPage QLabel#CompletedText { color: #2E7D32; font-weight: bold; }
#ToDoListPage QLabel#PriorityBadge { border-width: 1px; border-style: solid; border-radius: 10px; padding: 1px 10px; }
/* Meetings */
#MeetingsPage #TitleBar QToolButton#SegmentButton { border: 1px solid rgba(255,255,255,0.7); border-radius: 0;
  padding: 4px 10px; }
#MeetingsPage #TitleBar QToolButton#SegmentButton:checked { background: rgba(255,255,255,0.32); }
#MeetingsPage #TitleBar QToolButton#SegmentFirst { border: 1px solid rgba(255,255,255,0.7);
  border-top-left-radius: 16px; border-bottom-left-radius: 16px; border-top-right-radius: 0;
  border-bottom-right-radius: 0; padding: 4px 10px; }
#MeetingsPage #TitleBar QToolButton#SegmentFirst:checked { background: rgba(255,255,255,0.32); }
#MeetingsPage #TitleBar QToolButton#SegmentLast { border: 1px solid rgba(255,255,255,0.7); border-left: none;
  border-top-right-radius: 16px; border-bottom-right-radius: 16px; border-top-left-radius: 0;
  border-bottom-left-radius: 0; padding: 4px 10px; }
#MeetingsPage #TitleBar QToolButton#SegmentLast:checked { background: rgba(255,255,255,0.32); }
#MeetingsPage #TitleBar QToolButton#SegmentFirst:focus, #MeetingsPage #TitleBar QToolButton#SegmentLast:focus {
  border: 2px solid white; padding: 3px 9px; }
#MeetingsPage #FallbackNotice { color: @muted; background: #EEF2F6; padding: 6px 16px; }
#MeetingsPage #MeetingsError { color: @danger; }
#MeetingsPage #MeetingsEmpty { color: @muted; }
#MeetingsPage #MeetingTile { background: white; }
#MeetingsPage #MeetingTile[past="true"] { background: #F5F5F5; }
#MeetingsPage #MeetingNotes { color: #4A5563; }
#MeetingsPage #ReminderBadge { border-radius: 8px; padding: 2px 8px; color: #424242; background: #EEEEEE; }
#MeetingsPage #ReminderBadge[on="true"] { color: #3F51B5; background: #E8EAF6; }
#MeetingsPage #PastLabel { color: #757575; }
#MeetingsPage #Divider { background: #E3E8EF; border: none; }
)"));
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
