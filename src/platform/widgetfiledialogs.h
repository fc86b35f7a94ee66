#pragma once

#include "filedialogs.h"

class QWidget;

// The toolkit's own save and open dialogs, modal to the given window. Both
// start in the user's documents folder.
class WidgetFileDialogs : public FileDialogs {
public:
    explicit WidgetFileDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParentWidget(QWidget* parent) { m_parent = parent; }

    std::optional<QString> saveFile(const QString& title, const QString& suggestedName, const QString& filter) override;
    std::optional<QString> openFile(const QString& title, const QString& filter) override;

private:
    QWidget* m_parent;
};
