/*
 * Restores a backup file in two stages: the bytes are first checked, parsed and converted
 * completely into a StoreSnapshot, and only then do the stores get replaced from it. Any refusal
 * in the first stage therefore leaves the stores as they were. The helpers report bad content by
 * throwing AppError with the element named in the text, and readBackup turns that into a refusal.
 * restoreBackup joins the two stages, and importBackup puts the file dialog and the closing
 * message around them.
 */
#include "backupjson.h"
#include "model/messagesink.h"
#include "model/recordfields.h"
#include "platform/filedialogs.h"
#include "rawbackupservice.h"
#include "store/apperror.h"
#include "store/storemanager.h"
#include "store/valuecodec.h"
#include "wholefile.h"

#include <algorithm>
#include <climits>

using namespace backupjson;

namespace {
// Typed reads of one member: missing and null read as none; any other type
// than the backup format's fails the restore.
std::optional<QString> optText(const Json& o, const char* name, const QString& what) {
    auto it = o.find(name);
    if (it == o.end() || it->is_null()) return std::nullopt;
    if (!it->is_string())
        throw AppError(
            QStringLiteral("%1 holds %2 as \"%3\", where text belongs.").arg(what, typeName(*it), QLatin1String(name)));
    return qstr(it->get_ref<const std::string&>());
}

std::optional<qint64> optInt(const Json& o, const char* name, const QString& what) {
    auto it = o.find(name);
    if (it == o.end() || it->is_null()) return std::nullopt;
    // An unsigned number above INT64_MAX counts as an integer for the JSON library, but reading it
    // as qint64 would wrap it to a negative value, so it is refused as well.
    if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<std::uint64_t>() > std::uint64_t(INT64_MAX)))
        throw AppError(QStringLiteral("%1 holds %2 as \"%3\", where an integer belongs.")
                           .arg(what, typeName(*it), QLatin1String(name)));
    return it->get<qint64>();
}

std::optional<bool> optBool(const Json& o, const char* name, const QString& what) {
    auto it = o.find(name);
    if (it == o.end() || it->is_null()) return std::nullopt;
    if (!it->is_boolean())
        throw AppError(QStringLiteral("%1 holds %2 as \"%3\", where true or false belongs.")
                           .arg(what, typeName(*it), QLatin1String(name)));
    return it->get<bool>();
}

// Missing and null both fail here, but an empty string is accepted.
QString reqText(const Json& o, const char* name, const QString& what) {
    auto v = optText(o, name, what);
    if (!v) throw AppError(QStringLiteral("%1 has no \"%2\".").arg(what, QLatin1String(name)));
    return *v;
}

namespace rf = recordfields;

std::optional<int> sortOrderOf(const Json& o, rf::Field field, const QString& what) {
    // A missing order becomes 0, so the result holds a number in every case. Clamping comes before
    // the narrowing to int: 3000000000 becomes 2147483647 instead of wrapping.
    const auto v = optInt(o, field.name, what);
    return int(std::clamp<qint64>(v.value_or(0), INT_MIN, INT_MAX));
}

std::shared_ptr<TaskCategory> taskCategoryFromMap(const Json& o, int index) {
    // The index counts from 0, the messages from 1.
    const QString what = QStringLiteral("Task %1").arg(index + 1);
    QList<SubTaskItem> subs;
    auto st = o.find(rf::task::subTasks.name);
    // A member that is missing or is no list leaves the task without sub-tasks; it does not fail
    // the restore.
    if (st != o.end() && st->is_array()) {
        for (const Json& s : *st) {
            if (!s.is_object()) continue;
            // Counts the sub-tasks kept so far, not positions in the file: in [5, {...}] the
            // object is called sub-task 1.
            const QString sw = what + QStringLiteral(", sub-task ") + QString::number(subs.size() + 1);
            subs.append(SubTaskItem(
                optText(s, rf::subtask::name.name, sw).value_or(QString::fromUtf8(rf::subtask::RestoredName)),
                optText(s, rf::subtask::id.name, sw), sortOrderOf(s, rf::subtask::sortOrder, sw)));
        }
    }
    QList<ActivityTag> acts;
    auto at = o.find(rf::task::activities.name);
    if (at != o.end() && at->is_array()) {
        for (const Json& a : *at) {
            if (!a.is_object()) continue;
            const QString aw = what + QStringLiteral(", activity ") + QString::number(acts.size() + 1);
            acts.append(ActivityTag(
                optText(a, rf::activity::label.name, aw).value_or(QString::fromUtf8(rf::activity::RestoredLabel)),
                optText(a, rf::activity::id.name, aw),
                optBool(a, rf::activity::isPinnedQuick.name, aw).value_or(rf::activity::RestoredPinnedQuick),
                sortOrderOf(a, rf::activity::sortOrder, aw)));
        }
    }
    const auto color = optInt(o, rf::task::color.name, what);
    return std::make_shared<TaskCategory>(
        optText(o, rf::task::name.name, what).value_or(QString::fromUtf8(rf::task::RestoredName)),
        optText(o, rf::task::id.name, what), color ? std::optional<quint32>(quint32(*color)) : std::nullopt,
        std::move(subs), std::move(acts), std::nullopt);
}

