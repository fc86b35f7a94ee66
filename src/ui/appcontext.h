#pragma once

class Clock;
class FileDialogs;
class StoreManager;
class UrlOpener;

// What every screen is built with: the stores, the clock and the platform
// adapters. main builds it once; tests build one over fakes.
struct AppContext {
    StoreManager& stores;
    Clock& clock;
    UrlOpener& urlOpener;
    FileDialogs& fileDialogs;
};
