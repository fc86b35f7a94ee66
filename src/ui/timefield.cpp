/*
 * Parses and writes times of day, and keeps a line edit's validity in step with its text. Each
 * text change runs reread(), which stores the outcome of timeinput::read in m_reading, where
 * time(), problem() and isValid() look it up. setTime() goes through the text too, so set and
 * typed times take the same path.
 */
#include "timefield.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QStyle>

namespace timeinput {

Reading read(const QString& text, Clock clock) {
    static const QRegularExpression withColon(QStringLiteral(R"(^(\d{1,2})(?::(\d{1,2}))?\s*([AP]\.?M?\.?)?$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression digitsOnly(QStringLiteral(R"(^(\d{3,4})\s*([AP]\.?M?\.?)?$)"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QString t = text.trimmed();
    const QString example = clock == Clock::TwelveHour ? QStringLiteral("2:30 PM or 14:30") : QStringLiteral("14:30");
    if (t.isEmpty()) return {std::nullopt, QStringLiteral("Type a time, such as %1.").arg(example)};

    int hour = -1;
    int minute = 0;
    QString half;
    QString minuteText;
    if (const auto m = withColon.match(t); m.hasMatch()) {
        hour = m.captured(1).toInt();
        minuteText = m.captured(2);
        half = m.captured(3);
    } else if (const auto d = digitsOnly.match(t); d.hasMatch()) {
        const QString digits = d.captured(1);
        // The last two digits are the minutes: "930" splits into 9 and 30, "1430" into 14 and 30.
        hour = digits.left(digits.size() - 2).toInt();
        minuteText = digits.right(2);
        half = d.captured(2);
    } else {
        return {std::nullopt, QStringLiteral("\u201C%1\u201D is not a time. Type a time such as %2.").arg(t, example)};
    }
    if (!half.isEmpty() && (hour < 1 || hour > 12))
        return {std::nullopt, QStringLiteral("With AM or PM, hours go from 1 to 12.")};
    if (hour > 23) return {std::nullopt, QStringLiteral("Hours go from 0 to 23.")};
    if (!minuteText.isEmpty()) {
        // "2:5" could mean 2:05 or 2:50, so it is refused.
        if (minuteText.size() != 2) return {std::nullopt, QStringLiteral("Minutes take two digits, 00 to 59.")};
        minute = minuteText.toInt();
        if (minute > 59) return {std::nullopt, QStringLiteral("Minutes go from 00 to 59.")};
    }
    if (!half.isEmpty()) {
        const bool pm = half.at(0).toUpper() == QLatin1Char('P');
        // The remainder turns 12 into 0 first: 12:05 AM gives 00:05, 12:05 PM gives 12:05 and 2:30
        // PM gives 14:30.
        return {QTime(hour % 12 + (pm ? 12 : 0), minute), QString()};
    }
    if (clock == Clock::TwelveHour && hour >= 1 && hour <= 12)
        return {std::nullopt, QStringLiteral("Add AM or PM, or write the hour from 0 to 23.")};
    return {QTime(hour, minute), QString()};
}

QString write(QTime time, Clock clock) {
    if (clock == Clock::TwentyFourHour) return time.toString(QStringLiteral("HH:mm"));
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int h12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(h12)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

}  // namespace timeinput

TimeField::TimeField(timeinput::Clock clock, QWidget* parent) : QLineEdit(parent), m_clock(clock) {
    setObjectName(QStringLiteral("TimeField"));
    setProperty("invalid", false);
    connect(this, &QLineEdit::textChanged, this, &TimeField::reread);
    // Nothing has changed the text yet, so the empty field gets its first reading and problem
    // here.
    reread();
}

void TimeField::setTime(QTime time) { setText(timeinput::write(QTime(time.hour(), time.minute()), m_clock)); }

void TimeField::reread() {
    // Taken before m_reading is replaced, so the signal goes out only when validity flips.
    const bool was = isValid();
    m_reading = timeinput::read(text(), m_clock);
    setAccessibleDescription(m_reading.problem);
    // Style rules that depend on a property apply only after polishing again, done just when the
    // value changes.
    if (property("invalid").toBool() != !isValid()) {
        setProperty("invalid", !isValid());
        style()->unpolish(this);
        style()->polish(this);
        update();
    }
    if (was != isValid()) emit validityChanged(isValid());
}

void TimeField::keyPressEvent(QKeyEvent* event) {
    int by = 0;
    switch (event->key()) {
    case Qt::Key_Up: by = 1; break;
    case Qt::Key_Down: by = -1; break;
    case Qt::Key_PageUp: by = 60; break;
    case Qt::Key_PageDown: by = -60; break;
    default: break;
    }
    // Keypad arrows carry KeypadModifier, so it is ignored. With other modifiers, or no valid time
    // to step from, the key goes to QLineEdit.
    if (by != 0 && isValid() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // addSecs wraps at midnight: Up at 23:59 gives 00:00, Page Down at 00:30 gives 23:30.
        setTime(time()->addSecs(by * 60));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

#include "moc_timefield.cpp"
