#pragma once

#include <QString>
#include <optional>

// Save and open file dialogs with one file-type filter (e.g. "CSV (*.csv)").
// Nothing chosen (the user cancelled) is std::nullopt.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual std::optional<QString> saveFile(const QString& title, const QString& suggestedName,
                                            const QString& filter) = 0;
    virtual std::optional<QString> openFile(const QString& title, const QString& filter) = 0;
};
