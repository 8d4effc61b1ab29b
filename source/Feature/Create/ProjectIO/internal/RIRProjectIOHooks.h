#pragma once

#include <QRandomGenerator>
#include <QString>

// Seam for the crash tests of the project session: named points of a user save and of an
// auto-save. Null in the program; a test sets it before the saves it watches and resets it
// afterwards. Not synchronised: set it while no save runs. Auto-save points are reached on the
// project-file pool.
namespace RIRProjectIOPrivate {

enum class Stage {
    SaveFolderMade, // a user save made its project folder with "autosave", nothing written yet
    BackupMidWrite, // the backup's temporary file holds about half of its bytes
    BeforeTempRemoval, // the project file is written, the temporary project not yet removed
    AutoSaveWritten, // an auto-save copy is complete, older copies and record untouched
    AutoSaveRecordSet, // the record names the copy just written
};

// Called with the path the stage concerns (the project file, the backup or the copy).
using StageHook = void (*)(Stage stage, const QString &path);
extern StageHook g_stageHook;

inline void reach(Stage stage, const QString &path)
{
    if (Q_UNLIKELY(g_stageHook))
        g_stageHook(stage, path);
}

// The number that names a template project's copy folder ("template_%1" in hexadecimal):
// the global generator's, unless a test pins it. GUI thread only.
using NumberHook = quint32 (*)();
inline NumberHook g_templateNumberHook = nullptr;

inline quint32 templateFolderNumber()
{
    return Q_UNLIKELY(g_templateNumberHook) ? g_templateNumberHook()
                                            : QRandomGenerator::global()->generate();
}

} // namespace RIRProjectIOPrivate
