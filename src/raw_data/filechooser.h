#pragma once

#include <QString>
#include <optional>

// One file type offered by a file dialog.
struct FileTypeFilter {
    QString label;
    QString mimeType;
    QString extension;
};

// The save and open dialogs the export and restore operations ask. The screen
// supplies the real dialogs; tests supply a fixed answer. No value means the
// user cancelled.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual std::optional<QString> chooseSavePath(const QString& suggestedName, const FileTypeFilter& type) = 0;
    virtual std::optional<QString> chooseOpenPath(const FileTypeFilter& type) = 0;
};
