/*
 * Builds a whole row in the constructor: a column of texts that takes the spare width, then the
 * edit and delete buttons. The tile keeps its own copy of the meeting, and a click on either
 * button sends that copy out through the matching signal, so carrying out the request is left to
 * the receiver. The widgets are filled once and not refreshed here, so a changed meeting needs a
 * new tile. Object names and the "past" and "on" properties give a style sheet something to select
 * on.
 */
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
// Lets a line break inside words too long for the row (a title without
// spaces), so they wrap instead of widening the row past its buttons.
QString breakable(const QString& text) {
    constexpr int LongWord = 16;
    QString out;
    // At most one break is added per character, so twice the length is enough without growing
    // again.
    out.reserve(text.size() * 2);
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        // The run counts UTF-16 units since the last white space. A word of 18 letters gets a
        // break before its 17th and 18th letter; one of 16 stays untouched. No break goes before a
        // low surrogate or a combining mark, which would tear a character apart.
        if (run > LongWord && !c.isLowSurrogate() && !c.isMark()) out += QChar(0x200B);  // zero-width space
        out += c;
    }
    return out;
}

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(breakable(text), parent);
    // QLabel otherwise guesses the format, and user text that looks like markup would be rendered
    // as such.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The name takes the text as given, without the zero-width spaces.
    l->setAccessibleName(text);
    // The row decides the width; the text wraps within it.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The Ignored policy leaves the layout no minimum of its own, so this keeps the label from
    // shrinking to nothing.
    l->setMinimumWidth(60);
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
        // Only the start counts: a meeting that runs past midnight shows the day it begins.
        QLabel* date = plainLabel(prettyDate(LocalTime::system().dateOf(meeting.startMs)), this);
        QFont bold = date->font();
        bold.setBold(true);
        date->setFont(bold);
        texts->addWidget(date);
    }
    if (!meeting.location.isEmpty()) {
        // The pin from the icon set: an emoji would be an empty box where
        // the desktop has no emoji font.
        auto* where = new QHBoxLayout;
        where->setSpacing(6);
        auto* pin = new QLabel(this);
        pin->setObjectName(QStringLiteral("LocationIcon"));
        // The size is in logical pixels; at a device pixel ratio of 2 this asks for 36 by 36 real
        // ones.
        pin->setPixmap(icons::place(theme::muted).pixmap(QSize(18, 18), devicePixelRatioF()));
        pin->setAccessibleName(tr("Location"));
        where->addWidget(pin, 0, Qt::AlignTop);
        QLabel* location = plainLabel(meeting.location, this);
        location->setObjectName(QStringLiteral("MeetingLocation"));
        where->addWidget(location, 1);
        texts->addLayout(where);
    }
    if (!meeting.notes.isEmpty()) {
        QLabel* notes = plainLabel(meeting.notes, this);
        notes->setObjectName(QStringLiteral("MeetingNotes"));
        texts->addWidget(notes);
    }
    auto* badges = new QHBoxLayout;
    badges->setSpacing(10);
    m_badge = new QLabel(MeetingDiary::badgeText(meeting), this);
    m_badge->setObjectName(QStringLiteral("ReminderBadge"));
    // The badge is made whether reminders are on or off; this property lets the style tell the two
    // apart.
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
    // A screen reader names the meeting with the icon: "Edit Budget review".
    m_edit->setAccessibleName(tr("Edit %1").arg(meeting.title.value_or(QString())).trimmed());
    // Without a title the placeholder becomes empty, and trimming the space left behind gives just
    // "Delete".
    m_delete->setAccessibleName(tr("Delete %1").arg(meeting.title.value_or(QString())).trimmed());
    // The signal carries a reference to the tile's member, so a receiver that needs the meeting
    // after the tile is gone must copy it.
    connect(m_edit, &QToolButton::clicked, this, [this] { emit editRequested(m_meeting); });
    connect(m_delete, &QToolButton::clicked, this, [this] { emit deleteRequested(m_meeting); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 8, 10);
    row->addLayout(texts, 1);
    row->addWidget(m_edit, 0, Qt::AlignVCenter);
    row->addWidget(m_delete, 0, Qt::AlignVCenter);
}

#include "moc_meetingtile.cpp"
