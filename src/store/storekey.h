#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// A store key: an unsigned 32-bit integer or a text of at most 255 UTF-8 bytes.
// Integer keys sort before text keys; texts sort by UTF-16 code units.
class StoreKey {
public:
    StoreKey() = default;
    StoreKey(qint64 i) : m_isInt(true), m_int(i) {}                            // NOLINT: keys read like their values
    StoreKey(int i) : m_isInt(true), m_int(i) {}                               // NOLINT
    StoreKey(QString s) : m_isInt(false), m_text(std::move(s)) {}              // NOLINT
    StoreKey(const char* s) : m_isInt(false), m_text(QString::fromUtf8(s)) {}  // NOLINT

    bool isInt() const { return m_isInt; }
    bool isText() const { return !m_isInt; }
    qint64 toInt() const { return m_int; }
    const QString& toText() const { return m_text; }
    QString toString() const { return m_isInt ? QString::number(m_int) : m_text; }

    friend bool operator==(const StoreKey& a, const StoreKey& b) {
        return a.m_isInt == b.m_isInt && (a.m_isInt ? a.m_int == b.m_int : a.m_text == b.m_text);
    }
    friend bool operator<(const StoreKey& a, const StoreKey& b) {
        if (a.m_isInt != b.m_isInt) return a.m_isInt;
        return a.m_isInt ? a.m_int < b.m_int : a.m_text < b.m_text;
    }

private:
    bool m_isInt = true;
    qint64 m_int = 0;
    QString m_text;
};
