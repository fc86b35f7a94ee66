/*
 * Translates the catalogue records and time entries between objects and numbered field sets, with
 * one adapter per type, and hands those adapters to the registry. Each write stores its members
 * under the numbers in recordfields, and the matching read takes the same numbers back and
 * rebuilds the object through its constructor. Whatever a constructor fills in or repairs
 * therefore applies to loaded records too. A task carries its sub-tasks and activities as nested
 * records in two list fields. Time entries also get a column layout, made of one function that
 * builds an entry from its fields and one that takes it apart.
 */
#include "recordtypes.h"

#include "appointmentmodel.h"
#include "recordfields.h"
#include "store/apperror.h"
#include "store/typeregistry.h"
#include "storenames.h"
#include "taskcategory.h"

using namespace recordfield;

namespace {
using recordfields::Field;

// An absent optional is still written, as a default Value, so its field number is set either way.
Value optionalValue(const std::optional<QString>& s) { return s ? Value(*s) : Value(); }
Value optionalValue(const std::optional<int>& i) { return i ? Value(qint64(*i)) : Value(); }

// Typed reads of one field, named by its table entry in the errors.
QString textField(const RecordFields& f, Field d, const char* type) { return text(f, d.number, type, d.name); }
std::optional<QString> optionalTextField(const RecordFields& f, Field d, const char* type) {
    return optionalText(f, d.number, type, d.name);
}
// Orders are written from an int widened to qint64, so narrowing here gives back the number that
// was stored.
std::optional<int> optionalOrder(const RecordFields& f, Field d, const char* type) {
    const auto order = optionalInt(f, d.number, type, d.name);
    return order ? std::optional<int>(int(*order)) : std::nullopt;
}

class SubTaskAdapter : public RecordAdapterFor<SubTaskItem> {
public:
    int typeId() const override { return SubTaskItem::TypeId; }
    RecordFields write(const StoreRecord& r) const override {
        using namespace recordfields::subtask;
        // The cast is unchecked: the caller has to pick the adapter whose typeId matches the
        // record. The other adapters' write methods rely on the same rule.
        const auto& s = static_cast<const SubTaskItem&>(r);
        RecordFields f;
        f.set(id.number, s.id);
        f.set(name.number, s.name);
        f.set(sortOrder.number, optionalValue(s.sortOrder));
        return f;
    }
    std::shared_ptr<StoreRecord> read(const RecordFields& f) const override {
        using namespace recordfields::subtask;
        // The constructor takes the name before the id, the reverse of the field numbers. A record
        // without an id still loads and is given a new one there.
        return std::make_shared<SubTaskItem>(textField(f, name, TypeName), optionalTextField(f, id, TypeName),
                                             optionalOrder(f, sortOrder, TypeName));
    }
};

class ActivityAdapter : public RecordAdapterFor<ActivityTag> {
public:
    int typeId() const override { return ActivityTag::TypeId; }
    RecordFields write(const StoreRecord& r) const override {
        using namespace recordfields::activity;
        const auto& a = static_cast<const ActivityTag&>(r);
        RecordFields f;
        f.set(id.number, a.id);
        f.set(label.number, a.label);
        f.set(isPinnedQuick.number, a.isPinnedQuick);
        f.set(sortOrder.number, optionalValue(a.sortOrder));
        return f;
    }
    std::shared_ptr<StoreRecord> read(const RecordFields& f) const override {
        using namespace recordfields::activity;
        return std::make_shared<ActivityTag>(textField(f, label, TypeName), optionalTextField(f, id, TypeName),
                                             boolean(f, isPinnedQuick.number, TypeName, isPinnedQuick.name),
                                             optionalOrder(f, sortOrder, TypeName));
    }
};

// Reads a list of nested records out of a task. An absent or null field gives nullopt, which the
// TaskCategory constructor turns into an empty list. A value that is no list, or a single element
// that is not a T, throws and so fails the whole task instead of dropping the element. The
// messages name TaskCategory because only TaskAdapter calls this.
template <class T>
std::optional<QList<T>> recordList(const RecordFields& f, Field d) {
    const Value* v = f.find(d.number);
    if (!v || v->isNull()) return std::nullopt;
    if (v->kind() != Value::Kind::List)
        throw AppError(QStringLiteral("Cannot read TaskCategory: field %1 (%2) holds %3 where a list belongs.")
                           .arg(d.number)
                           .arg(QLatin1String(d.name), withArticle(v->kindName())));
    QList<T> out;
    out.reserve(qsizetype(v->toList().size()));
    for (const Value& e : v->toList()) {
        auto item = e.toRecordOf<T>();
        if (!item)
            throw AppError(QStringLiteral("Cannot read TaskCategory: field %1 (%2) holds %3 element.")
                               .arg(d.number)
                               .arg(QLatin1String(d.name), withArticle(e.kindName())));
        // The element is copied by value, so the task owns its items and shares none with the
        // Value it was read from.
        out.append(*item);
    }
    return out;
}

class TaskAdapter : public RecordAdapterFor<TaskCategory> {
public:
    int typeId() const override { return TaskCategory::TypeId; }
    RecordFields write(const StoreRecord& r) const override {
        using namespace recordfields::task;
        const auto& t = static_cast<const TaskCategory&>(r);
        ValueList subs, acts;
        subs.reserve(size_t(t.subTasks.size()));
        acts.reserve(size_t(t.activities.size()));
        // Each item is copied into a record object of its own, so editing the task afterwards does
        // not change the fields already written.
        for (const SubTaskItem& s : t.subTasks) subs.emplace_back(std::make_shared<SubTaskItem>(s));
        for (const ActivityTag& a : t.activities) acts.emplace_back(std::make_shared<ActivityTag>(a));
        RecordFields f;
        f.set(id.number, t.id);
        f.set(name.number, t.name);
        // The colour is widened as an unsigned number and stays positive: 0xFF448AFF is stored as
        // 4282682111, which a signed 32-bit int could not hold.
        f.set(color.number, qint64(t.color));
        f.set(subTasks.number, std::move(subs));
        f.set(activities.number, std::move(acts));
        f.set(sortOrder.number, optionalValue(t.sortOrder));
        return f;
    }
    std::shared_ptr<StoreRecord> read(const RecordFields& f) const override {
        using namespace recordfields::task;
        // A missing colour stays absent here, and the constructor then uses DefaultColor.
        const auto colour = optionalInt(f, color.number, TypeName, color.name);
        // Construction runs the task's repair, so the loaded object can differ from the stored
        // fields: a list without "Not Classified" gains it in memory, while nothing is written
        // back here.
        return std::make_shared<TaskCategory>(
            textField(f, name, TypeName), optionalTextField(f, id, TypeName),
            colour ? std::optional<quint32>(quint32(*colour)) : std::nullopt, recordList<SubTaskItem>(f, subTasks),
            recordList<ActivityTag>(f, activities), optionalOrder(f, sortOrder, TypeName));
    }
};

class AppointmentAdapter : public RecordAdapterFor<AppointmentModel> {
public:
    int typeId() const override { return AppointmentModel::TypeId; }
    RecordFields write(const StoreRecord& r) const override {
        using namespace recordfields::entry;
        const auto& a = static_cast<const AppointmentModel&>(r);
        RecordFields f;
        f.set(startTime.number, a.startTime);
        f.set(endTime.number, a.endTime);
        f.set(taskId.number, a.taskId);
        f.set(subTaskId.number, optionalValue(a.subTaskId));
        f.set(activityId.number, a.activityId);
        f.set(note.number, optionalValue(a.note));
        return f;
    }
    std::shared_ptr<StoreRecord> read(const RecordFields& f) const override {
        using namespace recordfields::entry;
        // The arguments follow the field numbers 0 to 5. Only the sub-task and the note go through
        // the optional reads.
        return std::make_shared<AppointmentModel>(
            dateTime(f, startTime.number, TypeName, startTime.name),
            dateTime(f, endTime.number, TypeName, endTime.name), textField(f, taskId, TypeName),
            optionalTextField(f, subTaskId, TypeName), textField(f, activityId, TypeName),
            optionalTextField(f, note, TypeName));
    }
};
}  // namespace

