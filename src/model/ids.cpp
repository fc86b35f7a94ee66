/*
 * Makes ids from the wall clock and an atomic counter shared by all threads, and tests for blank
 * text.
 */
#include "ids.h"

#include <atomic>
#include <chrono>

namespace {
std::atomic<int> counter{0};
}

QString newId() {
    int value = counter.load();
    int next;
    do {
        // A failed exchange reloads value, so next is worked out afresh. 999999 is followed by 0.
        next = (value + 1) % 1000000;
    } while (!counter.compare_exchange_weak(value, next));
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return QString::number(qint64(micros)) + QLatin1Char('_') + QString::number(next);
}

bool isBlank(const std::optional<QString>& text) { return !text || text->trimmed().isEmpty(); }
