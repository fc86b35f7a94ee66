/*
 * Stands in for the notification facility, the presenter and the scheduler at once, so a test can
 * hand one object to each role and read everything asked of it from a single ordered list. The
 * overridden operations turn their arguments into a NotificationCall and pass it to record, which
 * stores it and then lets failOn decide whether to throw.
 */
#pragma once

#include "platform/notificationfacility.h"
#include "store/apperror.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

// Records every call; failOn makes the named call fail.
struct NotificationCall {
    QString op;  // "init", "show", "schedule", "cancel", "close"
    // -1 for "init", which concerns no single notification.
    int id;
    QString title;
    QString body;
    QDateTime at;
    std::optional<QString> payload;

    NotificationCall(QString o, int i, QString t = {}, QString b = {}, QDateTime a = {},
                     std::optional<QString> p = std::nullopt)
        : op(std::move(o)), id(i), title(std::move(t)), body(std::move(b)), at(std::move(a)), payload(std::move(p)) {}
};

class FakeFacility : public NotificationFacility, public NotificationPresenter, public ReminderScheduler {
public:
    QList<NotificationCall> calls;
    // Left empty, no call fails.
    std::function<bool(const NotificationCall&)> failOn;
    // The answer to both lifetime questions below.
    bool outlives = true;

    // In call order, with repeats kept and calls that threw included.
    QList<int> idsOf(const QString& op) const {
        QList<int> ids;
        for (const auto& c : calls)
            if (c.op == op) ids.append(c.id);
        return ids;
    }

    void initialise(const NotificationSettings& s) override { record(NotificationCall("init", -1, s.appName)); }
    void show(int id, const QString& t, const QString& b, const std::optional<QString>& p) override {
        record(NotificationCall("show", id, t, b, {}, p));
    }
    void schedule(int id, const QString& t, const QString& b, const QDateTime& at,
                  const std::optional<QString>& p) override {
        record(NotificationCall("schedule", id, t, b, at, p));
    }
    void cancel(int id) override { record(NotificationCall("cancel", id)); }
    void close(int id) override { record(NotificationCall("close", id)); }
    bool schedulesOutliveProcess() const override { return outlives; }
    bool outlivesProcess() const override { return outlives; }

private:
    // Stores before it throws, so a test still finds the failed call in the list.
    void record(const NotificationCall& c) {
        calls.append(c);
        if (failOn && failOn(c)) throw AppError(QStringLiteral("%1 failed").arg(c.op));
    }
};
