#include "storemanager.h"

#include <QDir>

StoreManager::StoreManager(const QString& directory) {
    QString dir = QDir::fromNativeSeparators(directory);
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/'))) dir.chop(1);
    m_directory = dir;
    if (!QDir().mkpath(m_directory))
        throw AppError(QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(m_directory)));
}

StoreManager::~StoreManager() { closeAll(); }

Store& StoreManager::open(const QString& name) {
    const QString key = name.toLower();
    auto it = m_stores.find(key);
    if (it != m_stores.end()) return *it->second;
    auto store = std::make_unique<Store>(key, m_directory, m_registry);
    Store& ref = *store;
    m_stores.emplace(key, std::move(store));
    return ref;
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
