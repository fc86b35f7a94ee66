#pragma once

#include <QString>

// The names of the four record stores: their files in the documents folder
// are these names with ".plum" and ".lock" appended.
namespace storenames {
inline const QString TaskCategories = QStringLiteral("taskCategories");
inline const QString AppointmentsBox = QStringLiteral("appointmentsBox");
inline const QString MeetingItems = QStringLiteral("meetingItems");
inline const QString TodoItems = QStringLiteral("todoItems");

// The application, as the stores' lock files name it while it holds them.
inline const QString AppLockOwner = QStringLiteral("plumwick");
}  // namespace storenames
