#include "tododialogs.h"

#include "todoitem.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace todo {
void applyLargeText(QWidget* widget) {
    QFont font = QApplication::font(widget);
    if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * 1.25);
    else if (font.pixelSize() > 0) font.setPixelSize(qRound(font.pixelSize() * 1.25));
    widget->setFont(font);
}
}  // namespace todo

TodoDialogBase::TodoDialogBase(const QString& title, const QString& confirmText, QWidget* parent)
    : QDialog(parent), m_confirm(new QPushButton(confirmText)), m_cancel(new QPushButton(tr("Cancel"))),
      m_body(new QVBoxLayout) {
    setWindowTitle(title);
    setModal(true);
    todo::applyLargeText(this);
    auto* heading = new QLabel(title);
    heading->setObjectName(QStringLiteral("DialogHeading"));
    QFont headingFont;
    headingFont.setBold(true);
    heading->setFont(headingFont);
    m_body->setSpacing(10);
    m_cancel->setAutoDefault(false);
    m_confirm->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 18);
    layout->setSpacing(16);
    layout->addWidget(heading);
    layout->addLayout(m_body);
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
}

TodoTaskDialog::TodoTaskDialog(Mode mode, const QString& title, const QString& priority, QWidget* parent)
    : TodoDialogBase(mode == Mode::Add ? tr("Add task") : tr("Edit task"), mode == Mode::Add ? tr("Add") : tr("Save"),
                     parent),
      m_task(new QLineEdit(title)),
      m_priority(new QComboBox) {
    setObjectName(QStringLiteral("TodoTaskDialog"));
    auto* label = new QLabel(tr("Task"));
    label->setBuddy(m_task);
    m_task->setPlaceholderText(tr("e.g., Mark PSY2204 reports"));
    m_task->setAccessibleName(tr("Task"));
    m_task->setMinimumWidth(420);
    body()->addWidget(label);
    body()->addWidget(m_task);

    for (const todo::PriorityChoice& c : todo::priorityChoices()) m_priority->addItem(c.label, c.value);
    const int index = m_priority->findData(priority);
    m_priority->setCurrentIndex(index >= 0 ? index : m_priority->findData(QStringLiteral("moderate")));
    m_priority->setAccessibleName(tr("Priority"));
    auto* priorityLabel = new QLabel(tr("Priority:"));
    priorityLabel->setBuddy(m_priority);
    auto* row = new QHBoxLayout;
    row->addWidget(priorityLabel);
    row->addWidget(m_priority);
    row->addStretch(1);
    body()->addLayout(row);
    m_task->setFocus();
}

QString TodoTaskDialog::taskText() const { return m_task->text().trimmed(); }

QString TodoTaskDialog::priority() const { return m_priority->currentData().toString(); }

void TodoTaskDialog::confirm() {
    if (taskText().isEmpty()) {
        m_task->setFocus();
        return;
    }
    accept();
}

DatePickerDialog::DatePickerDialog(const QString& title, const QDate& initial, const QDate& first, const QDate& last,
                                   QWidget* parent)
    : TodoDialogBase(title, tr("OK"), parent), m_calendar(new QCalendarWidget) {
    m_calendar->setDateRange(first, last);
    m_calendar->setSelectedDate(initial);
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    body()->addWidget(m_calendar);
    m_calendar->setFocus();
    // A double click or Enter on a day picks it.
    connect(m_calendar, &QCalendarWidget::activated, this, [this] { confirm(); });
}

QDate DatePickerDialog::chosenDate() const { return m_calendar->selectedDate(); }
