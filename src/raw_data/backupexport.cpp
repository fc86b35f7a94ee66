#include "backupjson.h"
#include "fileexport.h"
#include "model/recordfields.h"
#include "platform/clock.h"
#include "platform/localzone.h"
#include "rawbackupservice.h"
#include "store/apperror.h"
#include "store/storemanager.h"
#include "store/valuejson.h"

using namespace backupjson;

const QString RawBackupService::ImportedMessage = QStringLiteral(
    "Backup imported. Note: meeting reminders may need resync\u2014open Meetings once if you use reminders.");

namespace {
namespace rf = recordfields;

Json optionalNumber(const std::optional<int>& i) { return i ? Json(*i) : Json(nullptr); }
Json optionalText(const std::optional<QString>& s) { return s ? Json(utf8(*s)) : Json(nullptr); }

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

Json appointmentToMap(const AppointmentModel& a) {
    Json o = Json::object();
    o[rf::entry::startTime.name] = utf8(isoDateTime(a.startTime));
    o[rf::entry::endTime.name] = utf8(isoDateTime(a.endTime));
    o[rf::entry::taskId.name] = utf8(a.taskId);
    o[rf::entry::subTaskId.name] = optionalText(a.subTaskId);
    o[rf::entry::activityId.name] = utf8(a.activityId);
    o[rf::entry::note.name] = optionalText(a.note);
    return o;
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

QByteArray RawBackupService::buildBackup(const StoreSnapshot& content, const QDateTime& exportedAt) {
    Json doc = Json::object();
    doc["schemaVersion"] = 2;
    // Written in local time, as every date-time the backup holds.
    doc["exportedAt"] = utf8(isoDateTime(Instant(exportedAt.toMSecsSinceEpoch())));
    Json tasks = Json::array();
    for (const auto& t : content.tasks)
        if (t) tasks.push_back(taskCategoryToMap(*t));
    doc["taskCategories"] = std::move(tasks);
    Json entries = Json::array();
    for (const auto& e : content.entries)
        if (e) entries.push_back(appointmentToMap(*e));
    doc["appointments"] = std::move(entries);
    doc["todos"] = exportRecords(content.todos, RecordKind::todo);
    doc["meetings"] = exportRecords(content.meetings, RecordKind::meeting);
    const std::string text = doc.dump(2, ' ', false);
    return QByteArray(text.data(), qsizetype(text.size()));
}

QByteArray RawBackupService::buildBackup(StoreManager& stores, const QDateTime& exportedAt) {
    return buildBackup(StoreSnapshot::fromStores(stores, true), exportedAt);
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
    return exportToFile(target, files, messages, [&] { return buildBackup(stores, now); });
}
