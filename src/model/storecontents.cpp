/*
 * Puts store names into the user's words and joins the damage found in several stores into one
 * sentence.
 */
#include "storecontents.h"

#include "store/storemanager.h"
#include "storenames.h"

QString storeContents(const QString& storeName) {
    if (storeName == storenames::TaskCategories) return QStringLiteral("task catalogue");
    if (storeName == storenames::AppointmentsBox) return QStringLiteral("time entries");
    if (storeName == storenames::MeetingItems) return QStringLiteral("meetings");
    if (storeName == storenames::TodoItems) return QStringLiteral("to-do list");
    return QStringLiteral("records");
}

QString describeSkippedDamage(const StoreManager& stores, const QStringList& storeNames) {
    QStringList parts;
    for (const QString& name : storeNames) {
        // A closed store is passed over before it is asked for.
        if (!stores.isOpen(name)) continue;
        qint64 bytes = 0;
        for (const auto& [from, to] : stores.store(name).skippedDamage()) bytes += to - from;
        // Two damaged stores read, for example, "your meetings (64 bytes) and your to-do list (12
        // bytes)"; a store with no skipped bytes is left out.
        if (bytes > 0) parts << QStringLiteral("your %1 (%2 bytes)").arg(storeContents(name)).arg(bytes);
    }
    if (parts.isEmpty()) return {};
    return QStringLiteral("Part of %1 was damaged on disk and could not be read; everything else was kept.")
        .arg(parts.join(QStringLiteral(" and ")));
}
