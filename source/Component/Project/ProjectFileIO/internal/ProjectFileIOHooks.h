#pragma once

#include <QByteArray>
#include <QString>

// Seams for tests of the project file front: crash points of a save and a failing envelope.
// Both are null in the program; a test sets them before the saves it watches and resets them
// afterwards. Not synchronised: set them while no save runs.
namespace ProjectFileIO::Private {

enum class SaveStage {
    BeforeWrite, // the temporary file is open, nothing written
    MidWrite, // about half of the bytes written
    BeforeCommit, // every byte written, not yet in place
    AfterRename, // the new file is in place, the folder not yet synced
};

// Called at each stage of every save with the target path.
using SaveStageHook = void (*)(SaveStage stage, const QString &path);
extern SaveStageHook g_saveStageHook;

// Stands in for the envelope writer (FileCrypto::pack) when set.
using PackHook = QByteArray (*)(const QByteArray &content);
extern PackHook g_packHook;

} // namespace ProjectFileIO::Private
