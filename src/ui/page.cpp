#include "page.h"

#include "icons.h"
#include "screenstack.h"
#include "snackbar.h"

#include "store/store.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {
const char* const KeysProperty = "boundKeys";
// Set on a title button hidden for want of room, not by its screen: the
// "More actions" menu lists it and its keys still press it.
const char* const OverflowedProperty = "overflowed";
// Set on a title button its screen hides.
const char* const HiddenByScreenProperty = "hiddenByScreen";
// The least width the title keeps when the tool buttons need the rest.
constexpr int TitleRoom = 56;

// The title, cut with an ellipsis where the tool buttons leave it too little
// room; then the whole title is its tooltip. It never squeezes the buttons.
class TitleLabel : public QLabel {
public:
    TitleLabel(const QString& text, QWidget* parent) : QLabel(parent) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setFullText(text);
    }
    void setFullText(const QString& text) {
        m_full = text;
        setAccessibleName(text);
        relabel();
        updateGeometry();
    }
    const QString& fullText() const { return m_full; }
    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(m_full) + 2 * margin(), QLabel::sizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        relabel();
    }
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) relabel();
    }

private:
    void relabel() {
        const QString shown = fontMetrics().elidedText(m_full, Qt::ElideRight, contentsRect().width());
        if (shown != text()) setText(shown);
        setToolTip(shown == m_full ? QString() : m_full);
    }
    QString m_full;
};

class EnterPresses : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->isEnabled()) return false;
        button->click();
        return true;
    }
};
}  // namespace

void Page::pressOnEnter(QAbstractButton* button) {
    static EnterPresses* filter = new EnterPresses(qApp);
    button->installEventFilter(filter);
}

Page::Page(const QString& title, QWidget* parent) : QWidget(parent), m_content(new QWidget(this)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (!title.isEmpty()) {
        m_titleBar = new QWidget(this);
        m_titleBar->setObjectName(QStringLiteral("TitleBar"));
        m_titleBar->setAttribute(Qt::WA_StyledBackground, true);
        m_titleBar->setFixedHeight(56);
        auto* bar = new QHBoxLayout(m_titleBar);
        bar->setContentsMargins(8, 0, 8, 0);
        bar->setSpacing(4);
        m_back = new QToolButton(m_titleBar);
        m_back->setIcon(icons::arrowBack(Qt::white));
        m_back->setObjectName(QStringLiteral("BackButton"));
        m_back->setIconSize(QSize(22, 22));
        m_back->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_back->setToolTip(tr("Back (Esc or Alt+Left)"));
        m_back->setAccessibleName(tr("Back"));
        m_back->setFocusPolicy(Qt::StrongFocus);
        connect(m_back, &QToolButton::clicked, this, [this] { requestBack(); });
        pressOnEnter(m_back);
        m_titleLabel = new TitleLabel(title, m_titleBar);
        m_titleLabel->setObjectName(QStringLiteral("TitleText"));
        m_actions = new QHBoxLayout;
        m_actions->setSpacing(2);
        bar->addWidget(m_back);
        bar->addSpacing(8);
        bar->addWidget(m_titleLabel, 1);
        bar->addLayout(m_actions);
        outer->addWidget(m_titleBar);
        m_titleBar->installEventFilter(this);  // its layout requests: see eventFilter
    }
    auto* contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    outer->addWidget(m_content, 1);
    m_snackBar = new SnackBar(this);
    // The floating button moves up while a message is shown, so neither covers the other.
    m_snackBar->installEventFilter(this);
}

void Page::setTitle(const QString& title) {
    if (m_titleLabel) static_cast<TitleLabel*>(m_titleLabel)->setFullText(title);
}

QString Page::title() const {
    return m_titleLabel ? static_cast<const TitleLabel*>(m_titleLabel)->fullText() : QString();
}

