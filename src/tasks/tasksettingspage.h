#pragma once

#include "taskcatalogeditor.h"
#include "ui/page.h"

#include <QSet>

struct AppContext;
class ColorPickerDialog;
class ConfirmDialog;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class RenameTaskDialog;
class ReorderActivitiesPage;
class ReorderSubTasksPage;
class ReorderTasksPage;
class TaskCard;
class TextPromptDialog;

// "Task Settings": the task catalogue as expandable cards, with every edit
// written straight to the "taskCategories" store. It always shows the stored
// state: it redraws whenever the store reports a change.
class TaskSettingsPage : public Page {
    Q_OBJECT
public:
    explicit TaskSettingsPage(AppContext& ctx, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    QString errorText() const { return m_error; }
    bool isLoaded() const { return !m_loading && m_error.isEmpty() && m_editor.isValid(); }
    TaskCatalogEditor& editor() { return m_editor; }
    QList<TaskCard*> cards() const;
    void setExpanded(const QString& taskId, bool expanded);

    // What the screen's controls do; each returns the dialog or screen it opened
    // (null when nothing opened), so it can be driven without pixels.
    TextPromptDialog* openAddTaskDialog();
    RenameTaskDialog* openRenameTaskDialog(const StoreKey& task);
    ConfirmDialog* openDeleteTaskDialog(const StoreKey& task);
    ColorPickerDialog* openTaskColorPicker(const StoreKey& task);
    TextPromptDialog* openAddSubTaskDialog(const StoreKey& task);
    TextPromptDialog* openRenameSubTaskDialog(const StoreKey& task, int index);
    ConfirmDialog* openDeleteSubTaskDialog(const StoreKey& task, int index);
    TextPromptDialog* openAddActivityDialog(const StoreKey& task);
    TextPromptDialog* openRenameActivityDialog(const StoreKey& task, int index);
    ConfirmDialog* openDeleteActivityDialog(const StoreKey& task, int index);
    void togglePin(const StoreKey& task, int index);
    ReorderTasksPage* openReorderTasks();
    ReorderSubTasksPage* openReorderSubTasks(const StoreKey& task);
    ReorderActivitiesPage* openReorderActivities(const StoreKey& task);

private:
    void load();
    void scheduleRedraw();
    void redraw();
    void rebuildList();
    // Runs a change of the task under key (returning a refusal, or "" when
    // done) and keeps it for undo, reported with message.
    void changeTask(const StoreKey& key, const QString& message, const std::function<QString()>& change);
    void showRefusal(const QString& message);
    void present(QDialog* dialog);
    // Where the focus is in the list: a card's index and the index among its
    // focusable controls, or the add row; card -1 when it is elsewhere.
    struct ListFocus {
        static constexpr int AddRow = -2;
        int card = -1;
        int index = -1;
    };
    ListFocus listFocusOf(QWidget* widget) const;

    AppContext& m_ctx;
    TaskCatalogEditor m_editor;
    bool m_loading = true;
    QString m_error;
    bool m_redrawPending = false;
    QSet<QString> m_expanded;  // task ids

    QStackedWidget* m_states;  // shows one of the three views below
    QWidget* m_loadingView;
    QLabel* m_failed;
    QScrollArea* m_scroll;
    QWidget* m_listHost = nullptr;
    ListFocus m_focusBeforeDialog;  // restored by the redraw after a dialog's edit
    QToolButton* m_reorderAction;
};
