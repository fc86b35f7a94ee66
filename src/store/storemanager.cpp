#include "storemanager.h"

#include "fileops.h"
#include "frame.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>

using namespace fileops;

const QString StoreManager::CommitMarkerName = QStringLiteral("plumwick.commit");

namespace {
const QByteArray MarkerHeader = "plumwick store commit\n";
const QByteArray MarkerChecksum = "crc32 ";

QByteArray checksumLine(const QByteArray& body) {
    return MarkerChecksum + QByteArray::number(crc32Of(body.constData(), body.size()), 16).rightJustified(8, '0') +
           '\n';
}
}  // namespace

StoreManager::StoreManager(const QString& directory) {
    QString dir = QDir::fromNativeSeparators(directory);
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/'))) dir.chop(1);
    m_directory = dir;
    if (!QDir().mkpath(m_directory))
        throw AppError(QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(m_directory)));
}

StoreManager::~StoreManager() { closeAll(); }

QString StoreManager::markerPath() const { return m_directory + QLatin1Char('/') + CommitMarkerName; }

QString StoreManager::storePath(const QString& name, const QString& extension) const {
    return m_directory + QLatin1Char('/') + name.toLower() + QLatin1Char('.') + extension;
}

Store& StoreManager::open(const QString& name) {
    const QString key = name.toLower();
    auto it = m_stores.find(key);
    if (it != m_stores.end()) return *it->second;
    settleFolder(key);
    auto store = std::make_unique<Store>(key, m_directory, m_registry, m_lockOwner);
    store->setSyncEachWrite(m_syncEachWrite);
    Store& ref = *store;
    m_stores.emplace(key, std::move(store));
    return ref;
}

void StoreManager::setSyncEachWrite(bool on) {
    m_syncEachWrite = on;
    for (auto& [name, store] : m_stores) store->setSyncEachWrite(on);
}

Store& StoreManager::store(const QString& name) const {
    auto it = m_stores.find(name.toLower());
    if (it == m_stores.end()) throw AppError(QStringLiteral("Store \"%1\" is not open.").arg(name));
    return *it->second;
}

bool StoreManager::isOpen(const QString& name) const { return m_stores.count(name.toLower()) != 0; }

void StoreManager::closeAll() {
    for (auto& [k, s] : m_stores) s->close();
    m_stores.clear();
}

std::optional<QStringList> StoreManager::readCommitMarker(const QString& directory) {
    QFile file(QDir::fromNativeSeparators(directory) + QLatin1Char('/') + CommitMarkerName);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.read(64 * 1024);
    // Complete means: the header, the names, and the checksum of both.
    const qsizetype sum = bytes.lastIndexOf(MarkerChecksum);
    if (!bytes.startsWith(MarkerHeader) || sum < MarkerHeader.size() || !bytes.endsWith('\n')) return std::nullopt;
    const QByteArray body = bytes.left(sum);
    if (bytes.mid(sum) != checksumLine(body)) return std::nullopt;
    QStringList names;
    for (const QByteArray& line : body.mid(MarkerHeader.size()).split('\n'))
        if (!line.isEmpty()) names << QString::fromUtf8(line);
    return names;
}

