/*
 * Decides at start-up what becomes of a recording left over from the last run. The controller
 * hands over the stored recording when it is attached to the store folder, and the time since it
 * was last seen decides between resuming at once and asking. The question ends in one of three
 * ways: the controller resumes the recording, the entry is saved and the stored recording dropped,
 * or it is dropped without saving. If the app ends while the question is open, nothing is changed.
 */
#include "comingback.h"

#include "model/appointmentmodel.h"
#include "model/storenames.h"
#include "model/taskcategory.h"
#include "platform/applocale.h"
#include "platform/clock.h"
#include "store/apperror.h"
#include "store/storemanager.h"
#include "time/awaydecision.h"
#include "time/recordingcontroller.h"
#include "time/timeentryservice.h"
#include "ui/dialogbuttons.h"

#include <QMessageBox>
#include <QPushButton>

namespace comingback {

namespace {
QString clockTime(const QDateTime& t) { return appLocale().toString(t.time(), QStringLiteral("HH:mm")); }
QString dayName(const QDateTime& t) { return appLocale().toString(t.date(), QStringLiteral("ddd d MMM")); }

// Asks a second time, as discarding cannot be undone. Both Enter and Escape lead to Cancel, so
// only a deliberate click on the discard button returns true.
bool confirmDiscard(QWidget* parent, const ActiveRecording& r) {
    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral("Discard the recording?"));
    box.setText(QStringLiteral("Discard the recording?"));
    box.setInformativeText(
        QStringLiteral("The time from %1 at %2 is not saved.").arg(dayName(r.startTime), clockTime(r.startTime)));
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    QPushButton* discard = box.addButton(DiscardText, QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("confirmDiscard"));
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    dialogbuttons::fitToText(box);
    box.exec();
    return box.clickedButton() == discard;
}
}  // namespace

void resolveStoredRecording(RecordingController& recorder, StoreManager& stores, const Clock& clock,
                            const QString& storeDirectory, QWidget* parent) {
    // Comes before any other use of the controller here; without a stored recording there is
    // nothing to resolve.
    const std::optional<away::StoredRecording> stored = recorder.attach(storeDirectory);
    if (!stored) return;
    const ActiveRecording& r = stored->recording;
    // Read once, so the decision and the length of absence shown in the question rest on the same
    // moment, even when the question is asked again.
    const QDateTime now = clock.now();
    if (away::decide(stored->lastSeen, now) == away::ComingBack::Resume) {
        recorder.resume(r);
        return;
    }
    const QString lastSeen = clockTime(stored->lastSeen);
    // Only a declined discard goes round again and brings back the full choice; the other paths
    // return.
    for (;;) {
        QMessageBox box(parent);
        box.setWindowTitle(Title);
        box.setText(Title);
        box.setInformativeText(QStringLiteral("%1, started %2 at %3. The app was last running at %4, %5 ago.")
                                   .arg(r.displayLabel, dayName(r.startTime), clockTime(r.startTime), lastSeen,
                                        away::formatAwayLong(stored->lastSeen.msecsTo(now))));
        box.setObjectName(QStringLiteral("ComingBackQuestion"));
        QPushButton* keep = box.addButton(KeepText, QMessageBox::AcceptRole);
        QPushButton* stop = box.addButton(QStringLiteral("Stop at %1").arg(lastSeen), QMessageBox::AcceptRole);
        QPushButton* discard = box.addButton(DiscardText, QMessageBox::DestructiveRole);
        keep->setObjectName(QStringLiteral("keep"));
        stop->setObjectName(QStringLiteral("stopAtLastSeen"));
        discard->setObjectName(QStringLiteral("discard"));
        stop->setProperty("primary", true);
        box.setDefaultButton(stop);
        // Escape decides nothing: the recording goes on as it was.
        box.setEscapeButton(keep);
        dialogbuttons::fitToText(box);
        box.exec();
        // No answer at all: the app is ending (a termination signal). The file
        // stays as it is, so the next start asks again.
        if (!box.clickedButton()) return;
        if (box.clickedButton() == discard) {
            if (!confirmDiscard(parent, r)) continue;
            recorder.discardStopped();
            return;
        }
        if (box.clickedButton() == stop) {
            try {
                // The stored recording is saved directly, without being resumed first. Started at
                // 09:00, last seen at 11:30 and found at 14:00, it becomes an entry from 09:00 to
                // 11:30.
                timeentry::saveStoppedRecording(stores, clock, away::stopAt(r, stored->lastSeen));
            } catch (const AppError& e) {
                // Nothing is lost: the recording goes on and can be stopped later.
                QMessageBox::warning(parent, Title, e.message());
                recorder.resume(r);
                return;
            } catch (const std::exception& e) {
                QMessageBox::warning(parent, Title, QString::fromLocal8Bit(e.what()));
                recorder.resume(r);
                return;
            }
            // Dropped only after the save has succeeded; the other way round, a failed save would
            // lose the recorded time.
            recorder.discardStopped();
            return;
        }
        // Reached by the keep button and by Escape. The recording keeps its original start, so the
        // time away counts as recorded.
        recorder.resume(r);
        return;
    }
}

}  // namespace comingback
