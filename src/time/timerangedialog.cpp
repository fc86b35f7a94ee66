/*
 * Lets the user pick a start and an end hour from two combo boxes. Either pick goes into m_range,
 * which is normalised as a whole and then written back to both boxes by sync(), so the boxes show
 * what the dialog holds. m_initial keeps the opening range for a dialog that is not confirmed.
 */
#include "timerangedialog.h"

#include "ui/dialogfit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TimeRangeDialog::TimeRangeDialog(double visibleStartHour, double visibleEndHour, QWidget* parent)
    : QDialog(parent),
      m_initial(timefmt::initialHourRange(visibleStartHour, visibleEndHour)),
      m_range(m_initial),
      m_start(new QComboBox(this)),
      m_end(new QComboBox(this)) {
    setObjectName(QStringLiteral("TimeRangeDialog"));
    dialogfit::keepOnScreen(this);
    setWindowTitle(QStringLiteral("Set Time Range"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(14);
    auto* title = new QLabel(QStringLiteral("Set Time Range"), this);
    title->setObjectName(QStringLiteral("DialogTitle"));
    layout->addWidget(title);

    // Each entry carries its hour as data, because index and hour differ in the end box: index 0
    // there is hour 1. Ending at 24 leaves start hour 23 an end after it.
    for (int h = 0; h <= 23; ++h) m_start->addItem(timefmt::formatHour(h), h);
    for (int h = 1; h <= 24; ++h) m_end->addItem(timefmt::formatHour(h), h);
    auto* form = new QFormLayout;
    form->setHorizontalSpacing(16);
    form->setVerticalSpacing(10);
    form->addRow(QStringLiteral("Start Hour: "), m_start);
    form->addRow(QStringLiteral("End Hour: "), m_end);
    layout->addLayout(form);

    // activated fires for picks by the user only, so the setCurrentIndex() calls in sync() do not
    // lead back here.
    connect(m_start, &QComboBox::activated, this, [this](int i) { chooseStart(m_start->itemData(i).toInt()); });
    connect(m_end, &QComboBox::activated, this, [this](int i) { chooseEnd(m_end->itemData(i).toInt()); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Ok)->setProperty("primary", true);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Set before accept(), so slots on accepted() or finished() already get the chosen range
        // from result().
        m_accepted = true;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    sync();
}

void TimeRangeDialog::chooseStart(int hour) {
    m_range.startHour = hour;
    m_range = timefmt::normalizedHourRange(m_range);
    sync();
}

void TimeRangeDialog::chooseEnd(int hour) {
    m_range.endHour = hour;
    m_range = timefmt::normalizedHourRange(m_range);
    sync();
}

void TimeRangeDialog::sync() {
    // Looks the hour up by its data: end hour 24 is found at index 23.
    m_start->setCurrentIndex(m_start->findData(m_range.startHour));
    m_end->setCurrentIndex(m_end->findData(m_range.endHour));
}

#include "moc_timerangedialog.cpp"
