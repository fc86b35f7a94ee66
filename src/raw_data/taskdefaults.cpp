#include "taskdefaults.h"

#include "model/taskcategory.h"

#include <initializer_list>
#include <utility>

namespace {
struct Template {
    const char* name;
    quint32 color;
    std::initializer_list<const char*> subTasks;
    std::initializer_list<std::pair<const char*, bool>> activities;  // label, pinned
};

const Template templates[] = {
    {"Teaching", 0xFF1E88E5, {"Preparation", "Lectures", "Tutorials", "Marking", "Student consults"},
     {{"Email / student comms", true}, {"LMS / admin", false}, {"Content creation", false}}},
    {"Research", 0xFF43A047, {"Writing", "Analysis", "Reading", "Grants"},
     {{"Writing / drafting", true}, {"Data / stats", false}, {"Project admin", false}}},
    {"Supervision", 0xFF8E24AA, {"Honours", "Masters", "PhD"},
     {{"Meeting", true}, {"Feedback / comments", false}, {"Email", false}}},
    {"Media", 0xFFF4511E, {"Interviews", "Writing (public)", "Comms / prep"},
     {{"Drafting", true}, {"Edits / revisions", false}, {"Scheduling", false}}},
};
}  // namespace

QList<std::shared_ptr<TaskCategory>> TaskDefaults::build() {
    QList<std::shared_ptr<TaskCategory>> out;
    for (const Template& t : templates) {
        QList<SubTaskItem> subs;
        for (const char* s : t.subTasks) subs.append(SubTaskItem(QString::fromUtf8(s)));
        QList<ActivityTag> acts;
        for (const auto& [label, pinned] : t.activities) acts.append(ActivityTag(QString::fromUtf8(label), std::nullopt, pinned));
        out.append(std::make_shared<TaskCategory>(QString::fromUtf8(t.name), std::nullopt, t.color, std::move(subs),
                                                  std::move(acts)));
    }
    return out;
}
