/*
 * Stacks a heading, one label per line and a note in a styled frame, with the frame as parent of
 * the labels, so deleting the card deletes them too.
 */
#include "datacard.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QLabel* cardLabel(const QString& text, const char* objectName, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(objectName));
    l->setWordWrap(true);
    // Plain text shows characters such as < literally instead of reading them as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}
}  // namespace

QFrame* dataCard(const QString& heading, const QStringList& lines, const QString& note, QWidget* parent) {
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("DataCard"));
    card->setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(18, 16, 18, 16);
    layout->setSpacing(6);
    layout->addWidget(cardLabel(heading, "DataCardHeading", card));
    // This adds to the layout's spacing of 6, so the first line sits 8 px below the heading; the
    // note gets 12 px above it.
    layout->addSpacing(2);
    for (const QString& line : lines) layout->addWidget(cardLabel(line, "DataCardLine", card));
    layout->addSpacing(6);
    layout->addWidget(cardLabel(note, "DataCardNote", card));
    return card;
}
