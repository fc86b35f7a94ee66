#pragma once

#include "bytesink.h"
#include "storesnapshot.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

class Clock;
class FileDialogs;
class MessageSink;
class StoreManager;

// The JSON backup of all four stores (schema version 2) and its restore.
class RawBackupService {
public:
    struct Outcome {
        bool ok = false;
        QString message;  // the user-visible text; empty when there is none
    };

    // The backup document as UTF-8 bytes: members in their fixed order, two
    // spaces of indentation, non-ASCII written as itself. exportedAt is the
    // moment of the export. Fails with an AppError when a to-do or meeting
    // record holds a member of the wrong type or a value JSON cannot carry.
    static QByteArray buildBackup(const StoreSnapshot& content, const QDateTime& exportedAt);
    // The same, opening the four stores through the manager.
    static QByteArray buildBackup(StoreManager& stores, const QDateTime& exportedAt);
    // The same document written as a stream: makes (and checks) all but the
    // time entries now, failing as buildBackup does before a byte is written,
    // and returns the writer, which writes the entries row by row from the
    // store. The content or stores must outlive the writer.
    static ByteWriter prepareBackup(const StoreSnapshot& content, const QDateTime& exportedAt);
    static ByteWriter prepareBackup(StoreManager& stores, const QDateTime& exportedAt);
    // "plum_wick_time_backup_" + yyyyMMdd_HHmm of now + ".json".
    static QString suggestedFileName(const QDateTime& now);
    static const QString FileFilter;  // "JSON (*.json)", the dialogs' one file type

    // The backup in fileBytes parsed, checked and converted, touching no
    // store: its content, or the message that refuses it.
    struct Reading {
        std::optional<StoreSnapshot> content;
        QString refusal;
    };
    static Reading readBackup(const QByteArray& fileBytes);
    // How deeply a backup document may nest, the document itself being level
    // 0: well above what a store can hold (a record nested MaxValueDepth
    // levels lies at level MaxValueDepth + 1), far below what exhausts a stack.
    static constexpr int MaxDocumentDepth = 1000;

    // Replaces the content of the four stores with the backup in fileBytes,
    // all or nothing: every element is converted and checked before any store
    // is touched, and the new store files replace the old ones together
    // (StoreManager::replaceAll), so a backup or a write that fails anywhere,
    // or a crash, leaves all four stores as they were.
    static Outcome restoreBackup(StoreManager& stores, const QByteArray& fileBytes);

    // The screen's operations: dialog, file and messages. exportBackup shows
    // only its failures ("Export failed: ..."); the screen announces success.
    static bool exportBackup(StoreManager& stores, const Clock& clock, FileDialogs& files, MessageSink& messages);
    static bool importBackup(StoreManager& stores, FileDialogs& files, MessageSink& messages);

    static const QString ImportedMessage;
};
