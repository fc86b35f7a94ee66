/*
 * Maps each home destination to a newly built page, so the home page can open screens without
 * knowing their classes.
 */
#include "featurescreens.h"

#include "appinformationpage.h"
#include "meetings/meetingspage.h"
#include "raw_data/settingspage.h"
#include "tasks/tasksettingspage.h"
#include "time/timemanagementcalendarpage.h"
#include "todo/todolistpage.h"
#include "ui/appcontext.h"
#include "viz/visualisationspage.h"

// The returned function keeps context by reference and autostart as a plain pointer, so both must
// outlive every copy of it. Each call allocates a page without a parent; HomePage::open() hands it
// straight to the screen stack.
ScreenFactory featureScreens(AppContext& context, AutostartEntry* autostart) {
    // Every destination has its case: a new one without a screen does not compile.
    return [&context, autostart](HomeDestination destination) -> Page* {
        switch (destination) {
        case HomeDestination::Calendar: return new TimeManagementCalendarPage(context);
        case HomeDestination::TaskSettings: return new TaskSettingsPage(context);
        case HomeDestination::ToDoList: return new ToDoListPage(context);
        case HomeDestination::Meetings: return new MeetingsPage(context);
        case HomeDestination::Visualisations: return new VisualisationsPage(context);
        case HomeDestination::ImportExport: return new SettingsPage(context);
        case HomeDestination::AppInformation:
            return new AppInformationPage(context.urlOpener, HomePage::VersionText, HomePage::WebsiteAddress,
                                          autostart);
        }
        // Only a value cast from outside the enum could get here, and that is undefined behaviour
        // in a release build.
        Q_UNREACHABLE();
    };
}
