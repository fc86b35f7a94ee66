/*
 * Builds the information page once, in its constructor: a scrollable, centred card with a heading,
 * description, website button, optional login switch, version and credit. Afterwards only two
 * signals do any work. A click on the button goes through launchAppInfoPage to the URL opener, and
 * a change of the switch goes to the autostart entry, with the switch set back to the real state
 * if that fails. The opener and the autostart entry are borrowed, so both must outlive the page.
 */
#include "appinformationpage.h"

#include "autostartentry.h"

#include "platform/urlopener.h"
#include "store/apperror.h"
#include "ui/icons.h"
#include "ui/toggleswitch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

const QString AppInformationPage::Description = QStringLiteral(
    "Designed to help you track how you spend your time, visualise patterns across tasks and projects, and gain a "
    "clearer picture of where your hours go. Useful for productivity, planning, and reflective practice.");
const QString AppInformationPage::Credit = QStringLiteral("Made with care by Plum Wick Software");

// The two strings are moved into members, so the body must read m_versionText and m_webAddress;
// the parameters no longer hold the text.
AppInformationPage::AppInformationPage(UrlOpener& urlOpener, QString versionText, QString webAddress,
                                       AutostartEntry* autostart, QWidget* parent)
    : Page(QStringLiteral("App Information"), parent),
      m_urlOpener(urlOpener),
      m_versionText(std::move(versionText)),
      m_webAddress(std::move(webAddress)) {
    auto* scroll = new QScrollArea(content());
    // Lets the canvas follow the width of the viewport, which the word wrap and the centring below
    // depend on.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    contentLayout()->addWidget(scroll);

    auto* canvas = new QWidget;
    auto* outer = new QVBoxLayout(canvas);
    outer->setContentsMargins(24, 40, 24, 40);
    auto* row = new QHBoxLayout;
    auto* card = new QFrame(canvas);
    card->setObjectName(QStringLiteral("Card"));
    card->setMaximumWidth(600);
    // The stretches take what the card cannot, so it stays centred.
    row->addStretch(1);
    // The large factor gives the card nearly all the width until it reaches its maximum. In a row
    // 1000 wide it stops at 600, and the stretches share the other 400, about 200 on each side.
    row->addWidget(card, 100);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);
    // The canvas was made without a parent; the scroll area takes ownership of it here.
    scroll->setWidget(canvas);

    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(40, 36, 40, 32);
    layout->setSpacing(16);

    auto* heading = new QLabel(QStringLiteral("Plum Wicks Time Management App"), card);
    heading->setObjectName(QStringLiteral("InfoHeading"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    layout->addWidget(heading);

    auto* description = new QLabel(Description, card);
    description->setObjectName(QStringLiteral("InfoDescription"));
    description->setAlignment(Qt::AlignCenter);
    description->setWordWrap(true);
    layout->addWidget(description);
    layout->addSpacing(8);

    m_websiteButton = new QPushButton(icons::openInNew(Qt::white), QStringLiteral("Visit the App Website"), card);
    m_websiteButton->setProperty("primary", true);
    m_websiteButton->setObjectName(QStringLiteral("WebsiteButton"));
    m_websiteButton->setIconSize(QSize(20, 20));
    m_websiteButton->setCursor(Qt::PointingHandCursor);
    m_websiteButton->setToolTip(m_webAddress);
    m_websiteButton->setMinimumHeight(48);
    // The error has to be caught inside the handler, because Qt does not support exceptions that
    // leave a slot.
    connect(m_websiteButton, &QPushButton::clicked, this, [this] {
        // A browser that cannot be reached is not the user's problem to read
        // about here: the screen simply stays as it is.
        try {
            launchAppInfoPage();
        } catch (const AppError&) {}
    });
    layout->addWidget(m_websiteButton);
    layout->addSpacing(8);

    // Without an autostart entry the row is not built and m_openAtLogin stays null.
    if (autostart) {
        auto* loginRow = new QHBoxLayout;
        auto* loginLabel = new QLabel(QStringLiteral("Open at login"), card);
        loginLabel->setObjectName(QStringLiteral("InfoDescription"));
        m_openAtLogin = new ToggleSwitch(card);
        m_openAtLogin->setObjectName(QStringLiteral("OpenAtLogin"));
        // The visible text is in a separate label, so the switch needs the name itself for screen
        // readers.
        m_openAtLogin->setAccessibleName(loginLabel->text());
        m_openAtLogin->setToolTip(QStringLiteral("Start the app when you log in to the desktop"));
        // Set before the signal is connected, so showing the current state does not write the
        // entry again.
        m_openAtLogin->setChecked(autostart->isEnabled());
        loginLabel->setBuddy(m_openAtLogin);
        loginRow->addStretch(1);
        loginRow->addWidget(loginLabel);
        loginRow->addSpacing(12);
        loginRow->addWidget(m_openAtLogin);
        loginRow->addStretch(1);
        layout->addLayout(loginRow);
        connect(m_openAtLogin, &ToggleSwitch::toggled, this, [this, autostart](bool on) {
            if (runShowingError([&] { autostart->setEnabled(on); })) return;
            // The file is the setting: the switch shows what is there.
            const QSignalBlocker block(m_openAtLogin);
            // Read back instead of simply inverted. If turning it on fails and the entry is still
            // absent, the switch returns to off; the blocker keeps that change from calling
            // setEnabled a second time.
            m_openAtLogin->setChecked(autostart->isEnabled());
        });
        layout->addSpacing(8);
    }

    auto* version = new QLabel(m_versionText, card);
    version->setObjectName(QStringLiteral("InfoVersion"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);

    auto* credit = new QLabel(Credit, card);
    credit->setObjectName(QStringLiteral("InfoCredit"));
    credit->setAlignment(Qt::AlignCenter);
    // Starts from a copy of the label's own font, so only the slant changes.
    QFont italic = credit->font();
    italic.setItalic(true);
    credit->setFont(italic);
    layout->addWidget(credit);
}

// Turns the opener's false result into an exception naming the address. The button's handler drops
// it, but a direct caller sees the failure.
void AppInformationPage::launchAppInfoPage() {
    if (!m_urlOpener.open(QUrl(m_webAddress))) throw AppError(QStringLiteral("Could not launch ") + m_webAddress);
}

#include "moc_appinformationpage.cpp"
