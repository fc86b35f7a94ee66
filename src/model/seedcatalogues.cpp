/*
 * Builds the starter task lists, two of them from constant tables and one from bare names. No ids
 * are passed along, so the constructors make new ones on each call. The TaskCategory constructor
 * then repairs every task, which numbers its lists by position and makes sure that "Not
 * Classified" comes first.
 */
#include "seedcatalogues.h"

#include "taskcategory.h"

#include <initializer_list>
#include <utility>

namespace {
// Activities: label and whether it is pinned to the quick chips.
using ActivityList = std::initializer_list<std::pair<const char*, bool>>;

// An initializer_list only points at its elements. These tables stay valid because they sit at
// namespace scope, where the arrays behind them live as long as the program.
struct Template {
    const char* name;
    quint32 color;
    std::initializer_list<const char*> subTasks;
    ActivityList activities;
};

// Without a sortOrder the task ends up with order 0, so tasks built in a row tie and a stable sort
// keeps their list order.
std::shared_ptr<TaskCategory> build(const Template& t, std::optional<int> sortOrder = std::nullopt) {
    QList<SubTaskItem> subs;
    for (const char* s : t.subTasks) subs.append(SubTaskItem(QString::fromUtf8(s)));
    QList<ActivityTag> acts;
    for (const auto& [label, pinned] : t.activities)
        acts.append(ActivityTag(QString::fromUtf8(label), std::nullopt, pinned));
    return std::make_shared<TaskCategory>(QString::fromUtf8(t.name), std::nullopt, t.color, std::move(subs),
                                          std::move(acts), sortOrder);
}

// Six pinned labels, "Not Classified" among them, exactly fill the six places of quickActivities.
const ActivityList teachingActivities = {
    {"Not Classified", true}, {"Student comms", true},    {"Facilitator comms", true},
    {"Marking", true},        {"Assessment admin", true}, {"Prep / development", true},
    {"Meetings", false},      {"Delivery", false},        {"General admin", false},
};
// Four labels are pinned, so quickActivities fills its last two places with "Writing" and
// "Analysis".
const ActivityList genericActivities = {
    {"Not Classified", true},     {"Meetings", true}, {"Email / comms", true},
    {"Admin / compliance", true}, {"Writing", false}, {"Analysis", false},
};

const Template firstStart[] = {
    {"Teaching", 0xFF2196F3, {}, teachingActivities},
    {"Research", 0xFF4CAF50, {}, genericActivities},
    {"Supervision", 0xFF9C27B0, {}, genericActivities},
    {"Media", 0xFFFF9800, {}, genericActivities},
};

// No row lists "Not Classified"; the repair inserts it in front, so Teaching's three activities
// become four, with orders 0 to 3.
const Template afterWipeTemplates[] = {
    {"Teaching",
     0xFF1E88E5,
     {"Preparation", "Lectures", "Tutorials", "Marking", "Student consults"},
     {{"Email / student comms", true}, {"LMS / admin", false}, {"Content creation", false}}},
    {"Research",
     0xFF43A047,
     {"Writing", "Analysis", "Reading", "Grants"},
     {{"Writing / drafting", true}, {"Data / stats", false}, {"Project admin", false}}},
    {"Supervision",
     0xFF8E24AA,
     {"Honours", "Masters", "PhD"},
     {{"Meeting", true}, {"Feedback / comments", false}, {"Email", false}}},
    {"Media",
     0xFFF4511E,
     {"Interviews", "Writing (public)", "Comms / prep"},
     {{"Drafting", true}, {"Edits / revisions", false}, {"Scheduling", false}}},
};
}  // namespace

namespace seedcatalogues {
TaskList atFirstStart() {
    TaskList out;
    for (const Template& t : firstStart) out.append(build(t));
    return out;
}

TaskList forTaskSettings() {
    TaskList out;
    int order = 0;
    // The tasks get orders 0 to 3, DefaultColor, no sub-tasks and "Not Classified" as their one
    // activity.
    for (const char* name : {"Teaching", "Research", "Supervision", "Media"})
        out.append(std::make_shared<TaskCategory>(QString::fromUtf8(name), std::nullopt, std::nullopt, std::nullopt,
                                                  std::nullopt, order++));
    return out;
}

TaskList afterWipe() {
    TaskList out;
    for (const Template& t : afterWipeTemplates) out.append(build(t));
    return out;
}
}  // namespace seedcatalogues