QToolButton* Page::addTitleAction(const QIcon& icon, const QString& name, std::function<void()> onClick,
                                  const QList<QKeySequence>& keys) {
    Q_ASSERT(m_actions);
    auto* button = new QToolButton(m_titleBar);
    button->setIcon(icon);
    button->setIconSize(QSize(22, 22));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setFocusPolicy(Qt::StrongFocus);
    connect(button, &QToolButton::clicked, this, [fn = std::move(onClick)] { fn(); });
    pressOnEnter(button);
    if (!m_more) {
        m_more = new QToolButton(m_titleBar);
        m_more->setObjectName(QStringLiteral("MoreButton"));
        m_more->setIcon(icons::moreVert(Qt::white));
        m_more->setIconSize(QSize(22, 22));
        m_more->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_more->setFocusPolicy(Qt::StrongFocus);
        m_more->setPopupMode(QToolButton::InstantPopup);
        setButtonName(m_more, tr("More actions"));
        auto* menu = new QMenu(m_more);
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillMoreMenu(menu); });
        m_more->setMenu(menu);
        pressOnEnter(m_more);
        m_more->hide();
        m_actions->addWidget(m_more);
    }
    m_actions->insertWidget(m_actions->indexOf(m_more), button);
    m_titleButtons.append(button);
    button->installEventFilter(this);  // its screen showing or hiding it
    scheduleFit();
    if (keys.isEmpty())
        setButtonName(button, name);
    else
        bindButton(button, keys, name);
    // Tab reads the title bar first, left to right, although the screen's
    // content was built before its tool buttons.
    QWidget* before = m_lastTitleButton ? m_lastTitleButton : m_back;
    if (before) QWidget::setTabOrder(before, button);
    QWidget::setTabOrder(button, m_more);
    m_lastTitleButton = button;
    return button;
}

void Page::addTitleBarWidget(QWidget* widget) {
    Q_ASSERT(m_titleBar);
    auto* bar = static_cast<QHBoxLayout*>(m_titleBar->layout());
    const bool shown = !widget->isHidden();
    widget->setParent(m_titleBar);
    widget->setVisible(shown);  // a new parent hides it
    bar->insertWidget(bar->indexOf(m_titleLabel) + 1, widget, 0, Qt::AlignVCenter);
    scheduleFit();
    // Tab reaches it after the back control, before the tool buttons.
    if (m_back) QWidget::setTabOrder(m_back, widget);
}

QVBoxLayout* Page::contentLayout() const { return static_cast<QVBoxLayout*>(m_content->layout()); }

void Page::setFloatingButton(QWidget* button, Qt::Alignment alignment) {
    m_floating = button;
    m_floatingAlignment = alignment;
    if (auto* b = qobject_cast<QAbstractButton*>(button)) pressOnEnter(b);  // installed once however often set
    button->setParent(this);
    button->show();
    placeFloatingButton();
}

QShortcut* Page::addShortcut(const QList<QKeySequence>& keys, const QString& description,
                             std::function<void()> action) {
    QShortcut* first = nullptr;
    for (const QKeySequence& seq : keys) {
        auto* shortcut = new QShortcut(seq, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [action] { action(); });
        if (!first) first = shortcut;
    }
    declareKeys(keybindings::text(keys), description);
    return first;
}

void Page::bindButton(QAbstractButton* button, const QList<QKeySequence>& keys, const QString& description) {
    button->setProperty(KeysProperty, keybindings::text(keys));
    setButtonName(button, description);
    QPointer<QAbstractButton> target(button);
    addShortcut(keys, description, [target] {
        if (target && (target->isVisible() || target->property(OverflowedProperty).toBool()) && target->isEnabled())
            target->click();
    });
}

void Page::declareKeys(const QString& keys, const QString& description) {
    const KeyBinding binding{keys, description};
    if (!m_keyBindings.contains(binding)) m_keyBindings.append(binding);
}

void Page::setButtonKeys(QAbstractButton* button, const QString& keys) {
    button->setProperty(KeysProperty, keys);
    if (!button->accessibleName().isEmpty()) setButtonName(button, button->accessibleName());
}

void Page::setButtonName(QAbstractButton* button, const QString& name) {
    const QString keys = button->property(KeysProperty).toString();
    button->setToolTip(keybindings::withKeys(name, keys));
    button->setAccessibleName(name);
    button->setAccessibleDescription(keys.isEmpty() ? QString() : tr("Shortcut: %1").arg(keys));
}

