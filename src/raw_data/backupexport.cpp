#include "backupjson.h"
#include "fileexport.h"
#include "model/entryscan.h"
#include "model/recordfields.h"
#include "model/storenames.h"
#include "platform/clock.h"
#include "platform/localzone.h"
#include "rawbackupservice.h"
#include "store/apperror.h"
#include "store/storemanager.h"
#include "store/valuejson.h"

#include <memory>

using namespace backupjson;

const QString RawBackupService::ImportedMessage = QStringLiteral(
    "Backup imported. Note: meeting reminders may need resync\u2014open Meetings once if you use reminders.");

namespace {
namespace rf = recordfields;

Json optionalNumber(const std::optional<int>& i) { return i ? Json(*i) : Json(nullptr); }

Json subTaskToMap(const SubTaskItem& s) {
    Json o = Json::object();
    o[rf::subtask::id.name] = utf8(s.id);
    o[rf::subtask::name.name] = utf8(s.name);
    o[rf::subtask::sortOrder.name] = optionalNumber(s.sortOrder);
    return o;
}

Json activityToMap(const ActivityTag& a) {
    Json o = Json::object();
    o[rf::activity::id.name] = utf8(a.id);
    o[rf::activity::label.name] = utf8(a.label);
    o[rf::activity::isPinnedQuick.name] = a.isPinnedQuick;
    o[rf::activity::sortOrder.name] = optionalNumber(a.sortOrder);
    return o;
}

// A task's own order is left out: the restore orders tasks as listed.
Json taskCategoryToMap(const TaskCategory& t) {
    Json o = Json::object();
    o[rf::task::id.name] = utf8(t.id);
    o[rf::task::name.name] = utf8(t.name);
    o[rf::task::color.name] = std::uint64_t(t.color);
    Json subs = Json::array();
    for (const SubTaskItem& s : t.subTasks) subs.push_back(subTaskToMap(s));
    o[rf::task::subTasks.name] = std::move(subs);
    Json acts = Json::array();
    for (const ActivityTag& a : t.activities) acts.push_back(activityToMap(a));
    o[rf::task::activities.name] = std::move(acts);
    return o;
}

// A JSON string as the document's dump writes it: UTF-8 as itself, only the
// quote, the backslash and control characters escaped.
void appendJsonText(QByteArray& out, const QString& s) {
    const QByteArray bytes = s.toUtf8();
    out += '"';
    for (const char c : bytes) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[(c >> 4) & 0xF];
                out += hex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// The time entries as the "appointments" array, written row by row from the
// scan at the document's indentation: no JSON tree, nor the whole text, for
// the many entries.
void writeAppointments(ByteSink& sink, const EntryScan& entries) {
    QByteArray& out = sink.buffer();
    if (entries.size() == 0) {
        out += "[]";
        return;
    }
    // Each id's quoted text, made once.
    std::vector<QByteArray> ids(entries.idCount());
    const auto id = [&](quint32 n) -> const QByteArray& {
        if (ids[n].isEmpty()) appendJsonText(ids[n], entries.id(n));
        return ids[n];
    };
    const auto member = [&out](const char* name) {
        out += "      \"";
        out += name;
        out += "\": ";
    };
    out += '[';
    bool first = true;
    entries.forEach([&](const EntryRow& e) {
        out += first ? "\n    {\n" : ",\n    {\n";
        first = false;
        member(rf::entry::startTime.name);
        appendJsonText(out, isoDateTime(Instant(e.startMs, e.startUtc)));
        out += ",\n";
        member(rf::entry::endTime.name);
        appendJsonText(out, isoDateTime(Instant(e.endMs, e.endUtc)));
        out += ",\n";
        member(rf::entry::taskId.name);
        out += id(e.task);
        out += ",\n";
        member(rf::entry::subTaskId.name);
        out += e.subTask == EntryScan::NoId ? QByteArrayLiteral("null") : id(e.subTask);
        out += ",\n";
        member(rf::entry::activityId.name);
        out += id(e.activity);
        out += ",\n";
        member(rf::entry::note.name);
        if (const std::optional<QString> note = entries.note(e))
            appendJsonText(out, *note);
        else
            out += "null";
        out += "\n    }";
        sink.pieceDone();
    });
    out += "\n  ]";
}

// To-do and meeting records: the stored map with the id rule and the
// defaults applied; values that are not maps, and records without a usable
// id, are left out.
Json exportRecords(const KeyedValues& values, RecordKind kind) {
    const QString what =
        kind == RecordKind::todo ? QStringLiteral("A to-do record") : QStringLiteral("A meeting record");
    Json out = Json::array();
    for (const auto& [key, value] : values) {
        if (!value.isMap()) continue;
        Json record = valuejson::toJson(value, valuejson::Mode::strict,
                                        what + QStringLiteral(" (key ") + key.toString() + QLatin1Char(')'));
        std::optional<QString> id;
        auto it = record.find("id");
        if (it != record.end() && !it->is_null()) {
            if (!it->is_string())
                throw AppError(QStringLiteral("%1 (key %2) holds %3 as \"id\", where text belongs.")
                                   .arg(what, key.toString(), typeName(*it)));
            id = qstr(it->get_ref<const std::string&>());
        } else if (key.isText()) {
            id = key.toText();
        }
        if (!id || id->trimmed().isEmpty()) continue;
        record["id"] = utf8(*id);
        applyDefaults(record, kind, *id);
        out.push_back(std::move(record));
    }
    return out;
}

QString safeStamp(const QDateTime& now) {
    const QDate date = localDateOf(now);
    const QTime time = localTimeOf(now);
    return QStringLiteral("%1%2%3_%4%5")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}
}  // namespace

namespace {
// The document but its entries: the dump of the rest, and where in it the
// entries go.
struct BackupFrame {
    std::string text;
    size_t entriesAt = 0;
};

BackupFrame backupFrame(const TaskList& taskList, const KeyedValues& todos, const KeyedValues& meetings,
                        const QDateTime& exportedAt) {
    Json doc = Json::object();
    doc["schemaVersion"] = 2;
    // Written in local time, as every date-time the backup holds.
    doc["exportedAt"] = utf8(isoDateTime(Instant(exportedAt.toMSecsSinceEpoch())));
    Json tasks = Json::array();
    for (const auto& t : taskList)
        if (t) tasks.push_back(taskCategoryToMap(*t));
    doc["taskCategories"] = std::move(tasks);
    // A place holder, replaced by the entries written as text.
    doc["appointments"] = "";
    doc["todos"] = exportRecords(todos, RecordKind::todo);
    doc["meetings"] = exportRecords(meetings, RecordKind::meeting);
    BackupFrame frame;
    frame.text = doc.dump(2, ' ', false);
    // The first member at the top level's indentation named so: every quote
    // inside a text before it is escaped.
    static const std::string holder = "\n  \"appointments\": \"\"";
    frame.entriesAt = frame.text.find(holder) + holder.size() - 2;
    return frame;
}

void writeBackupFrom(ByteSink& sink, const BackupFrame& frame, const EntryScan& entries) {
    const std::string& text = frame.text;
    sink.write(text.data(), qsizetype(frame.entriesAt));
    writeAppointments(sink, entries);
    // The place holder's two quotes are left out.
    const size_t restAt = frame.entriesAt + 2;
    sink.write(text.data() + restAt, qsizetype(text.size() - restAt));
}
}  // namespace

ByteWriter RawBackupService::prepareBackup(const StoreSnapshot& content, const QDateTime& exportedAt) {
    auto frame =
        std::make_shared<const BackupFrame>(backupFrame(content.tasks, content.todos, content.meetings, exportedAt));
    return [frame, &content](ByteSink& sink) { writeBackupFrom(sink, *frame, content.entryScan()); };
}

ByteWriter RawBackupService::prepareBackup(StoreManager& stores, const QDateTime& exportedAt) {
    const TaskList tasks = stores.openTyped<TaskCategory>(storenames::TaskCategories).values();
    const Store& entries = stores.open(storenames::AppointmentsBox);
    auto frame =
        std::make_shared<const BackupFrame>(backupFrame(tasks, stores.open(storenames::TodoItems).entries(),
                                                        stores.open(storenames::MeetingItems).entries(), exportedAt));
    // The entries are scanned as they are written: a scan must not outlive a
    // change to its store, and a save dialog may lie between.
    return [frame, &entries](ByteSink& sink) { writeBackupFrom(sink, *frame, EntryScan(entries)); };
}

QByteArray RawBackupService::buildBackup(const StoreSnapshot& content, const QDateTime& exportedAt) {
    ByteArraySink sink;
    prepareBackup(content, exportedAt)(sink);
    return sink.take();
}

QByteArray RawBackupService::buildBackup(StoreManager& stores, const QDateTime& exportedAt) {
    ByteArraySink sink;
    prepareBackup(stores, exportedAt)(sink);
    return sink.take();
}

QString RawBackupService::suggestedFileName(const QDateTime& now) {
    return QStringLiteral("plum_wick_time_backup_") + safeStamp(now) + QStringLiteral(".json");
}

const QString RawBackupService::FileFilter = QStringLiteral("JSON (*.json)");

bool RawBackupService::exportBackup(StoreManager& stores, const Clock& clock, FileDialogs& files,
                                    MessageSink& messages) {
    const QDateTime now = clock.now();
    const ExportTarget target{QStringLiteral("Save backup"), suggestedFileName(now), FileFilter,
                              QStringLiteral("Export failed: ")};
    return exportToFile(target, files, messages, [&] { return prepareBackup(stores, now); });
}
