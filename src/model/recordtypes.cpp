#include "recordtypes.h"

#include "appointmentmodel.h"
#include "store/apperror.h"
#include "store/typeregistry.h"
#include "taskcategory.h"

using namespace recordfield;

namespace {
Value optionalValue(const std::optional<QString>& s) { return s ? Value(*s) : Value(); }
Value optionalValue(const std::optional<int>& i) { return i ? Value(qint64(*i)) : Value(); }

class SubTaskAdapter : public RecordAdapterFor<SubTaskItem> {
public:
    int typeId() const override { return SubTaskItem::TypeId; }
    RecordFields write(const StoreRecord& r) const override {
        const auto& s = static_cast<const SubTaskItem&>(r);
        RecordFields f;
        f.set(0, s.id);
        f.set(1, s.name);
        f.set(2, optionalValue(s.sortOrder));
        return f;
    }
    std::shared_ptr<StoreRecord> read(const RecordFields& f) const override {
        const auto order = optionalInt(f, 2, "SubTaskItem", "sortOrder");
        return std::make_shared<SubTaskItem>(text(f, 1, "SubTaskItem", "name"), optionalText(f, 0, "SubTaskItem", "id"),
                                             order ? std::optional<int>(int(*order)) : std::nullopt);
    }
};

class ActivityAdapter : public RecordAdapterFor<ActivityTag> {
public:
    int typeId() const override { return ActivityTag::TypeId; }
    RecordFields write(const StoreRecord& r) const override {
        const auto& a = static_cast<const ActivityTag&>(r);
        RecordFields f;
        f.set(0, a.id);
        f.set(1, a.label);
        f.set(2, a.isPinnedQuick);
        f.set(3, optionalValue(a.sortOrder));
        return f;
    }
    std::shared_ptr<StoreRecord> read(const RecordFields& f) const override {
        const auto order = optionalInt(f, 3, "ActivityTag", "sortOrder");
        return std::make_shared<ActivityTag>(
            text(f, 1, "ActivityTag", "label"), optionalText(f, 0, "ActivityTag", "id"),
            boolean(f, 2, "ActivityTag", "isPinnedQuick"), order ? std::optional<int>(int(*order)) : std::nullopt);
    }
};

template <class T>
std::optional<QList<T>> recordList(const RecordFields& f, int number, const char* name) {
    const Value* v = f.find(number);
    if (!v || v->isNull()) return std::nullopt;
    if (v->kind() != Value::Kind::List)
        throw AppError(QStringLiteral("Cannot read TaskCategory: field %1 (%2) holds %3 where a list belongs.")
                           .arg(number)
                           .arg(QLatin1String(name), withArticle(v->kindName())));
    QList<T> out;
    out.reserve(qsizetype(v->toList().size()));
    for (const Value& e : v->toList()) {
        auto item = e.toRecordOf<T>();
        if (!item)
            throw AppError(QStringLiteral("Cannot read TaskCategory: field %1 (%2) holds %3 element.")
                               .arg(number)
                               .arg(QLatin1String(name), withArticle(e.kindName())));
        out.append(*item);
    }
    return out;
}

class TaskAdapter : public RecordAdapterFor<TaskCategory> {
public:
    int typeId() const override { return TaskCategory::TypeId; }
    RecordFields write(const StoreRecord& r) const override {
        const auto& t = static_cast<const TaskCategory&>(r);
        ValueList subs, acts;
        subs.reserve(size_t(t.subTasks.size()));
        acts.reserve(size_t(t.activities.size()));
        for (const SubTaskItem& s : t.subTasks) subs.emplace_back(std::make_shared<SubTaskItem>(s));
        for (const ActivityTag& a : t.activities) acts.emplace_back(std::make_shared<ActivityTag>(a));
        RecordFields f;
        f.set(0, t.id);
        f.set(1, t.name);
        f.set(2, qint64(t.color));
        f.set(3, std::move(subs));
        f.set(4, std::move(acts));
        f.set(5, optionalValue(t.sortOrder));
        return f;
    }
    std::shared_ptr<StoreRecord> read(const RecordFields& f) const override {
        const auto color = optionalInt(f, 2, "TaskCategory", "color");
        const auto order = optionalInt(f, 5, "TaskCategory", "sortOrder");
        return std::make_shared<TaskCategory>(
            text(f, 1, "TaskCategory", "name"), optionalText(f, 0, "TaskCategory", "id"),
            color ? std::optional<quint32>(quint32(*color)) : std::nullopt, recordList<SubTaskItem>(f, 3, "subTasks"),
            recordList<ActivityTag>(f, 4, "activities"), order ? std::optional<int>(int(*order)) : std::nullopt);
    }
};

class AppointmentAdapter : public RecordAdapterFor<AppointmentModel> {
public:
    int typeId() const override { return AppointmentModel::TypeId; }
    RecordFields write(const StoreRecord& r) const override {
        const auto& a = static_cast<const AppointmentModel&>(r);
        RecordFields f;
        f.set(0, a.startTime);
        f.set(1, a.endTime);
        f.set(2, a.taskId);
        f.set(3, optionalValue(a.subTaskId));
        f.set(4, a.activityId);
        f.set(5, optionalValue(a.note));
        return f;
    }
    std::shared_ptr<StoreRecord> read(const RecordFields& f) const override {
        static const char* T = "AppointmentModel";
        return std::make_shared<AppointmentModel>(dateTime(f, 0, T, "startTime"), dateTime(f, 1, T, "endTime"),
                                                  text(f, 2, T, "taskId"), optionalText(f, 3, T, "subTaskId"),
                                                  text(f, 4, T, "activityId"), optionalText(f, 5, T, "note"));
    }
};
}  // namespace

void registerRecordTypes(TypeRegistry& registry) {
    registry.registerAdapter(std::make_unique<SubTaskAdapter>());
    registry.registerAdapter(std::make_unique<ActivityAdapter>());
    registry.registerAdapter(std::make_unique<TaskAdapter>());
    registry.registerAdapter(std::make_unique<AppointmentAdapter>());
}
