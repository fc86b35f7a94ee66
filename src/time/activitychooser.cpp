/*
 * Offers the activities as choice chips in a scrolling flow layout and closes on the first click.
 * The click stores the id, emits it and accepts, so a listener and a caller that reads chosenId()
 * afterwards get the same answer. The sheet's size depends on how high the chips become at a given
 * width, so it is worked out on showing, not in the constructor.
 */
#include "activitychooser.h"

#include "ui/chip.h"
#include "ui/flowlayout.h"

#include <QLabel>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

ActivityChooser::ActivityChooser(const QList<ActivityTag>& activities, const std::optional<QString>& selectedId,
                                 QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Select activity"));
    setObjectName(QStringLiteral("ActivityChooser"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(12);
    auto* heading = new QLabel(tr("Select activity"), this);
    heading->setObjectName(QStringLiteral("DialogTitle"));
    layout->addWidget(heading);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    m_flowHost = body;
    auto* flow = new FlowLayout(body);
    for (const ActivityTag& a : activities) {
        auto* chip = new Chip(a.label, Chip::Kind::Choice, body);
        // Without a selected id, or with one that is not in the list, no chip starts out checked.
        chip->setChecked(selectedId && *selectedId == a.id);
        connect(chip, &Chip::clicked, this, [this, chip, id = a.id] {
            // Clicking a checkable button toggles it, so a click on the chip already selected
            // would clear it; this sets it again.
            chip->setChecked(true);
            m_chosen = id;
            emit activityChosen(id);
            accept();
        });
        flow->addWidget(chip);
        m_chips.append(chip);
    }
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);
}

void ActivityChooser::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A sheet along the bottom of the window it belongs to; placed once the
    // window system has shown it, or it would place it again.
    QTimer::singleShot(0, this, [this] {
        QWidget* w = parentWidget() ? parentWidget()->window() : nullptr;
        if (!w) return;
        const QRect frame = w->geometry();
        const int width = qMin(frame.width() - 40, 720);
        // The 40 is the layout's left and right margins. In a 1000 by 800 window the width is 720;
        // chips needing 100 at width 680 give a height of 190, under the cap of 400.
        const int height = qMin(m_flowHost->heightForWidth(width - 40) + 90, frame.height() / 2);
        setGeometry(frame.x() + (frame.width() - width) / 2, frame.bottom() - height - 12, width, height);
    });
}

#include "moc_activitychooser.cpp"
