/*
 * Sets up what a page needs to run in a test: two stores are opened and, unless told otherwise,
 * given two tasks, then a recorder and the context handed to pages are built on top. The
 * constructor ends in startProcess, which a test may call again to play a restart: stores,
 * directory and clock carry over, while the recorder, its ticker and the context are replaced.
 * Entries added through addEntry land in the same store the page reads.
 */
#pragma once

#include "time/recordingcontroller.h"
#include "time/ticker.h"

#include "meetings/meetingreminderengine.h"
#include "meetings/notificationservice.h"
#include "model/appointmentmodel.h"
#include "model/recordtypes.h"
#include "model/taskcategory.h"
#include "platform/clock.h"
#include "store/storemanager.h"
#include "support/fakes.h"
#include "support/registeredstores.h"
#include "ui/appcontext.h"

#include <QTemporaryDir>

#include <memory>

// Stores in a temporary directory with a small catalogue, a manual clock and
// a recorder driven by that clock and a hand-fired ticker.
struct PageFixture {
    QTemporaryDir dir;
    ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(10, 30))};
    FakeUrlOpener urls;
    FakeFileDialogs files;
    NotificationService notifications;
    MeetingReminderEngine reminders;
    std::unique_ptr<RegisteredStores> stores;
    std::unique_ptr<RecordingController> recorder;
    std::unique_ptr<AppContext> ctx;
    // Owned by the recorder. startProcess points it at the new ticker, so a copy kept across a
    // restart would dangle.
    ManualTicker* ticker = nullptr;

    explicit PageFixture(bool withTasks = true) {
        stores = std::make_unique<RegisteredStores>(dir.path());
        auto tasks = stores->openTyped<TaskCategory>("taskCategories");
        stores->openTyped<AppointmentModel>("appointmentsBox");
        if (withTasks) {
            QList<ActivityTag> many{ActivityTag("Not Classified", QStringLiteral("r-nc")),
                                    ActivityTag("Writing", QStringLiteral("r-w"))};
            for (int i = 1; i <= 7; ++i)
                many.append(ActivityTag(QStringLiteral("Extra %1").arg(i), QStringLiteral("r-x%1").arg(i)));
            // Added first and so stored under key 0, with Admin under key 1; tests count on that
            // when they ask for get(1).
            tasks.add(std::make_shared<TaskCategory>("Research", QStringLiteral("task-r"), 0xFF5C6BC0u,
                                                     QList<SubTaskItem>{SubTaskItem("Grant X", QStringLiteral("r-g"))},
                                                     many, 0));
            tasks.add(std::make_shared<TaskCategory>("Admin", QStringLiteral("task-a"), 0xFFFFCA28u, std::nullopt,
                                                     std::nullopt, 1));
        }
        startProcess();
    }

    // A new recorder and context, as when the app starts (again); no screen
    // may still use the previous ones.
    void startProcess() {
        auto t = std::make_unique<ManualTicker>();
        ticker = t.get();
        // The context is built on the recorder, so it goes before the recorder is replaced.
        ctx.reset();
        recorder = std::make_unique<RecordingController>(&clock, std::move(t));
        ctx =
            std::make_unique<AppContext>(AppContext{*stores, clock, urls, files, *recorder, notifications, reminders});
    }

    TypedStore<AppointmentModel> entries() const { return stores->typed<AppointmentModel>("appointmentsBox"); }
    // Puts the entry on the clock's current day and returns its key: 9:00 with 75 minutes ends at
    // 10:15.
    qint64 addEntry(QTime from, int minutes, const QString& task, std::optional<QString> sub, const QString& act) {
        const QDateTime s(clock.now().date(), from);
        return entries().add(std::make_shared<AppointmentModel>(s, s.addSecs(minutes * 60), task, sub, act));
    }
};