void registerRecordTypes(TypeRegistry& registry) {
    registry.registerAdapter(std::make_unique<SubTaskAdapter>());
    registry.registerAdapter(std::make_unique<ActivityAdapter>());
    registry.registerAdapter(std::make_unique<TaskAdapter>());
    registry.registerAdapter(std::make_unique<AppointmentAdapter>());

    // Time entries are many and small: their store keeps them as columns.
    EntryLayout entries;
    entries.typeId = AppointmentModel::TypeId;
    // A make_shared call would put the object and its counters in one block, which a remaining
    // weak_ptr keeps allocated; a separate new avoids that.
    entries.make = [](EntryFields&& f) -> std::shared_ptr<StoreRecord> {
        // Its own allocation, so the memory goes when the last holder lets go
        // even while the store still remembers it weakly.
        return std::shared_ptr<AppointmentModel>(new AppointmentModel(
            f.start, f.end, std::move(f.task), std::move(f.subTask), std::move(f.activity), std::move(f.note)));
    };
    // The record's type is not taken for granted here, unlike in the adapters: another type
    // answers false and leaves f untouched.
    entries.read = [](const StoreRecord& r, EntryFields& f) {
        const auto* a = dynamic_cast<const AppointmentModel*>(&r);
        if (!a) return false;
        // The braces fill the members by position, so this order has to match the declaration of
        // EntryFields. The task and activity ids are both text, and swapping them would still
        // compile.
        f = EntryFields{a->startTime, a->endTime, a->taskId, a->subTaskId, a->activityId, a->note};
        return true;
    };
    registry.setEntryLayout(storenames::AppointmentsBox, std::move(entries));
}