// Separates two failures: an absent time is reported by member name, an unreadable one by quoting
// its text.
QDateTime timeOf(const Json& o, rf::Field field, const QString& what) {
    const QString text = reqText(o, field.name, what);
    const auto t = parseIsoDateTime(text);
    if (!t) throw AppError(QStringLiteral("Invalid date format: %1").arg(text));
    return *t;
}

std::shared_ptr<AppointmentModel> appointmentFromMap(const Json& o, int index) {
    using namespace rf::entry;
    // Both times, the task id and the activity id are required below; the sub-task id and the note
    // may be missing or null.
    const QString what = QStringLiteral("Time entry %1").arg(index + 1);
    return std::make_shared<AppointmentModel>(timeOf(o, startTime, what), timeOf(o, endTime, what),
                                              reqText(o, taskId.name, what), optText(o, subTaskId.name, what),
                                              reqText(o, activityId.name, what), optText(o, note.name, what));
}

// To-do and meeting elements: the id rule, the defaults and the type checks,
// then the record as a store map under its id as found.
KeyedValues importRecords(Json& array, RecordKind kind) {
    const QString what = kind == RecordKind::todo ? QStringLiteral("A to-do") : QStringLiteral("A meeting");
    KeyedValues out;
    for (Json& element : array) {
        if (!element.is_object()) continue;
        const auto id = optText(element, "id", what);
        // An element without a usable id is passed over silently, but an id that is not text has
        // already thrown above. Trimming serves this test alone: the key keeps its surrounding
        // spaces.
        if (!id || id->trimmed().isEmpty()) continue;
        // The store refuses longer keys; refusing here keeps the stores intact.
        if (id->toUtf8().size() > 255) throw AppError(QStringLiteral("%1 has an id longer than 255 bytes.").arg(what));
        // Checked before the conversion below recurses through it, and
        // because the store could not read such a record back.
        try {
            checkStorableDepth(element);
        } catch (const AppError&) {
            // Thrown anew because the original text speaks only of "a value" and does not say
            // which kind of record holds it.
            throw AppError(
                QStringLiteral("%1 holds a value nested more than %2 levels deep.").arg(what).arg(MaxValueDepth));
        }
        // The id was copied out earlier, so it survives the move.
        Json record = std::move(element);  // the document is not read again
        // Defaults go in before the conversion, so the stored map contains them. Two elements with
        // the same id both end up in the list.
        applyDefaults(record, kind, *id);
        out.emplace_back(StoreKey(*id), fromJson(record));
    }
    return out;
}

// The version found in the file, for the refusal message: text without its quotes, anything else
// as JSON, so 3 gives "3". A value too deep to dump is described by its type instead.
QString schemaText(const Json& doc) {
    auto it = doc.find("schemaVersion");
    if (it == doc.end()) return QStringLiteral("null");
    if (it->is_string()) return qstr(it->get_ref<const std::string&>());
    try {
        checkStorableDepth(*it);  // dump() recurses
    } catch (const AppError&) {
        return typeName(*it);
    }
    return qstr(it->dump());
}

// The parsed document's content, converted and checked in full.
StoreSnapshot convert(Json& doc) {
    // The four members must exist as arrays, which readBackup has checked. The document is taken
    // by non-const reference because importRecords moves its elements out, so it can be converted
    // only once.
    StoreSnapshot plan;
    int i = 0;
    for (const Json& t : doc.at("taskCategories")) {
        if (t.is_object()) plan.tasks.append(taskCategoryFromMap(t, i));
        // Counts skipped elements too, so the number in a message is the position in the file: in
        // [null, {...}] the object is "Task 2".
        ++i;
    }
    i = 0;
    for (const Json& a : doc.at("appointments")) {
        if (a.is_object()) plan.entries.append(appointmentFromMap(a, i));
        ++i;
    }
    plan.todos = importRecords(doc.at("todos"), RecordKind::todo);
    plan.meetings = importRecords(doc.at("meetings"), RecordKind::meeting);
    return plan;
}

