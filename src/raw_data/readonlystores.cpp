#include "readonlystores.h"

#include "model/recordtypes.h"
#include "model/storenames.h"
#include "store/apperror.h"
#include "store/store.h"
#include "store/storemanager.h"
#include "store/typeregistry.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace {
// Which file was read: a change of all stores renames new files over the old
// ones, so a file whose path leads to another inode afterwards was replaced.
struct FileIdentity {
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity& o) const { return path == o.path && device == o.device && inode == o.inode; }
};

FileIdentity identityOf(const QString& path) {
    FileIdentity id{path};
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        id.device = st.st_dev;
        id.inode = st.st_ino;
    }
    return id;
}

// The file that holds a store's committed content: a change committed but
// not yet put in place (its marker names the store and its staging file is
// there) holds it in the staging file; a compaction interrupted before its
// rename leaves it in the compacted file.
QString committedFile(const QString& directory, const QString& storeName, const std::optional<QStringList>& committed) {
    const QString base =
        QDir::fromNativeSeparators(directory) + QLatin1Char('/') + storeName.toLower() + QLatin1Char('.');
    if (committed && committed->contains(storeName.toLower()) && QFileInfo::exists(base + Store::StagingExtension))
        return base + Store::StagingExtension;
    const QString path = base + Store::FileExtension;
    if (!QFileInfo::exists(path) && QFileInfo::exists(base + Store::CompactionExtension))
        return base + Store::CompactionExtension;
    return path;
}

// The store file, and which file it was: identified before it is read, so a
// replacement after that shows as a changed identity afterwards.
std::unique_ptr<Store> readFile(const QString& path, const QString& storeName, const TypeRegistry& registry,
                                std::vector<FileIdentity>* read, std::optional<MsSpan> entriesIn) {
    if (read) read->push_back(identityOf(path));
    return Store::readFile(path, storeName, registry, entriesIn);
}

[[noreturn]] void wrongKind(const QString& storeName, const StoreKey& key, const Value& value) {
    throw AppError(QStringLiteral("Store \"%1\" holds a %2 under key %3 where a record of its type belongs.")
                       .arg(storeName, value.kindName(), key.toString()));
}

template <class T>
QList<std::shared_ptr<T>> recordsOf(const Store& store, const QString& storeName) {
    QList<std::shared_ptr<T>> out;
    out.reserve(store.length());
    store.forEach([&](const StoreKey& k, const Value& v) {
        auto record = v.template toRecordOf<T>();
        if (!record) wrongKind(storeName, k, v);
        out.append(std::move(record));
    });
    return out;
}
}  // namespace

KeyedValues ReadOnlyStores::readStore(const QString& directory, const QString& storeName, const TypeRegistry& registry,
                                      std::optional<MsSpan> entriesIn) {
    return readFile(committedFile(directory, storeName, StoreManager::readCommitMarker(directory)), storeName, registry,
                    nullptr, entriesIn)
        ->entries();
}

StoreSnapshot ReadOnlyStores::load(const QString& directory, std::optional<MsSpan> entriesIn) {
    TypeRegistry registry;
    registerRecordTypes(registry);
    const QString marker = QDir::fromNativeSeparators(directory) + QLatin1Char('/') + StoreManager::CommitMarkerName;
    // A change of all four stores that runs meanwhile could make the four
    // files read come from both sides of it; then they are read again.
    for (int attempt = 0;; ++attempt) {
        const FileIdentity markerBefore = identityOf(marker);
        const std::optional<QStringList> committed = StoreManager::readCommitMarker(directory);
        std::vector<FileIdentity> read;
        auto readStoreOf = [&](const QString& name) {
            return readFile(committedFile(directory, name, committed), name, registry, &read,
                            name == storenames::AppointmentsBox ? entriesIn : std::nullopt);
        };
        StoreSnapshot s;
        s.tasks = recordsOf<TaskCategory>(*readStoreOf(storenames::TaskCategories), storenames::TaskCategories);
        // The time entries stay in the columns they were read into.
        std::shared_ptr<const Store> entries = readStoreOf(storenames::AppointmentsBox);
        entries->forEachUncolumned([&](const StoreKey& k, const Value& v) {
            if (!v.toRecordOf<AppointmentModel>()) wrongKind(storenames::AppointmentsBox, k, v);
        });
        s.entryStore = std::move(entries);
        s.todos = readStoreOf(storenames::TodoItems)->entries();
        s.meetings = readStoreOf(storenames::MeetingItems)->entries();

        bool unchanged = identityOf(marker) == markerBefore;
        for (const FileIdentity& id : read) unchanged = unchanged && identityOf(id.path) == id;
        if (unchanged) return s;
        if (attempt == 20)
            throw AppError(QStringLiteral("The data files in %1 kept being replaced while they were read.")
                               .arg(QDir::toNativeSeparators(directory)));
    }
}
