#include "awayquestion.h"

#include "comingback.h"

#include "platform/applocale.h"
#include "platform/clock.h"
#include "store/apperror.h"
#include "time/recordingcontroller.h"
#include "time/timeentryservice.h"
#include "ui/dialogbuttons.h"

#include <QMessageBox>
#include <QPushButton>

namespace awayquestion {

namespace {
QString clockTime(const QDateTime& t) { return appLocale().toString(t.time(), QStringLiteral("HH:mm")); }
}  // namespace

QString headline(const away::Gap& gap) {
    return QStringLiteral("You were away from %1 to %2 (%3)")
        .arg(clockTime(gap.from), clockTime(gap.to), away::formatAwayShort(gap.from.msecsTo(gap.to)));
}

QString stopText(const away::Gap& gap) { return QStringLiteral("Stop at %1").arg(clockTime(gap.from)); }

QString stopAndStartAgainText(const away::Gap& gap) {
    return QStringLiteral("Stop at %1 and start again at %2").arg(clockTime(gap.from), clockTime(gap.to));
}

void apply(Answer answer, RecordingController& recorder, StoreManager& stores, const Clock& clock) {
    const std::optional<away::Gap> gap = recorder.pendingAwayGap();
    if (!gap || !recorder.isRecording()) return;
    if (answer == Answer::KeepTime) {
        recorder.clearAwayGap();
        return;
    }
    const ActiveRecording running = *recorder.activeRecording();
    const StoppedRecording stopped = recorder.stopAt(gap->from);
    try {
        timeentry::saveStoppedRecording(stores, clock, stopped);
    } catch (...) {
        // Nothing is lost: the recording goes on and can be stopped later.
        recorder.resume(running);
        throw;
    }
    // The kept file goes only once the entry is stored.
    recorder.discardStopped();
    if (answer == Answer::StopAndStartAgain) recorder.resume(away::restartAfter(running, *gap, clock.now()));
}

void ask(RecordingController& recorder, StoreManager& stores, const Clock& clock, QWidget* parent) {
    const std::optional<away::Gap> gap = recorder.pendingAwayGap();
    if (!gap || !recorder.isRecording()) return;
    const ActiveRecording asked = *recorder.activeRecording();

    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral("Recording in progress"));
    box.setText(headline(*gap));
    box.setInformativeText(QStringLiteral("%1 went on recording while you were away.").arg(asked.displayLabel));
    QPushButton* keep = box.addButton(KeepText, QMessageBox::AcceptRole);
    QPushButton* stop = box.addButton(stopText(*gap), QMessageBox::AcceptRole);
    QPushButton* again = box.addButton(stopAndStartAgainText(*gap), QMessageBox::AcceptRole);
    keep->setObjectName(QStringLiteral("keepTime"));
    stop->setObjectName(QStringLiteral("stopAtAwayStart"));
    again->setObjectName(QStringLiteral("stopAndStartAgain"));
    stop->setProperty("primary", true);
    box.setDefaultButton(stop);
    // Escape decides nothing: the time stays booked as it was.
    box.setEscapeButton(keep);
    dialogbuttons::fitToText(box);
    box.exec();

    // The recording may have been stopped meanwhile (from the tray): then
    // there is nothing left to decide.
    const auto& now = recorder.activeRecording();
    if (!now || now->startTime != asked.startTime || now->taskId != asked.taskId) return;
    // No answer at all: the app is ending (a termination signal). The file
    // keeps the time before the gap, so the next start asks again.
    if (!box.clickedButton()) return;
    const Answer answer = box.clickedButton() == stop    ? Answer::StopAtAwayStart
                          : box.clickedButton() == again ? Answer::StopAndStartAgain
                                                         : Answer::KeepTime;
    try {
        apply(answer, recorder, stores, clock);
    } catch (const AppError& e) {
        QMessageBox::warning(parent, box.windowTitle(), e.message());
    } catch (const std::exception& e) {
        QMessageBox::warning(parent, box.windowTitle(), QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace awayquestion
