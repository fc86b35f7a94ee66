#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QTest>

// The whole file; empty when it cannot be read.
inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file's content; fails the test when it cannot.
inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The bytes of every store file of the folder, to prove nothing was written
// (opening a store may create its empty file, which holds nothing, so empty
// files are left out).
inline QMap<QString, QByteArray> storeFiles(const QString& dir) {
    QMap<QString, QByteArray> out;
    for (const QFileInfo& fi : QDir(dir).entryInfoList({QStringLiteral("*.plum")}, QDir::Files)) {
        const QByteArray bytes = readFile(fi.filePath());
        if (!bytes.isEmpty()) out.insert(fi.fileName(), bytes);
    }
    return out;
}
