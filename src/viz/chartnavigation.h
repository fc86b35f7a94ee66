#pragma once

#include <QString>

// Rules of moving through a chart from the keyboard and of what a screen
// reader hears, free of any widget.

// The highlighted item after a key press on a chart of count items (Qt::Key
// values); -1 means none. Left and Right step and stop at the ends, Home and
// End jump there; from none, Right and Home start at the first item, Left
// and End at the last. Other keys keep the highlight.
int highlightAfterKey(int current, int count, int key);

// What a screen reader hears for a highlighted bar: "2026-03-05: 6.50 h,
// +1.2 h vs previous day", or "2026-03-05: no time recorded".
QString barAnnouncement(const QString& heading, double totalMinutes, const QString& comparison = QString());