void Page::showSnackBar(const QString& text, int durationMs) { m_snackBar->showMessage(text, durationMs); }

bool Page::runShowingError(const std::function<void()>& action, const QString& prefix) {
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        // AppError's what() is its message in UTF-8.
        showSnackBar(prefix + QString::fromUtf8(e.what()));
        return false;
    }
}

void Page::enableUndo(std::function<void()> refresh) {
    if (m_afterUndo) return;
    m_afterUndo = refresh ? std::move(refresh) : [] {};
    addShortcut(keybindings::undoKeys(), tr("Undo the last change"), [this] { undoLast(); });
    addShortcut(keybindings::redoKeys(), tr("Redo the change undone last"), [this] { redoLast(); });
}

bool Page::runUndoable(Store& store, const StoreKey& key, const std::function<std::optional<QString>()>& change,
                       const QString& errorPrefix) {
    const std::optional<Value> before = undo::recordAt(store, key);
    std::optional<QString> message;
    if (!runShowingError([&] { message = change(); }, errorPrefix) || !message) return false;
    std::optional<Value> after = undo::recordAt(store, key);
    // A key that held nothing, or a record left as it was: nothing to undo.
    if ((!before && !after) || undo::sameRecord(before, after)) return true;
    reportChange(RecordChange{store.name(), key, before, std::move(after), *message});
    return true;
}

void Page::reportChange(RecordChange change) {
    const QString message = change.message;
    const int id = m_undo.push(std::move(change));
    if (message.isEmpty()) {
        // The message shown reports an older change, which Undo would no longer reach.
        m_snackBar->dropAction();
        return;
    }
    m_snackBar->showMessage(message, 4000, tr("Undo"), [this, id] {
        std::optional<RecordChange> undone;
        if (!runShowingError([&] { undone = m_undo.undoIfNewest(id); }, tr("Could not undo: "))) return;
        if (!undone) return;
        if (m_afterUndo) m_afterUndo();
        showSnackBar(tr("Undone: %1").arg(undone->message));
    });
}

void Page::undoLast() {
    std::optional<RecordChange> undone;
    if (!runShowingError([&] { undone = m_undo.undo(); }, tr("Could not undo: "))) return;
    if (!undone) {
        showSnackBar(tr("Nothing to undo."));
        return;
    }
    if (m_afterUndo) m_afterUndo();
    showSnackBar(undone->message.isEmpty() ? tr("Undone.") : tr("Undone: %1").arg(undone->message));
}

void Page::redoLast() {
    std::optional<RecordChange> redone;
    if (!runShowingError([&] { redone = m_undo.redo(); }, tr("Could not redo: "))) return;
    if (!redone) {
        showSnackBar(tr("Nothing to redo."));
        return;
    }
    if (m_afterUndo) m_afterUndo();
    showSnackBar(redone->message.isEmpty() ? tr("Redone.") : tr("Redone: %1").arg(redone->message));
}

ScreenStack* Page::screenStack() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* s = qobject_cast<ScreenStack*>(w)) return s;
    return nullptr;
}

void Page::requestBack() { close(); }

QWidget* Page::firstControlIn(QWidget* part) const {
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (part != this && !part->isAncestorOf(w)) continue;
        if (qobject_cast<QScrollArea*>(w)) continue;  // a frame around controls, not one
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled()) return w;
    }
    return nullptr;
}

void Page::settleFocus() {
    if (!isVisible()) return;
    QWidget* focus = window()->focusWidget();
    if (focus && focus != this && focus != m_back) return;
    if (QWidget* first = firstControlIn(m_content)) first->setFocus(Qt::OtherFocusReason);
}

void Page::close() {
    if (ScreenStack* s = screenStack(); s && s->top() == this) s->pop();
}

void Page::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeFloatingButton();
    fitTitleActions();
}

