#include "csvwriter.h"

#include <QTime>
#include <cstring>

void appendZeroPadded(QByteArray& out, qint64 value, int width) {
    char buf[24];
    int n = 0;
    do {
        buf[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n < width) buf[n++] = '0';
    char text[24];
    for (int i = 0; i < n; ++i) text[i] = buf[n - 1 - i];
    out.append(text, n);  // one append: a call per character cost more than the digits
}

namespace {
bool needsQuotes(const QString& s) {
    for (const QChar c : s)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return true;
    return false;
}
}  // namespace

CsvWriter::CsvWriter(qsizetype rows) { m_bytes.reserve(256 + rows * 128); }

CsvWriter& CsvWriter::field(const QString& s) {
    separate();
    if (!needsQuotes(s)) {
        text(s);
    } else {
        QString quoted = s;
        quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
        m_bytes += '"';
        text(quoted);
        m_bytes += '"';
    }
    return *this;
}

QByteArray CsvWriter::encode(const QString& s) {
    CsvWriter w;
    w.field(s);
    return w.m_bytes;
}

CsvWriter& CsvWriter::encoded(const QByteArray& fieldBytes) {
    separate();
    m_bytes += fieldBytes;
    return *this;
}

CsvWriter& CsvWriter::date(const QDate& d) {
    separate();
    const qsizetype at = m_bytes.size();
    if (m_hasLastDate && d == m_lastDate) {
        m_bytes.append(m_lastDateText, 10);
        return *this;
    }
    appendZeroPadded(m_bytes, d.year(), 4);
    m_bytes += '-';
    appendZeroPadded(m_bytes, d.month(), 2);
    m_bytes += '-';
    appendZeroPadded(m_bytes, d.day(), 2);
    m_hasLastDate = m_bytes.size() - at == 10;
    if (m_hasLastDate) {
        m_lastDate = d;
        std::memcpy(m_lastDateText, m_bytes.constData() + at, 10);
    }
    return *this;
}

CsvWriter& CsvWriter::dateTime(Instant t) {
    const LocalTime::WallReading wall = m_zone.wallReading(t.ms);
    date(wall.date);
    const int minuteOfDay = wall.msOfDay / 60000, hour = minuteOfDay / 60, minute = minuteOfDay % 60;
    const char text[6] = {' ', char('0' + hour / 10),   char('0' + hour % 10),
                          ':', char('0' + minute / 10), char('0' + minute % 10)};
    m_bytes.append(text, 6);
    return *this;
}

CsvWriter& CsvWriter::number(qint64 n) {
    separate();
    if (n < 0) {
        m_bytes += '-';
        n = -n;
    }
    appendZeroPadded(m_bytes, n, 1);
    return *this;
}

CsvWriter& CsvWriter::hours(qint64 minutes) {
    separate();
    if (minutes < 0) {
        m_bytes += QByteArray::number(double(minutes) / 60.0, 'f', 3);
        return *this;
    }
    // minutes / 60 never lies half-way between two thousandths, so integer
    // rounding agrees with rounding the real quotient.
    const qint64 thousandths = (minutes * 100 + 3) / 6;
    appendZeroPadded(m_bytes, thousandths / 1000, 1);
    m_bytes += '.';
    appendZeroPadded(m_bytes, thousandths % 1000, 3);
    return *this;
}

void CsvWriter::endLine() {
    m_bytes += '\n';
    m_first = true;
}

void CsvWriter::line(const QStringList& fields) {
    for (const QString& f : fields) field(f);
    endLine();
}

void CsvWriter::separate() {
    if (!m_first) m_bytes += ',';
    m_first = false;
}

void CsvWriter::text(const QString& s) {
    // ASCII is copied byte for byte; anything else goes through the UTF-8
    // encoder.
    const QChar* p = s.constData();
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i].unicode() >= 0x80) {
            m_bytes += s.toUtf8();
            return;
        }
    }
    const qsizetype old = m_bytes.size();
    m_bytes.resize(old + n);
    char* out = m_bytes.data() + old;
    for (qsizetype i = 0; i < n; ++i) out[i] = char(p[i].unicode());
}