// Parses the document, refusing it as soon as it nests deeper than any
// backup can: a deeper document is not refused later but copied, compared
// and freed by recursive code, which a few ten thousand levels would take
// past the end of the stack.
Json parseLimited(const QByteArray& bytes) {
    const Json::parser_callback_t limit = [](int depth, Json::parse_event_t, Json&) {
        if (depth > RawBackupService::MaxDocumentDepth)
            throw AppError(QStringLiteral("The backup is nested more than %1 levels deep.")
                               .arg(RawBackupService::MaxDocumentDepth));
        // True keeps the parsed value; false would drop it from the document. Going too deep
        // leaves the parser by exception instead.
        return true;
    };
    return Json::parse(bytes.constBegin(), bytes.constEnd(), limit);
}

// Messages without the prefix, such as those of other standard exceptions, pass unchanged.
QString jsonErrorText(const std::exception& e) {
    // nlohmann prefixes its messages with "[json.exception.<kind>.<id>] ".
    QString text = QString::fromUtf8(e.what());
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1String("] "));
        if (close > 0) text = text.mid(close + 2);
    }
    return text;
}
}  // namespace

// Never touches a store. Wrong structure is returned as a plain refusal, while problems found in
// parsing or converting are thrown and get "Import failed: " in front.
RawBackupService::Reading RawBackupService::readBackup(const QByteArray& fileBytes) {
    try {
        // Checked in place: a decoded copy of the whole file would only be
        // thrown away.
        if (!QByteArrayView(fileBytes).isValidUtf8())
            throw AppError(QStringLiteral("Invalid UTF-8 text: malformed byte sequence."));
        Json doc = parseLimited(fileBytes);
        if (!doc.is_object()) return {std::nullopt, QStringLiteral("Invalid backup format.")};
        auto version = doc.find("schemaVersion");
        // Compared as a number, so 2 and 2.0 both pass, while the text "2" is refused.
        if (version == doc.end() || !version->is_number() || version->get<double>() != 2.0)
            return {std::nullopt, QStringLiteral("Unsupported backup schema version: ") + schemaText(doc)};
        // Tested before convert, which fetches these members without asking whether they are
        // there.
        for (const char* member : {"taskCategories", "appointments", "todos", "meetings"}) {
            auto it = doc.find(member);
            if (it == doc.end() || !it->is_array())
                return {std::nullopt, QStringLiteral("Backup missing required fields.")};
        }
        return {convert(doc), QString()};
    } catch (const AppError& e) {
        return {std::nullopt, QStringLiteral("Import failed: ") + e.message()};
    } catch (const std::exception& e) {
        return {std::nullopt, QStringLiteral("Import failed: ") + jsonErrorText(e)};
    }
}

// Hands the stores nothing unless the whole file could be read. An exception from the replacement
// becomes a failed outcome, so callers get a text either way.
RawBackupService::Outcome RawBackupService::restoreBackup(StoreManager& stores, const QByteArray& fileBytes) {
    Reading reading = readBackup(fileBytes);
    if (!reading.content) return {false, reading.refusal};
    try {
        stores.replaceAll(reading.content->storeContents());
        return {true, ImportedMessage};
    } catch (const AppError& e) {
        return {false, QStringLiteral("Import failed: ") + e.message()};
    } catch (const std::exception& e) {
        return {false, QStringLiteral("Import failed: ") + QString::fromLocal8Bit(e.what())};
    }
}

bool RawBackupService::importBackup(StoreManager& stores, FileDialogs& files, MessageSink& messages) {
    const auto path = files.openFile(QStringLiteral("Open backup"), FileFilter);
    // Cancelling is no failure, so it returns without a message; from here on exactly one message
    // is shown, for success as well.
    if (!path) return false;
    Outcome outcome;
    try {
        // restoreBackup turns its own errors into an outcome, so the handler below is there for
        // reading the file.
        outcome = restoreBackup(stores, readWholeFile(*path));
    } catch (const AppError& e) {
        outcome = {false, QStringLiteral("Import failed: ") + e.message()};
    }
    messages.showMessage(outcome.message);
    return outcome.ok;
}
