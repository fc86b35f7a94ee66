#pragma once

#include "model/recordtypes.h"
#include "platform/clock.h"
#include "platform/filedialogs.h"
#include "platform/urlopener.h"
#include "store/storemanager.h"
#include "ui/appcontext.h"

#include <QList>
#include <QTemporaryDir>
#include <QUrl>

// Fakes for the desktop: a browser that works or not, and file dialogs that
// are never answered.
class FakeUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override {
        opened.append(url);
        return works;
    }
    bool works = true;
    QList<QUrl> opened;
};

class NoFileDialogs : public FileDialogs {
public:
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> openFile(const QString&, const QString&) override { return std::nullopt; }
};

// The context a screen is built with, over a temporary store folder.
struct ShellFixture {
    ShellFixture() : stores(dir.path()) { registerRecordTypes(stores.registry()); }
    QTemporaryDir dir;
    StoreManager stores;
    ManualClock clock{QDateTime(QDate(2026, 3, 7), QTime(9, 0))};
    FakeUrlOpener urlOpener;
    NoFileDialogs fileDialogs;
    AppContext context{stores, clock, urlOpener, fileDialogs};
};
