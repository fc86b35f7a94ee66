/*
 * Turns values into CSV text written straight into one growing byte buffer. Each field first goes
 * through separate(), which puts a comma unless the field opens a line; its bytes then follow
 * through put() or room(), which enlarge the buffer when it is short. endLine() closes the line
 * and marks the next field as a first one. The write position is kept as raw pointers into
 * m_bytes, so code that resizes the array must set them again.
 */
#include "csvwriter.h"

#include <QTime>
#include <algorithm>
#include <cstring>

namespace {
// Writes value's decimal digits, left-padded with "0" to width, ending at
// `end`; returns where they start.
char* digitsBefore(char* end, qint64 value, int width) {
    // Digits come out last first, so 407 is stored as 7, 0, 4 from the end backwards. The do-while
    // makes zero yield one digit. The value must not be negative, and width must fit the caller's
    // buffer.
    char* p = end;
    do {
        *--p = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (end - p < width) *--p = '0';
    return p;
}
bool needsQuotes(const QString& s) {
    for (const QChar c : s)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return true;
    return false;
}
}  // namespace

void appendZeroPadded(QByteArray& out, qint64 value, int width) {
    char buf[24];
    char* end = buf + sizeof buf;
    const char* start = digitsBefore(end, value, width);
    out.append(start, end - start);
}

CsvWriter::CsvWriter(qsizetype rows) { grow(256 + rows * 128); }

const QByteArray& CsvWriter::bytes() {
    const qsizetype used = m_at - m_bytes.constData();
    m_bytes.resize(used);  // smaller: nothing moves
    // With m_end equal to m_at the next write has to go through grow(), so writing may continue
    // after this call. The returned reference still names the live buffer.
    m_at = m_end = m_bytes.data() + used;
    return m_bytes;
}

void CsvWriter::grow(qsizetype n) {
    const qsizetype used = m_at ? m_at - m_bytes.constData() : 0;
    // At least doubling keeps the number of moves low, while used + n covers one large write: with
    // 200 of 256 bytes used, a request for 300 gives max(500, 512, 256) = 512.
    m_bytes.resize(std::max({used + n, 2 * m_bytes.size(), qsizetype(256)}));  // not zeroed
    m_at = m_bytes.data() + used;
    m_end = m_bytes.data() + m_bytes.size();
}

void CsvWriter::put(const char* p, qsizetype n) {
    // room() may move the buffer, so p must not point into m_bytes.
    std::memcpy(room(n), p, size_t(n));
    m_at += n;
}

void CsvWriter::putDigits(qint64 value, int width) {
    char buf[24];
    char* end = buf + sizeof buf;
    const char* start = digitsBefore(end, value, width);
    put(start, end - start);
}

CsvWriter& CsvWriter::field(const QString& s) {
    separate();
    if (!needsQuotes(s)) {
        text(s);
    } else {
        QString quoted = s;
        quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
        put('"');
        text(quoted);
        put('"');
    }
    return *this;
}

QByteArray CsvWriter::encode(const QString& s) {
    // A fresh writer is at the start of a line, so the result carries no leading comma; encoded()
    // adds the one its place needs.
    CsvWriter w;
    w.field(s);
    return w.bytes();
}

CsvWriter& CsvWriter::encoded(const QByteArray& fieldBytes) {
    separate();
    put(fieldBytes.constData(), fieldBytes.size());
    return *this;
}

CsvWriter& CsvWriter::date(const QDate& d) {
    separate();
    if (m_hasLastDate && d == m_lastDate) {
        put(m_lastDateText, 10);
        return *this;
    }
    const qsizetype at = m_at - m_bytes.constData();  // the buffer may move as it grows
    putDigits(d.year(), 4);
    put('-');
    putDigits(d.month(), 2);
    put('-');
    putDigits(d.day(), 2);
    // Only a text of exactly ten bytes fits m_lastDateText. A five-digit year gives eleven, which
    // is written but not remembered.
    m_hasLastDate = m_at - m_bytes.constData() - at == 10;
    if (m_hasLastDate) {
        m_lastDate = d;
        std::memcpy(m_lastDateText, m_bytes.constData() + at, 10);
    }
    return *this;
}

CsvWriter& CsvWriter::dateTime(Instant t) {
    const LocalTime::WallReading wall = m_zone.wallReading(t.ms);
    date(wall.date);
    // Seconds are dropped, not rounded: 14:25:59 is minute 865 of the day, hence 14 and 25.
    const int minuteOfDay = wall.msOfDay / 60000, hour = minuteOfDay / 60, minute = minuteOfDay % 60;
    const char text[6] = {' ', char('0' + hour / 10),   char('0' + hour % 10),
                          ':', char('0' + minute / 10), char('0' + minute % 10)};
    put(text, 6);
    return *this;
}

CsvWriter& CsvWriter::number(qint64 n) {
    separate();
    if (n < 0) {
        put('-');
        n = -n;
    }
    putDigits(n, 1);
    return *this;
}

CsvWriter& CsvWriter::hours(qint64 minutes) {
    separate();
    if (minutes < 0) {
        // The integer formula below rounds correctly only from zero upwards, so negative minutes
        // go through floating point.
        const QByteArray text = QByteArray::number(double(minutes) / 60.0, 'f', 3);
        put(text.constData(), text.size());
        return *this;
    }
    // minutes / 60 never lies half-way between two thousandths, so integer
    // rounding agrees with rounding the real quotient.
    const qint64 thousandths = (minutes * 100 + 3) / 6;
    // For 61 minutes, (6100 + 3) / 6 is 1017, written as 1 and 017; without the padding it would
    // read 1.17.
    putDigits(thousandths / 1000, 1);
    put('.');
    putDigits(thousandths % 1000, 3);
    return *this;
}

void CsvWriter::endLine() {
    put('\n');
    m_first = true;
}

void CsvWriter::line(const QStringList& fields) {
    for (const QString& f : fields) field(f);
    endLine();
}

void CsvWriter::separate() {
    if (!m_first) put(',');
    m_first = false;
}

void CsvWriter::text(const QString& s) {
    // ASCII is copied byte for byte; anything else goes through the UTF-8
    // encoder.
    const QChar* p = s.constData();
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i].unicode() >= 0x80) {
            // Nothing has been written at this point, so the whole string can be encoded afresh.
            const QByteArray utf8 = s.toUtf8();
            put(utf8.constData(), utf8.size());
            return;
        }
    }
    char* out = room(n);
    for (qsizetype i = 0; i < n; ++i) out[i] = char(p[i].unicode());
    m_at += n;
}
