#pragma once

#include <QString>
#include <exception>

// The one error type the system's operations raise; its message is the text a
// screen shows (alone or after a fixed prefix).
class AppError : public std::exception {
public:
    explicit AppError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
