#pragma once

class Clock;
class FileDialogs;
class RecordingController;
class StoreManager;
class UrlOpener;

// What every screen is built with: the stores, the clock, the platform
// adapters and the one recording controller. main builds it once; tests
// build one over fakes and a controller of their own.
struct AppContext {
    StoreManager& stores;
    Clock& clock;
    UrlOpener& urlOpener;
    FileDialogs& fileDialogs;
    RecordingController& recorder;
};
