/*
 * Builds the home screen as a centred column of logo, heading and one button per destination, and
 * pushes a fresh page on the screen stack whenever open() is called. The list in destinations()
 * sets the order of the buttons and so their number keys. m_buttons finds the button of a
 * destination again, for focus and for resizing. Sizes follow the width of the whole window and
 * are applied on show and on every resize.
 */
#include "homepage.h"
#include "appidentity.h"

#include "ui/bignavbutton.h"
#include "ui/centredcolumn.h"
#include "ui/screenstack.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

const QString HomePage::WebsiteAddress = QString::fromLatin1(appidentity::Website);
const QString HomePage::VersionText = QStringLiteral("Version %1.").arg(QLatin1String(appidentity::Version));

namespace {
constexpr int MaxContentWidth = 720;
constexpr int LogoSize = 132;
}  // namespace

HomePage::HomePage(ScreenFactory factory, QWidget* parent) : Page(QString(), parent), m_factory(std::move(factory)) {
    setObjectName(QStringLiteral("HomePage"));

    QWidget* canvas = nullptr;
    QWidget* column = addCentredColumn(contentLayout(), MaxContentWidth, QMargins(24, 28, 24, 28), &canvas);
    canvas->setObjectName(QStringLiteral("HomeCanvas"));
    column->setObjectName(QStringLiteral("HomeColumn"));

    auto* layout = new QVBoxLayout(column);
    m_columnLayout = layout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    // Shares the spare height with the stretch at the end, which centres the content vertically.
    // setStatusWidget() counts on this being item 0.
    layout->addStretch(1);

    m_logo = new QLabel(column);
    m_logo->setObjectName(QStringLiteral("HomeLogo"));
    m_logo->setAlignment(Qt::AlignCenter);
    QPixmap logo(QStringLiteral(":/assets/plum_wick.png"));
    if (!logo.isNull()) {
        // Scaled in physical pixels, then marked with the ratio so it is still laid out at 132. A
        // ratio of 1.5 gives up to 198 pixels a side; a ratio of 1 is prepared at 2, so 264.
        const qreal ratio = devicePixelRatioF() > 1 ? devicePixelRatioF() : 2.0;
        logo = logo.scaled(QSize(LogoSize, LogoSize) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        logo.setDevicePixelRatio(ratio);
        m_logo->setPixmap(logo);
    }
    m_logo->setAccessibleName(tr("Plum Wick logo"));
    layout->addWidget(m_logo);

    m_heading = new QLabel(QString::fromLatin1(appidentity::Title), column);
    m_heading->setObjectName(QStringLiteral("HomeHeading"));
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setWordWrap(true);
    layout->addWidget(m_heading);
    layout->addSpacing(14);

    for (HomeDestination d : destinations()) {
        BigNavButton* b = bigNavButton(buttonText(d), [this, d] { open(d); });
        b->setParent(column);
        layout->addWidget(b);
        // Stored before the key is bound, because the key comes from the map's size: 1 after the
        // first insert gives Key_1, 7 after the last gives Key_7. A destination listed twice would
        // not grow the map and would repeat a key.
        m_buttons[d] = b;
        // 1 to 7 open the screens in the order of the buttons.
        bindButton(b, {QKeySequence(Qt::Key_1 + int(m_buttons.size()) - 1)}, buttonText(d));
    }
    layout->addStretch(1);
}

const QList<HomeDestination>& HomePage::destinations() {
    static const QList<HomeDestination> all = {
        HomeDestination::Calendar,       HomeDestination::TaskSettings,   HomeDestination::ToDoList,
        HomeDestination::Meetings,       HomeDestination::Visualisations, HomeDestination::ImportExport,
        HomeDestination::AppInformation,
    };
    return all;
}

QString HomePage::buttonText(HomeDestination destination) {
    switch (destination) {
    case HomeDestination::Calendar: return QStringLiteral("Time Management Calendar");
    case HomeDestination::TaskSettings: return QStringLiteral("Task Settings");
    case HomeDestination::ToDoList: return QStringLiteral("To-Do List");
    case HomeDestination::Meetings: return QStringLiteral("Meetings");
    case HomeDestination::Visualisations: return QStringLiteral("Visualisations");
    case HomeDestination::ImportExport: return QStringLiteral("Import/Export");
    case HomeDestination::AppInformation: return QStringLiteral("App Information");
    }
    return QString();
}

// at() throws std::out_of_range for a destination without a button, so whatever is passed to
// open() must be listed in destinations().
BigNavButton* HomePage::button(HomeDestination destination) const { return m_buttons.at(destination); }

BigNavButton* HomePage::bigNavButton(const QString& text, std::function<void()> action) {
    return new BigNavButton(text, std::move(action));
}

void HomePage::open(HomeDestination destination) {
    ScreenStack* stack = screenStack();
    // Checked before the factory runs, so no page is built that nothing would take over.
    if (!stack) return;
    // However the screen was asked for (its key, the tray), back from it the
    // focus is on its button.
    button(destination)->setFocus(Qt::OtherFocusReason);
    stack->push(m_factory(destination));
}

// The layout makes the widget a child of the column. A second call puts its widget above the
// earlier one, which stays.
void HomePage::setStatusWidget(QWidget* widget) {
    // Right after the leading stretch, so it sits just above the logo.
    m_columnLayout->insertWidget(1, widget, 0, Qt::AlignHCenter);
}

void HomePage::applyWindowWidth(int windowWidth) {
    for (auto& [d, b] : m_buttons) b->applyWindowWidth(windowWidth);
    QFont f = m_heading->font();
    // The step is at 900: a window 899 wide has a 21 point heading, one 900 wide has 26. The
    // family is kept, as f starts as a copy of the current font.
    f.setPointSize(windowWidth >= 900 ? 26 : 21);
    f.setWeight(QFont::Bold);
    m_heading->setFont(f);
}

void HomePage::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    applyWindowWidth(window()->width());
}

void HomePage::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    // Before the page is placed in a window, window() is the page itself, so a width applied
    // earlier may be the wrong one; it is taken again here.
    applyWindowWidth(window()->width());
}

#include "moc_homepage.cpp"
