#include "meetingtile.h"

#include "meetingdiary.h"
#include "model/datetext.h"
#include "platform/localtime.h"
#include "ui/icons.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QToolButton* rowButton(const QIcon& icon, const QString& tip, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setIcon(icon);
    b->setIconSize(QSize(24, 24));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}
}  // namespace

MeetingTile::MeetingTile(const MeetingRecord& meeting, bool showDate, bool pastStyling, QWidget* parent)
    : QFrame(parent), m_meeting(meeting), m_past(pastStyling) {
    setObjectName(QStringLiteral("MeetingTile"));
    setAttribute(Qt::WA_StyledBackground, true);
    setProperty("past", pastStyling);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = plainLabel(MeetingDiary::titleLine(meeting), this);
    m_title->setObjectName(QStringLiteral("MeetingTitle"));
    QFont f = m_title->font();
    f.setBold(true);
    f.setStrikeOut(pastStyling);
    m_title->setFont(f);
    texts->addWidget(m_title);
    if (showDate) {
        QLabel* date = plainLabel(prettyDate(LocalTime::system().dateOf(meeting.startMs)), this);
        QFont bold = date->font();
        bold.setBold(true);
        date->setFont(bold);
        texts->addWidget(date);
    }
    if (!meeting.location.isEmpty()) texts->addWidget(plainLabel(QStringLiteral("📍 ") + meeting.location, this));
    if (!meeting.notes.isEmpty()) {
        QLabel* notes = plainLabel(meeting.notes, this);
        notes->setObjectName(QStringLiteral("MeetingNotes"));
        texts->addWidget(notes);
    }
    auto* badges = new QHBoxLayout;
    badges->setSpacing(10);
    m_badge = new QLabel(MeetingDiary::badgeText(meeting), this);
    m_badge->setObjectName(QStringLiteral("ReminderBadge"));
    m_badge->setProperty("on", meeting.remindersEnabled);
    badges->addWidget(m_badge);
    if (pastStyling) {
        auto* past = new QLabel(tr("Past"), this);
        past->setObjectName(QStringLiteral("PastLabel"));
        badges->addWidget(past);
    }
    badges->addStretch(1);
    texts->addLayout(badges);

    m_edit = rowButton(icons::edit(theme::onSurface), tr("Edit"), this);
    m_delete = rowButton(icons::bin(theme::onSurface), tr("Delete"), this);
    connect(m_edit, &QToolButton::clicked, this, [this] { emit editRequested(m_meeting); });
    connect(m_delete, &QToolButton::clicked, this, [this] { emit deleteRequested(m_meeting); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 8, 10);
    row->addLayout(texts, 1);
    row->addWidget(m_edit, 0, Qt::AlignVCenter);
    row->addWidget(m_delete, 0, Qt::AlignVCenter);
}

#include "moc_meetingtile.cpp"
