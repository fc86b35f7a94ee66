/*
 * Works out the next highlighted index and the spoken text of a bar from the arguments alone.
 */
#include "chartnavigation.h"

#include "chartrules.h"

#include <QtCore/qnamespace.h>

#include <algorithm>

int highlightAfterKey(int current, int count, int key) {
    if (count <= 0) return -1;
    // An index left over from a longer chart counts as none: with current 9 and count 5, Left
    // gives 4 and Right gives 0.
    const bool none = current < 0 || current >= count;
    switch (key) {
    case Qt::Key_Home: return 0;
    case Qt::Key_End: return count - 1;
    case Qt::Key_Right: return none ? 0 : std::min(current + 1, count - 1);
    case Qt::Key_Left: return none ? count - 1 : std::max(current - 1, 0);
    default: return none ? -1 : current;
    }
}

QString barAnnouncement(const QString& heading, double totalMinutes, const QString& comparison) {
    // The negated test also catches NaN.
    if (!(totalMinutes > 0)) return heading + QStringLiteral(": no time recorded");
    QString text = heading + QStringLiteral(": ") + hours2(totalMinutes) + QStringLiteral(" h");
    if (!comparison.isEmpty()) text += QStringLiteral(", ") + comparison;
    return text;
}
