#pragma once

// Three stores before and after one replaceAll, shared by the in-process
// tests and the helper process that is killed in the middle of the change.

#include "model/recordtypes.h"
#include "model/taskcategory.h"
#include "store/bytebuffer.h"
#include "store/storemanager.h"
#include "store/valuecodec.h"

#include <QStringList>

namespace storeset {

inline const QStringList Names{"alpha", "beta", "gamma"};

inline Value mapOf(const QString& title, qint64 n) {
    return Value(ValueMap{{Value("title"), Value(title)}, {Value("n"), Value(n)}});
}

// The old content, written as a program would over time: with replaced and
// deleted entries, so the old files hold dead frames.
inline void writeOld(StoreManager& stores) {
    Store& alpha = stores.open(QStringLiteral("alpha"));
    for (int i = 0; i < 5; ++i) alpha.add(Value(QStringLiteral("old %1").arg(i)));
    alpha.put(StoreKey(2), Value(QStringLiteral("old 2, edited")));
    alpha.remove(StoreKey(4));
    Store& beta = stores.open(QStringLiteral("beta"));
    beta.put(StoreKey("b1"), mapOf(QStringLiteral("first"), 1));
    beta.put(StoreKey("b2"), mapOf(QStringLiteral("second"), 2));
    stores.open(QStringLiteral("gamma"));
}

// The new content: alpha with a key given twice, beta emptied, gamma with a
// record and a large value (so its file is written in several pieces).
inline std::vector<StoreManager::Content> newContent() {
    std::vector<StoreManager::Content> c(3);
    c[0].storeName = QStringLiteral("Alpha");
    c[0].pairs = {{StoreKey(0), Value("new 0")},
                  {StoreKey(7), Value("new 7")},
                  {StoreKey(0), Value("new 0, again")},
                  {StoreKey("t"), Value(true)}};
    c[1].storeName = QStringLiteral("beta");
    c[2].storeName = QStringLiteral("gamma");
    // Every id given, so that each call makes the same record.
    const QList<ActivityTag> activities{ActivityTag(QStringLiteral("Not Classified"), QStringLiteral("nc"), true)};
    c[2].pairs = {{StoreKey(0), Value(std::make_shared<TaskCategory>(QStringLiteral("Restored"), QStringLiteral("r1"),
                                                                     std::nullopt, QList<SubTaskItem>{}, activities))},
                  {StoreKey("big"), Value(QString(700000, QLatin1Char('x')))}};
    return c;
}

// Every live entry of the three stores, with its value encoded: equal lists
// mean equal content.
inline QStringList contentOf(StoreManager& stores) {
    QStringList out;
    for (const QString& name : Names) {
        Store& s = stores.open(name);
        s.forEach([&](const StoreKey& k, const Value& v) {
            ByteBuffer b;
            ValueWriter(b, stores.registry()).writeValue(v);
            out << name + QLatin1Char('/') + k.toString() + QLatin1Char('=') +
                       QString::fromLatin1(QByteArray(b.data(), qsizetype(b.size())).toHex());
        });
    }
    return out;
}

}  // namespace storeset
