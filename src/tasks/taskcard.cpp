/*
 * Builds a collapsible card from one task: a clickable header, then a body with sub-task rows,
 * activity rows and a footer. The task is read only during construction, so texts, counts and row
 * indexes show it as it was then. Buttons change no data; they emit request signals, with the
 * row's index where one row is meant, and leave the work to whoever is connected. The expanded
 * state is the one thing the card changes itself, through setExpanded().
 */
#include "taskcard.h"

#include "colorswatch.h"
#include "model/taskcategory.h"
#include "ui/icons.h"
#include "ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Forces full opacity whatever alpha is stored: 0x00336699 becomes 0xFF336699.
QColor opaqueColor(quint32 argb) { return QColor::fromRgb(argb | 0xFF000000u); }

// The button shows only an icon, so the tooltip text also serves as its accessible name.
QToolButton* rowButton(const QIcon& icon, const QString& tip, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("RowButton"));
    b->setIcon(icon);
    b->setIconSize(QSize(20, 20));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoRaise(true);
    return b;
}

QPushButton* textButton(const QString& text, const QString& objectName, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("Divider"));
    line->setFixedHeight(1);
    return line;
}

// Long names are cut with an ellipsis (full text in the tooltip) so a card
// never grows wider than the list.
void setElidedText(QLabel* label, const QString& text, int width) {
    // Measured in pixels with the label's current font, so a caller that changes the font must do
    // so first. The tooltip is set only when something was cut.
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, width);
    label->setText(shown);
    if (shown != text) label->setToolTip(text);
}

QLabel* emptyText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("EmptyText"));
    label->setContentsMargins(28, 6, 0, 6);
    return label;
}
}  // namespace

TaskCard::TaskCard(const TaskCategory& task, bool expanded, QWidget* parent)
    : QFrame(parent), m_header(new QWidget(this)), m_chevron(nullptr), m_body(nullptr), m_expanded(expanded) {
    setObjectName(QStringLiteral("TaskCard"));
    setAttribute(Qt::WA_StyledBackground, true);
    // Keeps the task's id on the widget, as the card holds no reference to the task itself.
    setProperty("taskId", task.id);
    const QColor color = opaqueColor(task.color);

    m_header->setObjectName(QStringLiteral("CardHeader"));
    m_header->setAttribute(Qt::WA_StyledBackground, true);
    // A plain widget takes no keyboard focus by default; without this the Enter and Space handling
    // in eventFilter() would not be reached.
    m_header->setFocusPolicy(Qt::StrongFocus);
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->setAccessibleName(task.name);
    m_header->setToolTip(tr("Show or hide the sub-tasks and activities (Enter)"));
    m_header->installEventFilter(this);
    auto* head = new QHBoxLayout(m_header);
    head->setContentsMargins(12, 10, 10, 10);
    head->setSpacing(12);

    m_chevron = new QToolButton(m_header);
    m_chevron->setObjectName(QStringLiteral("Chevron"));
    m_chevron->setFocusPolicy(Qt::NoFocus);
    m_chevron->setIconSize(QSize(22, 22));
    // Clicks on the chevron fall through to the header, where eventFilter() handles them. It takes
    // no focus either, so the header stays the single keyboard stop for expanding.
    m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* dot = new ColorSwatch(color, 22, 11, m_header);
    dot->setAttribute(Qt::WA_TransparentForMouseEvents);
    dot->setFocusPolicy(Qt::NoFocus);
    auto* name = new QLabel(m_header);
    name->setObjectName(QStringLiteral("TaskName"));
    name->setTextFormat(Qt::PlainText);
    QFont nameFont = name->font();
    nameFont.setPointSizeF(12);
    nameFont.setWeight(QFont::DemiBold);
    name->setFont(nameFont);
    // Comes after setFont(), because the cut is measured with the larger, bolder font.
    setElidedText(name, task.name, 380);
    const int subs = int(task.subTasks.size());
    const int acts = int(task.activities.size());
    // Singular and plural are separate strings, and zero takes the plural: one sub-task and no
    // activities read "1 sub-task" and "0 activities".
    auto* counts = new QLabel((subs == 1 ? tr("1 sub-task") : tr("%1 sub-tasks").arg(subs)) + QStringLiteral("  ·  ") +
                                  (acts == 1 ? tr("1 activity") : tr("%1 activities").arg(acts)),
                              m_header);
    counts->setObjectName(QStringLiteral("RowSubtitle"));

    const QColor iconColor = theme::muted;
    auto* reorderSub = rowButton(icons::swapVertical(iconColor), tr("Reorder subtasks"), m_header);
    auto* reorderAct = rowButton(icons::reorder(iconColor), tr("Reorder activities"), m_header);
    auto* editColor = rowButton(icons::palette(iconColor), tr("Edit colour"), m_header);
    // The header's buttons forward their clicks straight to the card's signals; no index is needed
    // since they concern the whole task.
    connect(reorderSub, &QToolButton::clicked, this, &TaskCard::reorderSubTasksRequested);
    connect(reorderAct, &QToolButton::clicked, this, &TaskCard::reorderActivitiesRequested);
    connect(editColor, &QToolButton::clicked, this, &TaskCard::editColorRequested);

    head->addWidget(m_chevron);
    head->addWidget(dot);
    head->addWidget(name);
    head->addSpacing(4);
    head->addWidget(counts);
    head->addStretch(1);
    head->addWidget(reorderSub);
    head->addWidget(reorderAct);
    head->addWidget(editColor);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    // Must exist before setExpanded() below, which uses m_body without a null check.
    m_body = buildBody(task);
    layout->addWidget(m_body);
    // m_expanded already holds this value from the initialiser list, so the call sets visibility
    // and icon without emitting expandedChanged().
    setExpanded(expanded);
}

