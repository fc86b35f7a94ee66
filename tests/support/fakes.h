#pragma once

#include "platform/filedialogs.h"
#include "platform/idlesource.h"
#include "platform/urlopener.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The session's idle time as the test sets it; none: the desktop cannot tell.
class FakeIdleSource : public IdleSource {
public:
    std::optional<qint64> idle = 0;
    int calls = 0;
    std::optional<qint64> idleMs() override {
        ++calls;
        return idle;
    }
};

// The desktop as tests see it: a browser that works or not and remembers what
// it was asked to open.
class FakeUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override {
        opened.append(url);
        return works;
    }
    bool works = true;
    QList<QUrl> opened;
};

// File dialogs that answer with a fixed path, or cancel when it is empty (the
// default), and remember what they were asked.
class FakeFileDialogs : public FileDialogs {
public:
    explicit FakeFileDialogs(QString path = QString()) : m_path(std::move(path)) {}
    std::optional<QString> saveFile(const QString&, const QString& suggestedName, const QString& askedFilter) override {
        suggested = suggestedName;
        filter = askedFilter;
        return answer();
    }
    std::optional<QString> openFile(const QString&, const QString& askedFilter) override {
        filter = askedFilter;
        return answer();
    }
    void answerWith(const QString& path) { m_path = path; }

    QString suggested;
    QString filter;

private:
    std::optional<QString> answer() const { return m_path.isEmpty() ? std::nullopt : std::optional<QString>(m_path); }
    QString m_path;
};
