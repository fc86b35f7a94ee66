#pragma once

#include "apperror.h"

#include <QString>
#include <utility>

// A file operation of the store failed: the file and the operating system's
// error number, for callers that tell the user what to do about it.
class StoreFileError : public AppError {
public:
    StoreFileError(QString message, QString path, int errorNumber)
        : AppError(std::move(message)), m_path(std::move(path)), m_errorNumber(errorNumber) {}
    const QString& path() const { return m_path; }
    int errorNumber() const { return m_errorNumber; }
    // The folder or the disk refuses writing (no permission, read-only).
    bool isAccessDenied() const;
    // No room left on the disk, or over the user's quota.
    bool isDiskFull() const;

private:
    QString m_path;
    int m_errorNumber;
};

// The error of a store whose lock another process holds. The holder writes
// its process id and program into the lock file, so the message can say who
// it is; both are empty when it did not (yet).
class StoreLockedError : public AppError {
public:
    StoreLockedError(QString message, QString lockPath, qint64 holderPid = 0, QString holderProgram = QString())
        : AppError(std::move(message)),
          m_lockPath(std::move(lockPath)),
          m_holderPid(holderPid),
          m_holderProgram(std::move(holderProgram)) {}
    const QString& lockPath() const { return m_lockPath; }
    qint64 holderPid() const { return m_holderPid; }
    const QString& holderProgram() const { return m_holderProgram; }

private:
    QString m_lockPath;
    qint64 m_holderPid;
    QString m_holderProgram;
};