// Brings the body, chevron and header property in line with the state on each call, but signals
// only a real change. The signal comes last, so listeners find the card already updated.
void TaskCard::setExpanded(bool expanded) {
    const bool changed = expanded != m_expanded;
    m_expanded = expanded;
    m_body->setVisible(expanded);
    m_chevron->setIcon(expanded ? icons::expandLess(theme::muted) : icons::expandMore(theme::muted));
    m_header->setProperty("expanded", expanded);
    if (changed) emit expandedChanged(expanded);
}

// Lets a plain widget act as a button: a mouse release or Return, keypad Enter or Space on the
// header flips the state and is consumed. Other events go on to the base class.
bool TaskCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_header) {
        if (event->type() == QEvent::MouseButtonRelease) {
            setExpanded(!m_expanded);
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                setExpanded(!m_expanded);
                return true;
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}

// Creates the whole body even for a collapsed card; setExpanded() only shows or hides it. The
// result is a child of the card, which therefore owns it.
QWidget* TaskCard::buildBody(const TaskCategory& task) {
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(20, 4, 16, 12);
    layout->setSpacing(2);
    const QColor color = opaqueColor(task.color);
    const QColor muted = theme::muted;

    // Adds a title row with an Add button to the body layout. The signal parameter is generic so
    // that each section can pass its own member signal; capturing by reference works because the
    // lambda is only called inside this function.
    auto sectionHeader = [&](const QString& title, auto signal) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 8, 0, 4);
        auto* label = new QLabel(title, body);
        label->setObjectName(QStringLiteral("SectionTitle"));
        auto* add = textButton(tr("Add"), QStringLiteral("TextButton"), body);
        add->setIcon(icons::add(theme::primaryDark));
        // The tooltip is chosen by comparing translated titles, so the sub-task section must pass
        // exactly the same string as here; any other title gets the activity text.
        add->setToolTip(title == tr("Sub-tasks") ? tr("Add a sub-task") : tr("Add an activity"));
        connect(add, &QPushButton::clicked, this, signal);
        row->addWidget(label);
        row->addStretch(1);
        row->addWidget(add);
        layout->addLayout(row);
    };

    sectionHeader(tr("Sub-tasks"), &TaskCard::addSubTaskRequested);
    if (task.subTasks.isEmpty()) layout->addWidget(emptyText(tr("No sub-tasks yet."), body));
    for (int i = 0; i < task.subTasks.size(); ++i) {
        auto* row = new QWidget(body);
        row->setObjectName(QStringLiteral("ItemRow"));
        row->setAttribute(Qt::WA_StyledBackground, true);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(8, 2, 0, 2);
        h->setSpacing(12);
        auto* dot = new ColorSwatch(color, 10, 5, row);
        dot->setAttribute(Qt::WA_TransparentForMouseEvents);
        dot->setFocusPolicy(Qt::NoFocus);
        auto* name = new QLabel(row);
        name->setTextFormat(Qt::PlainText);
        setElidedText(name, task.subTasks[i].name, 520);
        auto* edit = rowButton(icons::edit(muted), tr("Rename sub-task"), row);
        auto* del = rowButton(icons::bin(muted), tr("Delete sub-task"), row);
        // The index is captured by value, because i is gone by the time the button is clicked. It
        // is a position in task.subTasks as it was when the card was built.
        connect(edit, &QToolButton::clicked, this, [this, i] { emit renameSubTaskRequested(i); });
        connect(del, &QToolButton::clicked, this, [this, i] { emit deleteSubTaskRequested(i); });
        h->addWidget(dot);
        // The stretch lets the name take the spare width and keeps the buttons at the right edge.
        h->addWidget(name, 1);
        h->addWidget(edit);
        h->addWidget(del);
        layout->addWidget(row);
    }

    layout->addSpacing(6);
    layout->addWidget(divider(body));
    sectionHeader(tr("Activities"), &TaskCard::addActivityRequested);
    if (task.activities.isEmpty())
        layout->addWidget(emptyText(tr("No activities yet (this should not happen)."), body));
    for (int i = 0; i < task.activities.size(); ++i) {
        const ActivityTag& a = task.activities[i];
        // Decides the subtitle, the star and whether the row can be renamed or deleted.
        const bool isDefault = a.isNotClassifiedLabel();
        auto* row = new QWidget(body);
        row->setObjectName(QStringLiteral("ItemRow"));
        row->setAttribute(Qt::WA_StyledBackground, true);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(4, 2, 0, 2);
        h->setSpacing(10);
        auto* pin = new QLabel(row);
        // Only an indicator: filled in the task's colour when pinned, a grey outline otherwise.
        // The star button further right is what asks for a change.
        const QIcon pinIcon = a.isPinnedQuick ? icons::pin(color) : icons::pinOutline(QColor(0x9A, 0xA3, 0xAF));
        pin->setPixmap(pinIcon.pixmap(QSize(20, 20)));
        pin->setFixedWidth(20);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* label = new QLabel(row);
        label->setTextFormat(Qt::PlainText);
        setElidedText(label, a.label, 520);
        texts->addWidget(label);
        QString subtitle;
        // The default wins over the pinned state, so a default activity that is also pinned shows
        // only the first text.
        if (isDefault)
            subtitle = tr("Default (always available)");
        else if (a.isPinnedQuick)
            subtitle = tr("Pinned to quick chips");
        // With no subtitle no label is added, and the row stays one line high.
        if (!subtitle.isEmpty()) {
            auto* sub = new QLabel(subtitle, row);
            sub->setObjectName(QStringLiteral("RowSubtitle"));
            texts->addWidget(sub);
        }
        QToolButton* star;
        // The default activity gets a filled star whatever its isPinnedQuick says, and the button
        // is disabled. For the others a filled star means pinned and offers Unpin, an outline
        // offers Pin.
        if (isDefault) {
            star = rowButton(icons::star(QColor(0xF5, 0xA6, 0x23)), tr("Cannot unpin default"), row);
            star->setEnabled(false);
        } else if (a.isPinnedQuick) {
            star = rowButton(icons::star(QColor(0xF5, 0xA6, 0x23)), tr("Unpin"), row);
        } else {
            star = rowButton(icons::starOutline(muted), tr("Pin"), row);
        }
        auto* edit = rowButton(icons::edit(muted), tr("Rename activity"), row);
        auto* del = rowButton(icons::bin(muted), tr("Delete activity"), row);
        // A disabled button emits no clicked signal, so although the connections below are made
        // for each row, the default activity sends no rename, delete or pin request.
        edit->setEnabled(!isDefault);
        del->setEnabled(!isDefault);
        // Reports only the position; the star's look stays as built, since the card does not
        // toggle the pin itself.
        connect(star, &QToolButton::clicked, this, [this, i] { emit togglePinRequested(i); });
        connect(edit, &QToolButton::clicked, this, [this, i] { emit renameActivityRequested(i); });
        connect(del, &QToolButton::clicked, this, [this, i] { emit deleteActivityRequested(i); });
        h->addWidget(pin);
        h->addLayout(texts, 1);
        h->addWidget(star);
        h->addWidget(edit);
        h->addWidget(del);
        layout->addWidget(row);
    }

    layout->addSpacing(6);
    layout->addWidget(divider(body));
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(0, 8, 0, 0);
    footer->addStretch(1);
    auto* rename = textButton(tr("Rename Task"), QStringLiteral("TextButton"), body);
    auto* remove = textButton(tr("Delete Task"), QStringLiteral("DangerTextButton"), body);
    // Like the header buttons, these carry no index: they refer to the card's task as a whole.
    connect(rename, &QPushButton::clicked, this, &TaskCard::renameTaskRequested);
    connect(remove, &QPushButton::clicked, this, &TaskCard::deleteTaskRequested);
    footer->addWidget(rename);
    footer->addWidget(remove);
    layout->addLayout(footer);
    return body;
}

#include "moc_taskcard.cpp"
