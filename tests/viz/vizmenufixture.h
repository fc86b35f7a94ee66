#pragma once

#include "support/demoscreen.h"
#include "ui/screenstack.h"
#include "viz/visualisationspage.h"
#include "viz/vizmenubutton.h"

#include <QTest>

// 120 days of demo data ending on the given day, under the Visualisations
// menu on a shown screen stack.
struct VizMenuFixture : DemoScreenContext {
    ScreenStack stack;
    VisualisationsPage* menu = nullptr;

    explicit VizMenuFixture(QDate today) : DemoScreenContext(QDateTime(today, QTime(16, 0)), 7) {
        menu = new VisualisationsPage(context);
        stack.push(menu);
        stack.resize(1280, 800);
        stack.show();
    }
    // The screen the menu's button opens, once it is on screen.
    template <class T>
    T* open(VizView view) {
        QTest::mouseClick(menu->button(view), Qt::LeftButton);
        auto* page = qobject_cast<T*>(stack.top());
        if (page && !QTest::qWaitForWindowExposed(&stack)) return nullptr;
        return page;
    }
    TypedStore<AppointmentModel> entries() { return stores.typed<AppointmentModel>(QStringLiteral("appointmentsBox")); }
};
