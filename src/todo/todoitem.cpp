#include "todoitem.h"

#include "model/mapfields.h"

#include <algorithm>
#include <cmath>

namespace {
// Reals are rounded down, so 3.9 gives 3 and -0.5 gives -1. NaN and infinity count as no number.
std::optional<qint64> integerOf(const Value& v) {
    if (v.isInt()) return v.toInt();
    if (v.isReal() && std::isfinite(v.toReal())) return qint64(std::floor(v.toReal()));
    return std::nullopt;
}

QString textOr(const Value& v, const QString& fallback = QString()) { return v.isText() ? v.toText() : fallback; }
}  // namespace

std::optional<TodoItem> TodoItem::read(const StoreKey& key, const Value& value) {
    if (!value.isMap()) return std::nullopt;
    TodoItem item;
    item.key = key;
    item.stored = value;
    if (const Value id = value.mapValue(QStringLiteral("id")); id.isText()) item.id = id.toText();
    item.title = textOr(value.mapValue(QStringLiteral("title")));
    item.dateKey = textOr(value.mapValue(QStringLiteral("dateKey")));
    if (const Value p = value.mapValue(QStringLiteral("priority")); p.isText()) item.priority = p.toText();
    const Value completed = value.mapValue(QStringLiteral("completed"));
    // Only a real boolean counts: a number 1 or the text "true" reads as not completed.
    item.completed = completed.isBool() && completed.toBool();
    item.createdAt = integerOf(value.mapValue(QStringLiteral("createdAt"))).value_or(0);
    item.completedAt = integerOf(value.mapValue(QStringLiteral("completedAt")));
    return item;
}

namespace todo {

const QList<PriorityChoice>& priorityChoices() {
    static const QList<PriorityChoice> choices{
        {QStringLiteral("high"), QStringLiteral("High")},
        {QString::fromLatin1(mapfields::DefaultPriority), QStringLiteral("Moderate")},
        {QStringLiteral("low"), QStringLiteral("Low")}};
    return choices;
}

// The rank is the position in priorityChoices(), so reordering that list also changes
// priorityColor().
int priRank(const std::optional<QString>& priority) {
    if (!priority) return 3;
    const QList<PriorityChoice>& choices = priorityChoices();
    for (qsizetype i = 0; i < choices.size(); ++i)
        if (choices[i].value == *priority) return int(i);
    return 3;
}

// An unknown value such as "urgent" serves as its own label.
QString priorityLabel(const std::optional<QString>& priority) {
    const QString value = priority.value_or(QString::fromLatin1(mapfields::DefaultPriority));
    for (const PriorityChoice& c : priorityChoices())
        if (c.value == value) return c.label;
    return value;
}

// An absent priority takes the colour of rank 1 to match its "Moderate" label, although priRank()
// sorts it with rank 3, after "low".
quint32 priorityColor(const std::optional<QString>& priority) {
    switch (priority ? priRank(priority) : 1) {
    case 0: return 0xFFD32F2Fu;
    case 1: return 0xFFEF6C00u;
    case 2: return 0xFF455A64u;
    default: return 0xFF616161u;
    }
}

void sortForDisplay(QList<TodoItem>& items) {
    // Stable, so items equal in all three tests keep the order they came in.
    std::stable_sort(items.begin(), items.end(), [](const TodoItem& a, const TodoItem& b) {
        if (a.completed != b.completed) return !a.completed;
        const int ra = priRank(a.priority), rb = priRank(b.priority);
        if (ra != rb) return ra < rb;
        return a.createdAt < b.createdAt;
    });
}

}  // namespace todo
