// Opens a summary screen over 120 days of demo data, for looking at it by hand:
//   viz_summary_check cumulative|totals [VIEW]
#include "viz/vizcumulativehourspage.h"
#include "viz/chartcumulativehours.h"
#include "viz/vizoverviewtotalspage.h"

#include "cli/demodata.h"
#include "model/recordtypes.h"
#include "platform/clock.h"
#include "platform/filedialogs.h"
#include "platform/urlopener.h"
#include "store/storemanager.h"
#include "time/recordingcontroller.h"
#include "ui/appcontext.h"
#include "ui/screenstack.h"
#include "ui/theme.h"

#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QTemporaryDir>

namespace {
// Reports failure for every address, so nothing clicked in the demo can start a browser.
struct NoUrls : UrlOpener {
    bool open(const QUrl&) override { return false; }
};
// An empty result means no file was chosen, so a page gets no path to read or write.
struct NoFiles : FileDialogs {
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> openFile(const QString&, const QString&) override { return std::nullopt; }
};
}  // namespace

// The stores are filled before any page exists, so the chosen page finds its data on opening. The
// window is declared after the context and everything the context is built from, so it is
// destroyed first, along with the stack it owns.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    theme::apply(app);
    // The folder is deleted with this object. It is declared before the stores so that they are
    // gone by then.
    QTemporaryDir dir;
    SystemClock clock;
    NoUrls urls;
    NoFiles files;
    StoreManager stores(dir.path());
    registerRecordTypes(stores.registry());
    DemoData().writeTo(stores, clock.now().date(), 120);
    RecordingController recorder(&clock);
    AppContext ctx{stores, clock, urls, files, recorder};
    QMainWindow window;
    auto* stack = new ScreenStack(&window);
    window.setCentralWidget(stack);
    // Any word other than "cumulative" opens the totals page.
    const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("totals");
    // A missing or non-numeric view gives 0, which leaves the page on its own default.
    const int view = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 0;
    if (which == QLatin1String("cumulative")) {
        auto* page = new VizCumulativeHoursPage(ctx);
        stack->push(page);
        if (view > 0) page->chart()->viewBox()->setCurrentIndex(view);
        // From view 2 up an entry in the task box is selected too; view 1 leaves that box alone.
        if (view >= 2) page->chart()->taskBox()->setCurrentIndex(0);
    } else {
        auto* page = new VizOverviewTotalsPage(ctx);
        stack->push(page);
        if (view > 0) page->levelBox()->setCurrentIndex(view);
    }
    window.showMaximized();
    return app.exec();
}
