#pragma once

#include "viztypes.h"

#include "platform/localtime.h"
#include "platform/localzone.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// Calendar helpers of the visualisations. Every result is a local date-time and
// all stepping is done on calendar dates, so days of 23 or 25 hours still begin
// at their own local midnight.

QDateTime dateOnly(const QDateTime& t);
QDateTime startOfWeekMonday(const QDateTime& t);
QDateTime startOfMonth(const QDateTime& t);
// The start of the week (Monday) or month holding t.
QDateTime periodStartOf(const QDateTime& t, VizPeriod period);
// The start of the next period: the local start of the day 7 calendar days
// later, or of the 1st of the following month.
QDateTime addPeriod(const QDateTime& t, VizPeriod period);
