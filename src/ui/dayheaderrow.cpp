/*
 * Lays out two paging buttons around a date label and a "Today" label, and passes button clicks on
 * as the row's own signals. A click changes nothing here: the labels change when showDay() is
 * given a pager, which it reads and does not keep. Before the first such call the date is empty.
 */
#include "dayheaderrow.h"

#include "icons.h"
#include "model/datetext.h"
#include "model/daypager.h"
#include "theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The button shows only an icon, so the tip also serves as its accessible name for screen readers.
QToolButton* pagingButton(const QIcon& icon, const QString& tip, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("DayPagingButton"));
    b->setIcon(icon);
    b->setIconSize(QSize(28, 28));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}
}  // namespace

// The buttons and labels take this row as parent while the members are initialised, which works
// because the QWidget base is built first.
DayHeaderRow::DayHeaderRow(QWidget* parent)
    : QWidget(parent),
      m_previous(pagingButton(icons::chevronLeft(theme::onSurface), tr("Previous day"), this)),
      m_date(new QLabel(this)),
      m_today(new QLabel(this)),
      m_next(pagingButton(icons::chevronRight(theme::onSurface), tr("Next day"), this)) {
    setObjectName(QStringLiteral("DayHeaderRow"));
    m_date->setObjectName(QStringLiteral("DayHeaderDate"));
    m_today->setObjectName(QStringLiteral("DayHeaderToday"));
    for (QLabel* label : {m_date, m_today}) {
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
    }
    // A blank line keeps the row's height when the day is not today.
    m_today->setText(QStringLiteral(" "));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(m_date);
    texts->addWidget(m_today);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->addWidget(m_previous);
    // The texts get all the spare width, which keeps the buttons at the row's two ends however
    // long the date is.
    row->addLayout(texts, 1);
    row->addWidget(m_next);

    connect(m_previous, &QToolButton::clicked, this, &DayHeaderRow::previousDayRequested);
    connect(m_next, &QToolButton::clicked, this, &DayHeaderRow::nextDayRequested);
}

void DayHeaderRow::showDay(const DayPager& pager) {
    m_date->setText(prettyDate(pager.date()));
    // The space has to be written back on other days, or "Today" would stay after paging away from
    // it.
    m_today->setText(pager.isToday() ? tr("Today") : QStringLiteral(" "));
}

QString DayHeaderRow::dateText() const { return m_date->text(); }

// Trimming turns the height-keeping space into an empty string, so callers can test for emptiness.
QString DayHeaderRow::todayText() const { return m_today->text().trimmed(); }

#include "moc_dayheaderrow.cpp"
