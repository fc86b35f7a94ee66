/*
 * Saves generated content under a path the user picks and turns exceptions into a message. The
 * content is prepared before the dialog opens, and writeWholeFile() then receives the path and the
 * writer. The byte-array overload wraps its result in such a writer and calls the streaming one,
 * so both share one error path.
 */
#include "fileexport.h"

#include "csvwriter.h"

#include "model/messagesink.h"
#include "platform/filedialogs.h"
#include "platform/localzone.h"
#include "store/apperror.h"
#include "wholefile.h"

#include <memory>

QString timestampedFileName(const QString& base, const QDateTime& now, const QString& extension) {
    const QDate date = localDateOf(now);
    const QTime time = localTimeOf(now);
    QByteArray stamp;
    // Fixed widths keep the stamps sortable as text: 3 February 2025, 9:05:07 becomes
    // 20250203_090507.
    appendZeroPadded(stamp, date.year(), 4);
    appendZeroPadded(stamp, date.month(), 2);
    appendZeroPadded(stamp, date.day(), 2);
    stamp += '_';
    appendZeroPadded(stamp, time.hour(), 2);
    appendZeroPadded(stamp, time.minute(), 2);
    appendZeroPadded(stamp, time.second(), 2);
    return base + QLatin1Char('_') + QString::fromLatin1(stamp) + QLatin1Char('.') + extension;
}

QString failureText(const std::exception& e) {
    if (const auto* app = dynamic_cast<const AppError*>(&e)) return app->message();
    return QString::fromUtf8(e.what());
}

bool exportToFile(const ExportTarget& target, FileDialogs& files, MessageSink& messages,
                  const std::function<QByteArray()>& build) {
    return exportToFile(target, files, messages, [&]() -> ByteWriter {
        // build() runs within prepare, so its failure comes before any dialog. The returned writer
        // shares ownership of the bytes, which must outlive this lambda.
        auto bytes = std::make_shared<const QByteArray>(build());
        return [bytes](ByteSink& sink) { sink.write(*bytes); };
    });
}

bool exportToFile(const ExportTarget& target, FileDialogs& files, MessageSink& messages,
                  const std::function<ByteWriter()>& prepare) {
    try {
        const ByteWriter write = prepare();
        const auto path = files.saveFile(target.dialogTitle, target.suggestedName, target.filter);
        if (!path) return false;
        writeWholeFile(*path, write);
        return true;
    } catch (const std::exception& e) {
        messages.showMessage(target.failurePrefix + failureText(e));
    }
    return false;
}
