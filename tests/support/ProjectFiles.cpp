/*
 * Builds small projects in memory, writes them through ProjectFileIO and reads audio paths back
 * from a file. bareProjectInfo is the base to which writeMovedAudioSong adds its track, and
 * writeProjectFile takes a finished ProjectInfo to disk.
 */
#include "support/ProjectFiles.h"

#include <QByteArray>

#include <memory>

#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/MasterInfo.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/TempoInfo.h"
#include "support/TestFiles.h"
#include "support/WavWriter.h"

namespace qovtest {

ProjectInfo bareProjectInfo(int duration)
{
    ProjectInfo info;
    info.duration = duration;
    info.beatsPerBar = 4;
    info.trackCells = 2147483646;
    info.pianoCells = 2147483646;
    info.loopEnd = 7680;
    info.tempos = {std::make_shared<TempoInfo>(0, 120.0, false)};
    info.master = std::make_shared<MasterInfo>(0.0f);
    return info;
}

std::shared_ptr<SingTrackInfo> singTrackOfOnePattern(
    const QString &trackName, const QString &patternName, int notes, int posTick)
{
    QList<std::shared_ptr<SingNoteInfo>> noteInfos;
    // Three notes start at 0, 480 and 960 with pitches 60, 61 and 62; eight notes at this spacing
    // span the pattern's 3840 ticks.
    for (int i = 0; i < notes; ++i)
        noteInfos << std::make_shared<SingNoteInfo>(i * 480, 400, 60 + i, QStringLiteral("la"),
            Syllable(), LanguageNS::Language::CHN, QList<int> {}, QList<int> {}, nullptr, 0);
    auto pattern = std::make_shared<SingPatternInfo>(
        patternName, posTick, 3840, 0, 3840, true, noteInfos, ParametersInfo());
    return std::make_shared<SingTrackInfo>(trackName, QStringLiteral("#00A0E9"), 0.0f, 0.0f, false,
        false, false, false, 0, SingerMixInfo(), LanguageNS::Language::CHN,
        QList<std::shared_ptr<SingPatternInfo>> {pattern});
}

bool writeProjectFile(const QString &path, const ProjectInfo &info)
{
    QByteArray bytes;
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    ProjectFileIO::composeProject(info, bytes, QString(), &error);
    // A failed composition stops at the first operand, so the file at path is not touched.
    return error == ProjectFileIO::NoError && writeFile(path, bytes);
}

bool writeMovedAudioSong(const QString &song, const QString &audio, const QString &oldAudioPath)
{
    // The audio comes first, so a failure here returns before the song file is touched.
    if (!writeSineWav(audio, SineSpec()))
        return false;
    ProjectInfo info = bareProjectInfo();
    auto track = std::make_shared<AudioTrackInfo>(QStringLiteral("#B17EF3"));
    // The pattern names oldAudioPath and not audio, where the sine has just been written; that
    // mismatch is what makes the song a moved one.
    track->patterns.append(std::make_shared<AudioPatternInfo>(oldAudioPath, 0, 1920, 0.0f));
    info.tracks.append(track);
    return writeProjectFile(song, info);
}

QStringList audioPathsIn(const QString &project)
{
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    const ProjectInfo info = ProjectFileIO::parseProject(project, &error);
    QStringList paths;
    // The empty list stands both for a file that does not parse and for a project without audio
    // patterns; the caller cannot tell them apart.
    if (error != ProjectFileIO::NoError)
        return paths;
    for (const auto &track : info.tracks) {
        // Tracks of other kinds fail the cast and are skipped; the paths come in track order, then
        // pattern order.
        if (const auto audio = std::dynamic_pointer_cast<AudioTrackInfo>(track)) {
            for (const auto &pattern : audio->patterns)
                paths << pattern->path;
        }
    }
    return paths;
}

} // namespace qovtest
