#pragma once

#include <QLocale>

// The one locale of every date and time text the app shows: the app speaks
// English (United States), whatever language the system is set to.
inline QLocale appLocale() { return QLocale(QLocale::English, QLocale::UnitedStates); }
