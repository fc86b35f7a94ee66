#include "screenstack.h"

#include "keyboardsheet.h"
#include "page.h"

#include <QApplication>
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
    for (const QKeySequence& seq : keybindings::sheetKeys()) {
        auto* shortcut = new QShortcut(seq, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &ScreenStack::showKeyboardSheet);
    }
}

void ScreenStack::push(Page* page) {
    // The window's focus, also while another window is active (the tray's
    // menu opened this screen).
    QWidget* focus = window()->focusWidget();
    Page* below = top();
    m_returnFocus.append(below && focus && below->isAncestorOf(focus) ? focus : nullptr);
    // The control the screen chose while it was built, else its first one.
    QWidget* chosen = page->focusWidget();
    addWidget(page);
    setCurrentWidget(page);
    // The content's first control rather than the back arrow, which Enter
    // would press. A screen still loading has none yet: then its floating
    // button, else its first control; it settles once loaded (settleFocus).
    if (!chosen || chosen == page || !page->isAncestorOf(chosen)) chosen = page->firstControlIn(page->content());
    QWidget* floating = page->floatingButton();
    if (!chosen && floating && floating->isVisibleTo(page) && floating->isEnabled() &&
        (floating->focusPolicy() & Qt::TabFocus))
        chosen = floating;
    if (!chosen) chosen = page->firstControlIn(page);
    (chosen ? chosen : page)->setFocus(Qt::OtherFocusReason);
    emit pushed(page);
}

void ScreenStack::pop() {
    if (count() <= 1) return;
    QWidget* w = widget(count() - 1);
    removeWidget(w);
    w->hide();
    w->deleteLater();
    setCurrentIndex(count() - 1);
    const QPointer<QWidget> back = m_returnFocus.isEmpty() ? nullptr : m_returnFocus.takeLast();
    if (back && back->isVisible() && back->isEnabled())
        back->setFocus(Qt::OtherFocusReason);
    else if (QWidget* now = currentWidget())
        now->setFocus();
    emit popped();
}

Page* ScreenStack::top() const { return qobject_cast<Page*>(currentWidget()); }

void ScreenStack::showKeyboardSheet() {
    Page* page = top();
    if (!page || m_sheet) return;
    const QString title = page->title().isEmpty() ? tr("Home screen") : page->title();
    m_sheet = new KeyboardSheet(title, page->keyBindings(), depth() > 1, this);
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->open();
}

KeyboardSheet* ScreenStack::keyboardSheet() const { return m_sheet; }

#include "moc_screenstack.cpp"
