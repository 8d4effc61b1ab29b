#pragma once

// Project files the tests write and read back as a user's saved songs are.

#include <QString>
#include <QStringList>

#include <memory>

#include "Component/Project/ProjectInfo.h"

struct SingTrackInfo;

namespace qovtest {

// A project of no tracks: the duration, 4 beats a bar, automatic cells, the loop to 7680, one
// 120-BPM tempo and the master at 0 dB.
ProjectInfo bareProjectInfo(int duration = 7680);
// A sing track of one pattern, posTick into the song and 3840 ticks long, holding `notes` notes
// of "la" a beat apart, each a semitone above the last from middle C.
std::shared_ptr<SingTrackInfo> singTrackOfOnePattern(
    const QString &trackName, const QString &patternName, int notes, int posTick);
// Composes the project with no path of its own, so its audio paths stand as given (as in a file
// moved from elsewhere), and writes it, making missing folders; false when either failed.
bool writeProjectFile(const QString &path, const ProjectInfo &info);
// A song of one audio track whose file, a sine written at audio, it names by the path it had
// before its folder moved: the song opens relinked, so changed, and each auto-save tick writes
// a copy of it.
bool writeMovedAudioSong(const QString &song, const QString &audio, const QString &oldAudioPath);
// The paths of the project file's audio patterns; empty when it does not read.
QStringList audioPathsIn(const QString &project);

} // namespace qovtest
