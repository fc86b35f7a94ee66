#pragma once

#include <QString>
#include <QStringList>

// The few options the app takes, for the desktop entry's actions and
// keyboard shortcuts: each is carried out by the copy that is running, or by
// this one once it has started. Anything else is refused with the usage text.
struct CommandLine {
    enum class Action {
        Open,         // no option: open the window
        StartLast,    // --start-last: record the last used task, sub-task and activity
        Stop,         // --stop: stop the recording and save it
        OpenMeeting,  // --meeting ID: show the day of a meeting (a reminder's "Open meeting")
        Help,         // --help, -h
        Version,      // --version
        Invalid,
    };
    Action action = Action::Open;
    QString meetingId;
    QString error;  // for Invalid

    // The arguments after the program's name, with Qt's own options removed.
    static CommandLine parse(const QStringList& arguments);
    static QString usage();
    // Whether argv asks only for text, so it can be answered before a
    // display is opened.
    static bool asksForText(int argc, char** argv);
};
