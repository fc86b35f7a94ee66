#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <unordered_map>

// Hands out one shared QString for equal short texts read from a file: the
// task, sub-task and activity ids of time entries repeat across thousands of
// frames, and sharing them saves an allocation and a decode each time.
class TextPool {
public:
    // The text of n bytes of strict UTF-8 (fails as decodeUtf8Strict does).
    QString text(const char* data, qint64 n);

private:
    // Ids are short; longer texts (notes) are rarely equal and are not kept.
    static constexpr qint64 MaxLength = 64;
    static constexpr size_t MaxTexts = 4096;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_texts;
};
