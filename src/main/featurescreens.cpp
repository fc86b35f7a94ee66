#include "featurescreens.h"

#include "meetings/meetingspage.h"
#include "raw_data/settingspage.h"
#include "tasks/tasksettingspage.h"
#include "time/timemanagementcalendarpage.h"
#include "todo/todolistpage.h"
#include "ui/appcontext.h"
#include "viz/visualisationspage.h"

ScreenFactories featureScreens(AppContext& context) {
    ScreenFactories f;
    f[HomeDestination::Calendar] = [&context] { return new TimeManagementCalendarPage(context); };
    f[HomeDestination::TaskSettings] = [&context] { return new TaskSettingsPage(context); };
    f[HomeDestination::ToDoList] = [&context] { return new ToDoListPage(context); };
    f[HomeDestination::Meetings] = [&context] { return new MeetingsPage(context); };
    f[HomeDestination::Visualisations] = [&context] { return new VisualisationsPage(context); };
    f[HomeDestination::ImportExport] = [&context] { return new SettingsPage(context); };
    return f;
}
