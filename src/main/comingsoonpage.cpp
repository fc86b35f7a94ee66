/*
 * Builds a centred placeholder from an icon, a heading, a note naming the screen and a button that
 * asks the page's owner to go back. Everything is set up in the constructor and nothing changes
 * afterwards.
 */
#include "comingsoonpage.h"

#include "ui/icons.h"
#include "ui/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ComingSoonPage::ComingSoonPage(const QString& title, QWidget* parent) : Page(title, parent) {
    setObjectName(QStringLiteral("ComingSoonPage"));
    auto* layout = contentLayout();
    layout->setContentsMargins(32, 32, 32, 32);
    // The stretch here and the one at the end share the spare height one to two, which puts the
    // block a little above the middle.
    layout->addStretch(1);

    auto* icon = new QLabel(content());
    icon->setAlignment(Qt::AlignCenter);
    // Rendered for the screen's pixel ratio, so that the icon stays sharp on high-density
    // displays.
    icon->setPixmap(icons::construction(theme::primary).pixmap(QSize(56, 56), devicePixelRatioF()));
    layout->addWidget(icon);
    layout->addSpacing(12);

    auto* heading = new QLabel(QStringLiteral("Coming soon"), content());
    heading->setObjectName(QStringLiteral("ComingSoonHeading"));
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    layout->addSpacing(6);

    auto* note = new QLabel(QStringLiteral("The %1 screen is not part of this build yet.").arg(title), content());
    note->setObjectName(QStringLiteral("ComingSoonNote"));
    note->setAlignment(Qt::AlignCenter);
    // A long title wraps instead of forcing the page wider.
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addSpacing(20);

    auto* back = new QPushButton(QStringLiteral("Back to Home"), content());
    back->setCursor(Qt::PointingHandCursor);
    back->setMinimumSize(180, 40);
    connect(back, &QPushButton::clicked, this, [this] { requestBack(); });
    layout->addWidget(back, 0, Qt::AlignHCenter);
    layout->addStretch(2);
}

#include "moc_comingsoonpage.cpp"
