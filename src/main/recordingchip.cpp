/*
 * Keeps one chip in step with the recorder: a listener set up in the constructor calls refresh(),
 * which shows or hides the chip and updates its cached name, label and colour before the running
 * time. showEvent() goes through the same refresh, so a chip on a covered screen catches up when
 * it appears.
 */
#include "recordingchip.h"

#include "time/recordingcontroller.h"
#include "time/timeformat.h"
#include "ui/calendar/calendartile.h"

RecordingChip::RecordingChip(RecordingController& recorder, std::function<QString(const QString&)> taskName,
                             QWidget* parent)
    : Chip(QString(), Kind::Action, parent), m_recorder(recorder), m_taskName(std::move(taskName)) {
    setObjectName(QStringLiteral("RecordingChip"));
    setMinimumHeight(28);
    m_listenerId = m_recorder.addListener([this] { refresh(); });
    refresh();
}

// The listener captures this, so it must go before the chip does; otherwise the recorder would
// call refresh() on a destroyed object.
RecordingChip::~RecordingChip() { m_recorder.removeListener(m_listenerId); }

QString RecordingChip::chipText(const QString& taskName, qint64 elapsedMs) {
    return QStringLiteral("%1 • %2").arg(taskName, timefmt::formatElapsedTime(elapsedMs));
}

void RecordingChip::refresh() {
    const std::optional<ActiveRecording>& r = m_recorder.activeRecording();
    setVisible(r.has_value());
    if (!r) {
        m_taskId.clear();
        return;
    }
    // Clearing m_taskId while idle makes the next recording look its name up again, even for the
    // same task.
    if (r->taskId != m_taskId || r->displayLabel != m_shownLabel) {
        // Looked up once per recording (or correction), not on every tick.
        m_taskId = r->taskId;
        m_shownLabel = r->displayLabel;
        m_shownName = m_taskName ? m_taskName(r->taskId) : QString();
        if (m_shownName.isEmpty()) m_shownName = r->displayLabel;
        setToolTip(QStringLiteral("Recording %1. Open the day calendar").arg(r->displayLabel));
        setAccessibleName(toolTip());
    }
    // The empty check styles the chip the first time even if the colour is 0, the starting value
    // of m_shownColor.
    if (r->color != m_shownColor || styleSheet().isEmpty()) {
        m_shownColor = r->color;
        const QColor fill = QColor::fromRgba(r->color);
        const QColor text = bestTextColor(fill);
        setStyleSheet(QStringLiteral("QPushButton#RecordingChip { background: %1; color: %2; border: 2px solid %1;"
                                     " border-radius: 14px; padding: 2px 12px; font-weight: 600; }"
                                     "QPushButton#RecordingChip:focus { border: 2px solid %2; }")
                          .arg(fill.name(), text.name()));
    }
    // A chip on a screen that is not shown waits for its showEvent.
    if (isVisible()) setText(chipText(m_shownName, m_recorder.elapsedMs()));
}

void RecordingChip::showEvent(QShowEvent* event) {
    Chip::showEvent(event);
    refresh();
}

#include "moc_recordingchip.cpp"