void StoreManager::writeMarker(const QStringList& names) {
    QByteArray body = MarkerHeader;
    for (const QString& n : names) body += n.toLower().toUtf8() + '\n';
    body += checksumLine(body);
    const QString path = markerPath();
    step(FileStep::Write, path);
    FileHandle fd(::open(native(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.isOpen()) fail(QStringLiteral("Cannot create"), path, errno);
    writeAll(fd.get(), body.constData(), body.size(), 0, path);
    step(FileStep::Sync, path);
    syncOrFail(fd.get(), path);
    fd.reset();
    step(FileStep::Sync, m_directory);
    syncDirectory(m_directory);
}

void StoreManager::discardMarker() {
    // Without the marker the staging files are only leftovers, whatever else
    // fails now. Where it cannot be deleted, emptied it no longer commits.
    const QByteArray path = native(markerPath());
    if (::unlink(path.constData()) != 0 && errno != ENOENT) {
        if (::truncate(path.constData(), 0) != 0) { /* the staging files are deleted next */
        }
    }
    try {
        syncDirectory(m_directory);
    } catch (const AppError&) {}
}

void StoreManager::settleFolder(const QString& opening) {
    struct Locks {
        std::vector<std::pair<int, QString>> held;
        ~Locks() { release(); }
        void release() {
            for (const auto& [fd, path] : held) unlockFile(fd, path);
            held.clear();
        }
    } locks;
    const QString marker = markerPath();
    bool hasMarker = false;
    std::optional<QStringList> committed;
    QStringList involved;
    QStringList staged;  // stores with a staging file
    // What a change left, as seen now: the stores its marker names (or just
    // the opening one) and which of them have a staging file.
    auto look = [&] {
        hasMarker = exists(marker);
        committed = hasMarker ? readCommitMarker(m_directory) : std::nullopt;
        QStringList names = committed.value_or(QStringList());
        if (!names.contains(opening)) names << opening;
        staged.clear();
        for (const QString& n : names)
            if (exists(storePath(n, Store::StagingExtension))) staged << n;
        return names;
    };
    for (int attempt = 0;; ++attempt) {
        // Two stats in the common case: the folder is the user's documents
        // folder, which may hold many other files.
        involved = look();
        if (!hasMarker && staged.isEmpty()) return;
        // A store this process holds open was settled when it opened, and
        // since then only this process could change its files: what is left
        // is its own and waits for the next start.
        for (const QString& n : involved)
            if (isOpen(n)) return;
        // A change in progress holds the locks of all its stores; so does
        // settling. Under them, look again: another process may have settled
        // (or made a change) in between.
        for (const QString& n : involved) {
            const QString lock = storePath(n, QStringLiteral("lock"));
            locks.held.emplace_back(lockFile(lock, m_lockOwner), lock);
        }
        const QStringList now = look();
        if (!hasMarker && staged.isEmpty()) return;
        bool covered = true;
        for (const QString& n : now) covered = covered && involved.contains(n);
        if (covered) break;
        locks.release();
        if (attempt == 2) fail(QStringLiteral("Cannot settle"), m_directory, EAGAIN);
    }

    if (committed) {
        // Committed: finish the renames. A store whose staging file is gone
        // was renamed before the interruption.
        for (const QString& n : *committed) {
            const QString from = storePath(n, Store::StagingExtension);
            if (!exists(from)) continue;
            step(FileStep::Rename, from);
            renameOrFail(from, storePath(n, Store::FileExtension));
        }
        for (const QString& n : staged) {
            if (committed->contains(n)) continue;
            step(FileStep::Remove, storePath(n, Store::StagingExtension));
            removeOrFail(storePath(n, Store::StagingExtension));
        }
        step(FileStep::Sync, m_directory);
        syncDirectory(m_directory);
        step(FileStep::Remove, marker);
        removeOrFail(marker);
    } else {
        // Never committed: the old files stand. An incomplete marker goes
        // first, so no crash from here on can make it look committed.
        if (hasMarker) {
            step(FileStep::Remove, marker);
            removeOrFail(marker);
            step(FileStep::Sync, m_directory);
            syncDirectory(m_directory);
        }
        for (const QString& n : staged) {
            step(FileStep::Remove, storePath(n, Store::StagingExtension));
            removeOrFail(storePath(n, Store::StagingExtension));
        }
    }
    step(FileStep::Sync, m_directory);
    syncDirectory(m_directory);
}

void StoreManager::replaceAll(const std::vector<Content>& contents) {
    std::vector<Store*> stores;
    QStringList names;
    for (const Content& c : contents) {
        stores.push_back(&open(c.storeName));
        names << stores.back()->name();
    }
    // A marker that an earlier change of this process could not delete must
    // not commit the staging files written below.
    const QString marker = markerPath();
    if (exists(marker)) {
        step(FileStep::Remove, marker);
        removeOrFail(marker);
        step(FileStep::Sync, m_directory);
        syncDirectory(m_directory);
    }

    // Until the marker is on the disk nothing has changed; each staged file
    // deletes itself when the change ends without it.
    std::vector<Store::Staged> staged;
    staged.reserve(stores.size());
    bool markerStarted = false;
    try {
        for (size_t i = 0; i < stores.size(); ++i) staged.push_back(stores[i]->stage(contents[i].pairs, m_fault));
        step(FileStep::Sync, m_directory);
        syncDirectory(m_directory);
        markerStarted = true;
        writeMarker(names);
    } catch (...) {
        if (markerStarted) discardMarker();
        throw;
    }

    // Committed. The renames only put the new files in place; the next open
    // would do the same from the marker.
    std::vector<bool> renamed(stores.size(), false);
    auto putInPlace = [&] {
        for (size_t i = 0; i < stores.size(); ++i) {
            if (renamed[i]) continue;
            step(FileStep::Rename, staged[i].path);
            renameOrFail(staged[i].path, stores[i]->filePath());
            renamed[i] = true;
        }
    };
    try {
        putInPlace();
    } catch (const std::exception&) {
        try {
            putInPlace();
        } catch (const std::exception& e) {
            // Neither the old nor the new content is what these stores' files
            // hold now: close them, so nothing reads or writes a mix, and let
            // the next open finish the change.
            for (Store::Staged& s : staged) {
                ::close(s.fd);
                s.fd = -1;  // its file stays for the next open
            }
            for (Store* s : stores) {
                auto it = m_stores.find(s->name());
                m_abandoned.push_back(std::move(it->second));
                m_stores.erase(it);
                s->abandon();
            }
            throw AppError(QStringLiteral("The new data was saved but could not be put in place (%1). It will be "
                                          "put in place the next time the data is opened.")
                               .arg(QString::fromUtf8(e.what())));
        }
    }

    std::vector<std::vector<Store::KeyChange>> changes;
    changes.reserve(stores.size());
    for (size_t i = 0; i < stores.size(); ++i) changes.push_back(stores[i]->adopt(staged[i]));
    try {
        // The marker goes only once the renames are known to be on the disk.
        step(FileStep::Sync, m_directory);
        syncDirectory(m_directory);
        step(FileStep::Remove, marker);
        removeOrFail(marker);
        step(FileStep::Sync, m_directory);
        syncDirectory(m_directory);
    } catch (const std::exception&) {
        // The change is done; a marker left behind finds nothing to rename.
    }
    for (size_t i = 0; i < stores.size(); ++i) stores[i]->notify(changes[i]);
}
