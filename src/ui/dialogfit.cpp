/*
 * Sizes dialogs to the screen in two cooperating parts. An event filter fits a dialog each time
 * the program shows it, capping its size to the free area. DialogBody reports its content's full
 * height as its hint but a small minimum, so the capped dialog can shrink the body and let it
 * scroll.
 */
#include "dialogfit.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace {
// Room left for the window frame and its title bar.
const QSize FrameAllowance(24, 56);
// The least a scrolling body keeps: a few lines of its content.
constexpr int LeastBodyHeight = 96;

class ScreenFit : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Spontaneous show events come from the window system, as when a window is restored, and
        // must not resize the dialog again. The cast relies on keepOnScreen() installing the
        // filter on dialogs only.
        if (event->type() == QEvent::Show && !event->spontaneous()) fit(static_cast<QDialog*>(watched));
        return false;
    }

private:
    static void fit(QDialog* d) {
        // The parent's window tells which screen the dialog belongs to, even before the dialog has
        // been placed.
        const QWidget* anchor = d->parentWidget() ? d->parentWidget()->window() : d;
        const QScreen* screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
        if (!screen) return;
        // A free area of 800 x 600 leaves 776 x 544; the floor of 160 x 120 keeps the room usable
        // on a tiny screen.
        const QSize room = (screen->availableGeometry().size() - FrameAllowance).expandedTo(QSize(160, 120));
        // Minimums are lowered first, since a minimum above the maximum would win over it.
        if (d->minimumWidth() > room.width()) d->setMinimumWidth(room.width());
        if (d->minimumHeight() > room.height()) d->setMinimumHeight(room.height());
        d->setMaximumSize(room);
        QSize want = d->sizeHint().expandedTo(d->minimumSizeHint());
        // Wrapped text grows taller as it narrows, so the height is asked for at the wanted width.
        if (d->layout() && d->layout()->hasHeightForWidth())
            want.setHeight(std::max(want.height(), d->layout()->totalHeightForWidth(want.width())));
        want = want.expandedTo(d->size()).boundedTo(room);
        if (want != d->size()) d->resize(want);
    }
};
}  // namespace

namespace dialogfit {
// The dialog is the filter's parent and deletes it.
void keepOnScreen(QDialog* dialog) { dialog->installEventFilter(new ScreenFit(dialog)); }
}  // namespace dialogfit

DialogBody::DialogBody(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);  // Tab goes to the controls inside
    setWidget(content);
}

QSize DialogBody::sizeHint() const {
    const QWidget* w = widget();
    if (!w) return QScrollArea::sizeHint();
    QSize s = w->sizeHint().expandedTo(w->minimumSizeHint());
    if (w->hasHeightForWidth()) s.setHeight(std::max(s.height(), w->heightForWidth(s.width())));
    // Room for the scroll bar, so the content keeps its width when it shows.
    return s + QSize(verticalScrollBar()->sizeHint().width(), 0);
}

QSize DialogBody::minimumSizeHint() const {
    const QWidget* w = widget();
    const int width = w ? w->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() : 0;
    // Content shorter than the least height asks only for its own height.
    const int height = w ? std::min(LeastBodyHeight, w->sizeHint().height()) : LeastBodyHeight;
    return {width, height};
}

#include "moc_dialogfit.cpp"
