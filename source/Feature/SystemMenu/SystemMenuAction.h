#pragma once

#include <QObject>

// The kinds of application menu actions and command sub-menus; the values are stable. Values
// from the two "ForeginConstructBegin" markers up belong to constructors registered with the
// menu center by other parts of the program.
namespace SystemMenuAction {
Q_NAMESPACE

enum ActionType {
    Undo = 0,
    Redo = 1,
    SelectAll = 2,
    Copy = 3,
    Paste = 4,
    Cut = 5,
    Clone = 6,
    Delete = 7,
    EditWord = 8,
    Split = 9,
    Merge = 10,
    TrackViewAll = 11,
    PianoViewAll = 12,
    QuantifyNotes = 13,
    ExpandPiano = 14,
    ExportForeignProject = 15,
    ApplyLoopRange = 16,
    Preferences = 17,
    HelpManual = 18,
    About = 19,
    UserInfo = 20,
    Logout = 21,
    TestEntance = 22,
    ExportAudio = 23,
    Feedback = 24,
    OpenProject = 25,
    CreateProject = 26,
    SaveProject = 27,
    SaveProjectAs = 28,
    RunRookieGuide = 29,

    ForeginConstructBeginA = 1000,
};
Q_ENUM_NS(ActionType)

enum MenuType {
    ImportMenu = 0,
    TrackCellMenu = 1,
    PianoCellMenu = 2,
    RecentProject = 3,

    ForeginConstructBeginM = 1000,
};
Q_ENUM_NS(MenuType)
} // namespace SystemMenuAction
