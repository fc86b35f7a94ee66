#pragma once

// The fields of the catalogue records and of a time entry: the number each has
// in a record file and the member name the backup gives it, with the values a
// restored record takes where the backup leaves one out. The store adapters,
// the backup export and the backup import all read them from here.
namespace recordfields {

struct Field {
    int number;
    const char* name;
};

namespace subtask {
inline constexpr char TypeName[] = "SubTaskItem";
inline constexpr Field id{0, "id"};
inline constexpr Field name{1, "name"};
inline constexpr Field sortOrder{2, "sortOrder"};
inline constexpr char RestoredName[] = "Unnamed sub-task";
}  // namespace subtask

namespace activity {
inline constexpr char TypeName[] = "ActivityTag";
inline constexpr Field id{0, "id"};
inline constexpr Field label{1, "label"};
inline constexpr Field isPinnedQuick{2, "isPinnedQuick"};
inline constexpr Field sortOrder{3, "sortOrder"};
inline constexpr char RestoredLabel[] = "";
inline constexpr bool RestoredPinnedQuick = false;
}  // namespace activity

namespace task {
inline constexpr char TypeName[] = "TaskCategory";
inline constexpr Field id{0, "id"};
inline constexpr Field name{1, "name"};
inline constexpr Field color{2, "color"};
inline constexpr Field subTasks{3, "subTasks"};
inline constexpr Field activities{4, "activities"};
// Kept in the record file; the backup leaves a task's order out.
inline constexpr Field sortOrder{5, "sortOrder"};
inline constexpr char RestoredName[] = "Unnamed";
}  // namespace task

// A time entry; the backup requires every member but the sub-task and note.
namespace entry {
inline constexpr char TypeName[] = "AppointmentModel";
inline constexpr Field startTime{0, "startTime"};
inline constexpr Field endTime{1, "endTime"};
inline constexpr Field taskId{2, "taskId"};
inline constexpr Field subTaskId{3, "subTaskId"};
inline constexpr Field activityId{4, "activityId"};
inline constexpr Field note{5, "note"};
}  // namespace entry

}  // namespace recordfields
