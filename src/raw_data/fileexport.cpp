#include "fileexport.h"

#include "messagesink.h"
#include "platform/filedialogs.h"
#include "store/apperror.h"
#include "wholefile.h"

QString failureText(const std::exception& e) {
    if (const auto* app = dynamic_cast<const AppError*>(&e)) return app->message();
    return QString::fromUtf8(e.what());
}

bool exportToFile(const ExportTarget& target, FileDialogs& files, MessageSink& messages,
                  const std::function<QByteArray()>& build) {
    try {
        const QByteArray bytes = build();
        const auto path = files.saveFile(target.dialogTitle, target.suggestedName, target.filter);
        if (!path) return false;
        writeWholeFile(*path, bytes);
        return true;
    } catch (const std::exception& e) {
        messages.showMessage(target.failurePrefix + failureText(e));
    }
    return false;
}
