/*
 * Looks short texts up by their raw bytes, so a repeat needs no decode; once MaxTexts are kept,
 * new ones are decoded each time.
 */
#include "textpool.h"

#include "valuecodec.h"

QString TextPool::text(const char* data, qint64 n) {
    if (n > MaxLength) return decodeUtf8Strict(data, n);
    const std::string_view bytes(data, size_t(n));
    const auto it = m_texts.find(bytes);
    if (it != m_texts.end()) return it->second;
    QString s = decodeUtf8Strict(data, n);
    if (m_texts.size() < MaxTexts) m_texts.emplace(std::string(bytes), s);
    return s;
}
