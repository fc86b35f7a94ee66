/*
 * Shows the activity passed as notClassified in a fixed row above the list and keeps the others in
 * m_items. The base page reads its rows from m_items and sends moves back through moveItem();
 * saving hands m_items, without the locked activity, to the stored callback.
 */
#include "reorderactivitiespage.h"

#include "reordermove.h"
#include "ui/icons.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ReorderActivitiesPage::ReorderActivitiesPage(const QString& taskName, const ActivityTag& notClassified,
                                             QList<ActivityTag> others, SaveAction saveAction, QWidget* parent)
    : ReorderPage(tr("Reorder Activities: ") + taskName, parent),
      m_items(std::move(others)),
      m_save(std::move(saveAction)) {
    auto* locked = new QWidget;
    locked->setObjectName(QStringLiteral("LockedRow"));
    locked->setToolTip(tr("The default activity always comes first"));
    auto* row = new QHBoxLayout(locked);
    row->setContentsMargins(20, 8, 20, 10);
    row->setSpacing(16);
    auto* lock = new QLabel;
    lock->setPixmap(icons::lock(theme::emptyText).pixmap(QSize(20, 20)));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* title = new QLabel(notClassified.label);
    title->setObjectName(QStringLiteral("LockedTitle"));
    title->setTextFormat(Qt::PlainText);
    auto* subtitle = new QLabel(tr("Locked (always first)"));
    subtitle->setObjectName(QStringLiteral("LockedSubtitle"));
    texts->addWidget(title);
    texts->addWidget(subtitle);
    row->addWidget(lock);
    row->addLayout(texts, 1);
    auto* divider = new QFrame;
    divider->setObjectName(QStringLiteral("Divider"));
    divider->setFixedHeight(1);
    // The locked row goes into the header layout, outside the list widget, so it can be neither
    // dragged nor passed by another row.
    headerLayout()->addWidget(locked);
    headerLayout()->addWidget(divider);
    // Comes after the header widgets because rebuild() adds the header's size hint to the card's
    // maximum height.
    rebuild();
}

void ReorderActivitiesPage::moveItem(int oldIndex, int newIndex) { reorder::moveItem(m_items, oldIndex, newIndex); }

#include "moc_reorderactivitiespage.cpp"