bool Page::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_snackBar && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        placeFloatingButton();
    // A child of the bar that changed its size or was shown or hidden (a
    // status chip) asks the bar to lay out again.
    if (watched == m_titleBar && event->type() == QEvent::LayoutRequest && !m_fitting) scheduleFit();
    if (!m_fitting && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) &&
        m_titleButtons.contains(watched)) {
        // A tool button its screen showed or hid; room decides after.
        watched->setProperty(HiddenByScreenProperty, event->type() == QEvent::HideToParent);
        watched->setProperty(OverflowedProperty, false);
        scheduleFit();
    }
    return QWidget::eventFilter(watched, event);
}

void Page::setTitleActionShown(QToolButton* button, bool shown) {
    // Said here rather than by setVisible: a button already out of sight for
    // want of room would not tell the bar that its screen hid it too.
    button->setProperty(HiddenByScreenProperty, !shown);
    button->setProperty(OverflowedProperty, false);
    m_fitting = true;
    button->setVisible(shown);
    m_fitting = false;
    fitTitleActions();
}

void Page::scheduleFit() {
    if (m_fitPending) return;
    m_fitPending = true;
    QMetaObject::invokeMethod(this, &Page::fitTitleActions, Qt::QueuedConnection);
}

void Page::fitTitleActions() {
    m_fitPending = false;
    if (!m_more) return;
    auto* bar = static_cast<QHBoxLayout*>(m_titleBar->layout());
    // The room left by the margins, the title's least width and whatever
    // else the bar shows (the back control, a status chip).
    int room = width() - bar->contentsMargins().left() - bar->contentsMargins().right() - TitleRoom;
    for (int i = 0; i < bar->count(); ++i) {
        QLayoutItem* item = bar->itemAt(i);
        if (item->widget() != m_titleLabel && item->layout() != m_actions &&
            !(item->widget() && item->widget()->isHidden()))
            room -= item->sizeHint().width();
        room -= bar->spacing();
    }
    const int gap = m_actions->spacing();
    QList<QToolButton*> wanted;
    int need = -gap;
    for (QToolButton* b : m_titleButtons) {
        if (b->property(HiddenByScreenProperty).toBool()) continue;
        wanted.append(b);
        need += b->sizeHint().width() + gap;
    }
    const bool overflow = need > room;
    // In order from the left, as many as leave room for the menu's button.
    int used = overflow ? m_more->sizeHint().width() : 0;
    bool full = false;
    m_fitting = true;
    for (QToolButton* b : wanted) {
        full = full || (overflow && used + gap + b->sizeHint().width() > room);
        b->setProperty(OverflowedProperty, full);
        if (b->isHidden() != full) b->setVisible(!full);
        if (!full) used += gap + b->sizeHint().width();
    }
    if (m_more->isHidden() == overflow) m_more->setVisible(overflow);
    // What was shown or hidden asked the bar to lay out again; that is done
    // now, so the request does not come back as a fit that changes nothing.
    QCoreApplication::sendPostedEvents(m_titleBar, QEvent::LayoutRequest);
    m_fitting = false;
}

void Page::fillMoreMenu(QMenu* menu) const {
    menu->clear();
    for (QToolButton* b : m_titleButtons) {
        if (!b->property(OverflowedProperty).toBool()) continue;
        const QString keys = b->property(KeysProperty).toString();
        // The text after a tab is the menu's column of keys.
        QAction* action = menu->addAction(keys.isEmpty() ? b->accessibleName() : b->accessibleName() + u'\t' + keys);
        action->setEnabled(b->isEnabled());
        action->setCheckable(b->isCheckable());  // a view's segment says which view is shown
        action->setChecked(b->isChecked());
        QPointer<QToolButton> target(b);
        connect(action, &QAction::triggered, b, [target] {
            if (target) target->click();
        });
    }
}

void Page::placeFloatingButton() {
    if (!m_floating) return;
    const QSize size = m_floating->sizeHint().expandedTo(m_floating->minimumSize());
    const int margin = 24;
    const int bottom = m_snackBar && m_snackBar->isVisible() ? m_snackBar->height() + 16 : 0;
    const int x =
        m_floatingAlignment & Qt::AlignHCenter ? (width() - size.width()) / 2 : width() - size.width() - margin;
    m_floating->setGeometry(x, height() - size.height() - margin - bottom, size.width(), size.height());
    m_floating->raise();
}

#include "moc_page.cpp"
