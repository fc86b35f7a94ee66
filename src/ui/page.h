#pragma once

#include "keybindings.h"

#include "model/undohistory.h"

#include <QWidget>
#include <functional>

class QAbstractButton;
class QLabel;
class QShortcut;
class QHBoxLayout;
class QMenu;
class QToolButton;
class QVBoxLayout;
class ScreenStack;
class SnackBar;
class Store;

// One screen of the screen stack: an optional title bar (back control, title,
// tool buttons with tooltips), the content, an optional floating button at the
// bottom right and a snack bar.
class Page : public QWidget {
    Q_OBJECT
public:
    // An empty title means no title bar (the home screen).
    explicit Page(const QString& title = QString(), QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    // Adds a tool button to the right of the title; its tooltip and accessible
    // name are the action's name, the tooltip with its keys, which press it.
    // When the bar is too narrow for them all, the last ones move into a
    // "More actions" menu at its end (objectName "MoreButton"); their keys
    // still press them. A screen shows and hides them with setTitleActionShown.
    QToolButton* addTitleAction(const QIcon& icon, const QString& name, std::function<void()> onClick,
                                const QList<QKeySequence>& keys = {});
    // Shows or hides a tool button added above (as its screen's state asks).
    void setTitleActionShown(QToolButton* button, bool shown);
    QToolButton* backButton() const { return m_back; }
    bool hasTitleBar() const { return m_titleBar != nullptr; }
    // Puts a widget between the title and the tool buttons (e.g. a status
    // chip); the title bar takes ownership. Needs a title bar.
    void addTitleBarWidget(QWidget* widget);

    // The content area below the title bar.
    QWidget* content() const { return m_content; }
    QVBoxLayout* contentLayout() const;

    // A round button floating over the bottom of the content: at the right
    // corner, or centred with Qt::AlignHCenter.
    void setFloatingButton(QWidget* button, Qt::Alignment alignment = Qt::AlignRight);
    QWidget* floatingButton() const { return m_floating; }
    // Lets Enter press the button too (tool buttons and buttons outside
    // dialogs take only Space); done for the title bar and floating buttons.
    static void pressOnEnter(QAbstractButton* button);

    // The screen's keys, declared once: the keyboard sheet lists them and the
    // buttons they press name them in their tooltips. They work while the
    // focus is anywhere on this screen (not in its dialogs).
    QShortcut* addShortcut(const QList<QKeySequence>& keys, const QString& description, std::function<void()> action);
    // Keys that press a button (when it is shown and enabled); the button's
    // tooltip becomes "description (keys)", its accessible name the description.
    void bindButton(QAbstractButton* button, const QList<QKeySequence>& keys, const QString& description);
    // Keys a control of this screen handles itself (a list's arrows).
    void declareKeys(const QString& keys, const QString& description);
    const QList<KeyBinding>& keyBindings() const { return m_keyBindings; }
    // A new name for a button (a tooltip that follows the state), keeping the
    // keys bound to it.
    static void setButtonName(QAbstractButton* button, const QString& name);
    // Names keys that reach the button some other way (a key of one control).
    static void setButtonKeys(QAbstractButton* button, const QString& keys);

    void showSnackBar(const QString& text, int durationMs = 4000);
    // Runs an action that may fail (a store write, a reload): a failure shows
    // prefix + its message in the snack bar instead of escaping into the
    // event loop. Returns whether the action completed.
    bool runShowingError(const std::function<void()>& action, const QString& prefix = QString());
    SnackBar* snackBar() const { return m_snackBar; }

    // Undo of this screen's changes, in memory while the screen is open.
    UndoHistory& undoHistory() { return m_undo; }
    // Turns undo on: Ctrl+Z undoes the last change, Ctrl+Shift+Z redoes it;
    // refresh draws the screen again after either.
    void enableUndo(std::function<void()> refresh);
    // Runs a change of the record under key in store, as runShowingError
    // does. The change returns nothing when it wrote nothing, else the message
    // that reports it (may be empty); the change is then kept for undo and
    // the message shown with an "Undo" button. Returns whether it wrote.
    bool runUndoable(Store& store, const StoreKey& key, const std::function<std::optional<QString>()>& change,
                     const QString& errorPrefix = QString());
    // For the changes above: message when wrote, else nothing.
    static std::optional<QString> reportIf(bool wrote, const QString& message) {
        return wrote ? std::optional<QString>(message) : std::nullopt;
    }
    // A change written elsewhere, for undo: shown as runUndoable shows it.
    void reportChange(RecordChange change);
    void undoLast();
    void redoLast();

    ScreenStack* screenStack() const;

    // The first control Tab reaches inside part of this screen (the content,
    // the whole screen); none when it has none that is shown and enabled.
    QWidget* firstControlIn(QWidget* part) const;
    // For a screen whose content comes after it is shown (it loads): when the
    // focus waits on the back arrow, or nowhere, for want of a control, it
    // goes to the content's first control.
    void settleFocus();

    // The back control, Escape and Alt+Left come here. The default closes the
    // screen; screens that must ask first override it.
    virtual void requestBack();
    // Closes this screen without asking.
    void close();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeFloatingButton();
    void fitTitleActions();
    void scheduleFit();
    void fillMoreMenu(QMenu* menu) const;
    QWidget* m_titleBar = nullptr;
    QLabel* m_titleLabel = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_lastTitleButton = nullptr;
    QHBoxLayout* m_actions = nullptr;
    QList<QToolButton*> m_titleButtons;
    QToolButton* m_more = nullptr;
    bool m_fitting = false;
    bool m_fitPending = false;
    QWidget* m_content;
    QWidget* m_floating = nullptr;
    Qt::Alignment m_floatingAlignment = Qt::AlignRight;
    SnackBar* m_snackBar;
    QList<KeyBinding> m_keyBindings;
    UndoHistory m_undo;
    std::function<void()> m_afterUndo;
};
