/*
 * Hands out chips made by one factory: the home screen gets its chip at once, and later pages get
 * theirs as the stack announces them. The chips share the task lookup, and a click on one opens
 * the calendar through the home page.
 */
#include "recordingchips.h"

#include "homepage.h"
#include "recordingchip.h"

#include "model/storenames.h"
#include "model/taskcategory.h"
#include "store/storemanager.h"
#include "ui/screenstack.h"

namespace {
// The day calendar shows the recording in its own banner.
bool isCalendar(const Page* page) { return page->title() == HomePage::buttonText(HomeDestination::Calendar); }
}  // namespace

void installRecordingChips(HomePage& home, ScreenStack& stack, RecordingController& recorder, StoreManager& stores) {
    StoreManager* storesPtr = &stores;
    auto taskName = [storesPtr](const QString& taskId) {
        try {
            // An id that is not found ends in the same empty string as a failed read, and
            // RecordingChip then falls back to the label.
            for (const auto& task : storesPtr->typed<TaskCategory>(storenames::TaskCategories).values())
                if (task->id == taskId) return task->name;
        } catch (const std::exception&) {
            // An unreadable catalogue: the chip shows the recording's own label.
        }
        return QString();
    };
    HomePage* homePtr = &home;
    RecordingController* recorderPtr = &recorder;
    // Captured by value because the pushed connection keeps a copy after this function returns;
    // the home page, recorder and stores behind the pointers must outlive the chips.
    auto makeChip = [=](QWidget* parent) {
        auto* chip = new RecordingChip(*recorderPtr, taskName, parent);
        QObject::connect(chip, &QPushButton::clicked, homePtr, [homePtr] { homePtr->open(HomeDestination::Calendar); });
        return chip;
    };
    home.setStatusWidget(makeChip(&home));
    QObject::connect(&stack, &ScreenStack::pushed, &home, [makeChip](Page* page) {
        if (!page || isCalendar(page) || !page->hasTitleBar()) return;
        page->addTitleBarWidget(makeChip(page));
    });
}
