#pragma once

#include <QString>
#include <QStringList>

class StoreManager;

// What a store holds, in the words the user reads ("time entries").
QString storeContents(const QString& storeName);

// What the user is told when the open stores among `storeNames` passed over
// damaged bytes in their files (the rest of each was kept); empty when none
// did.
QString describeSkippedDamage(const StoreManager& stores, const QStringList& storeNames);
