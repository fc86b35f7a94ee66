#pragma once

class Clock;
class FileDialogs;
class MeetingReminderEngine;
class NotificationService;
class RecordingController;
class StoreManager;
class UrlOpener;

// What every screen is built with: the stores, the clock, the platform
// adapters, the one recording controller and the reminder services. The
// application shell builds it once; tests build one over fakes and services
// of their own.
struct AppContext {
    StoreManager& stores;
    Clock& clock;
    UrlOpener& urlOpener;
    FileDialogs& fileDialogs;
    RecordingController& recorder;
    NotificationService& notifications;
    MeetingReminderEngine& reminders;
};
