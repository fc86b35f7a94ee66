#pragma once

#include "platform/localtime.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

// Appends the decimal digits of a non-negative value, left-padded with "0"
// to width.
void appendZeroPadded(QByteArray& out, qint64 value, int width);

// Builds a CSV file's UTF-8 bytes (no byte-order mark) field by field. A field
// holding a comma, a double quote, a line feed or a carriage return is put in
// double quotes, its own double quotes doubled; nothing else is quoted. Every
// line ends in a line feed. Dates and times are written in local time.
class CsvWriter {
public:
    // rows only sizes the buffer.
    explicit CsvWriter(qsizetype rows = 0);

    CsvWriter& field(const QString& s);
    // A field's bytes as field(s) writes them, to be written many times
    // through encoded().
    static QByteArray encode(const QString& s);
    CsvWriter& encoded(const QByteArray& fieldBytes);
    // "yyyy-MM-dd"
    CsvWriter& date(const QDate& d);
    // "yyyy-MM-dd HH:mm" on the local wall clock
    CsvWriter& dateTime(Instant t);
    CsvWriter& number(qint64 n);
    // Minutes as hours with three decimals, rounded to nearest.
    CsvWriter& hours(qint64 minutes);
    void endLine();
    // The fields and then the end of the line.
    void line(const QStringList& fields);

    // The bytes written so far.
    const QByteArray& bytes();

private:
    // Fields are written straight into the buffer: a call into QByteArray for
    // each comma and digit cost more than the rows' own work.
    char* room(qsizetype n) {
        if (m_end - m_at < n) grow(n);
        return m_at;
    }
    void put(char c) {
        *room(1) = c;
        ++m_at;
    }
    void put(const char* p, qsizetype n);
    void putDigits(qint64 value, int width);
    void grow(qsizetype n);
    void separate();
    void text(const QString& s);

    const LocalTime& m_zone = LocalTime::system();
    // Written up to m_at; m_bytes runs to m_end.
    QByteArray m_bytes;
    char* m_at = nullptr;
    char* m_end = nullptr;
    bool m_first = true;
    // The last date written and its text: rows come grouped by day.
    bool m_hasLastDate = false;
    QDate m_lastDate;
    char m_lastDateText[10] = {};
};
