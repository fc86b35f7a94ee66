#include "screenstack.h"

#include "page.h"

#include <QKeySequence>
#include <QShortcut>

ScreenStack::ScreenStack(QWidget* parent) : QStackedWidget(parent) {
    for (const QKeySequence& seq : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left)}) {
        auto* shortcut = new QShortcut(seq, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (depth() > 1 && top()) top()->requestBack();
        });
    }
}

void ScreenStack::push(Page* page) {
    addWidget(page);
    setCurrentWidget(page);
    page->setFocus();
    if (QWidget* first = page->nextInFocusChain(); first && page->isAncestorOf(first)) first->setFocus();
    emit pushed(page);
}

void ScreenStack::pop() {
    if (count() <= 1) return;
    QWidget* w = widget(count() - 1);
    removeWidget(w);
    w->hide();
    w->deleteLater();
    setCurrentIndex(count() - 1);
    if (QWidget* now = currentWidget()) now->setFocus();
    emit popped();
}

Page* ScreenStack::top() const { return qobject_cast<Page*>(currentWidget()); }

#include "moc_screenstack.cpp"
