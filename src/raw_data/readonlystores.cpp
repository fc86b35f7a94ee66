#include "readonlystores.h"

#include "model/recordtypes.h"
#include "model/storenames.h"
#include "store/apperror.h"
#include "store/frame.h"
#include "store/store.h"
#include "store/typeregistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

KeyedValues ReadOnlyStores::readStore(const QString& directory, const QString& storeName,
                                      const TypeRegistry& registry) {
    const QString base =
        QDir::fromNativeSeparators(directory) + QLatin1Char('/') + storeName.toLower() + QLatin1Char('.');
    QString path = base + Store::FileExtension;
    // A compaction interrupted before its rename leaves only the compacted
    // file; the store would adopt it on opening, so read that one.
    if (!QFileInfo::exists(path) && QFileInfo::exists(base + Store::CompactionExtension))
        path = base + Store::CompactionExtension;
    if (!QFileInfo::exists(path)) return {};

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw AppError(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));

    std::map<StoreKey, Value> live = replayFrames(data, registry).live;
    return KeyedValues(std::make_move_iterator(live.begin()), std::make_move_iterator(live.end()));
}

namespace {
template <class T>
QList<std::shared_ptr<T>> recordsOf(const KeyedValues& values, const QString& storeName) {
    QList<std::shared_ptr<T>> out;
    out.reserve(qsizetype(values.size()));
    for (const auto& [k, v] : values) {
        auto record = v.template toRecordOf<T>();
        if (!record)
            throw AppError(QStringLiteral("Store \"%1\" holds a %2 under key %3 where a record of its type belongs.")
                               .arg(storeName, v.kindName(), k.toString()));
        out.append(std::move(record));
    }
    return out;
}
}  // namespace

StoreSnapshot ReadOnlyStores::load(const QString& directory) {
    TypeRegistry registry;
    registerRecordTypes(registry);
    StoreSnapshot s;
    s.tasks =
        recordsOf<TaskCategory>(readStore(directory, storenames::TaskCategories, registry), storenames::TaskCategories);
    s.entries = recordsOf<AppointmentModel>(readStore(directory, storenames::AppointmentsBox, registry),
                                            storenames::AppointmentsBox);
    s.todos = readStore(directory, storenames::TodoItems, registry);
    s.meetings = readStore(directory, storenames::MeetingItems, registry);
    return s;
}
