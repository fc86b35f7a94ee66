#pragma once

#include "fakes.h"
#include "registeredstores.h"

#include "meetings/meetingreminderengine.h"
#include "meetings/notificationservice.h"
#include "platform/clock.h"
#include "time/recordingcontroller.h"
#include "ui/appcontext.h"

#include <QTemporaryDir>

// A store folder of its own, removed afterwards, with the four record types
// registered.
struct TempStores {
    QString path() const { return dir.path(); }

    QTemporaryDir dir;
    RegisteredStores stores{dir.path()};
};

// What a screen is built with, over temporary stores: a hand-moved clock, a
// browser and file dialogs that are faked, and a recorder and reminder
// services of its own.
struct ScreenContext : TempStores {
    explicit ScreenContext(const QDateTime& now = QDateTime(QDate(2026, 3, 7), QTime(9, 0))) : clock(now) {}

    ManualClock clock;
    FakeUrlOpener urlOpener;
    FakeFileDialogs fileDialogs;
    RecordingController recorder{&clock};
    NotificationService notifications;
    MeetingReminderEngine reminders;
    AppContext context{stores, clock, urlOpener, fileDialogs, recorder, notifications, reminders};
};
