/*
 * Builds the record a new project starts from and the list of grid choices. Both new tracks draw
 * their colours through one shared index, and the record stores that index only after the second
 * draw, so the sing track, the audio track and the final constructor call must keep this order.
 */
#include "Component/Project/ProjectInfo.h"

#include <QCoreApplication>
#include <QRandomGenerator64>

#include <cmath>

#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/EmptySinger.h"
#include "Component/Project/Track/SingTrack.h"

namespace {

// Both grids of a new project start on this value, so it has to remain one of the special entries
// of supportedUserCells().
constexpr int kAutoStandardCells = 0x7FFFFFFE;

} // namespace

ProjectInfo::ProjectInfo(const QString &singerLibraryId, int duration, int beatsPerBar,
    int trackCells, int pianoCells, bool loop, int loopStart, int loopEnd, int colorIndex,
    int mergedPatternIndex, int recordPatternIndex, int trackControlPanelW,
    const QList<std::shared_ptr<TempoInfo>> &tempos, const std::shared_ptr<MasterInfo> &master,
    const QList<std::shared_ptr<TrackInfo>> &tracks)
    : singerLibraryId(singerLibraryId)
    , duration(duration)
    , beatsPerBar(beatsPerBar)
    , trackCells(trackCells)
    , pianoCells(pianoCells)
    , loop(loop)
    , loopStart(loopStart)
    , loopEnd(loopEnd)
    , colorIndex(colorIndex)
    , mergedPatternIndex(mergedPatternIndex)
    , recordPatternIndex(recordPatternIndex)
    , trackControlPanelW(trackControlPanelW)
    , tempos(tempos)
    , master(master)
    , tracks(tracks)
{ }

TempoManager ProjectInfo::tempoManager() const
{
    return TempoManager(tempos);
}

ProjectInfo defaultProjectInfo()
{
    // The draw lies in [0, 1), so truncation keeps the index inside the palette: with 8 colours,
    // 0.99 gives 7.92 and thus 7.
    const double u = QRandomGenerator64::global()->generateDouble();
    int colorIndex = static_cast<int>(std::trunc(u * Project::colorCount()));

    const LanguageNS::Language language
        = SingTrack::determineNewTrackLanguage(EmptySinger::defaultLanguage());

    // Without a project both colours are empty and the index is stored as drawn.
    Project *project = Project::instance();
    const QString singColor = project ? project->getNewTrackColor(&colorIndex) : QString();
    auto singTrack
        = std::make_shared<SingTrackInfo>(singColor, EmptySinger::defaultInfo(), language);
    singTrack->name = QCoreApplication::translate("ProjectInfo", "歌手轨");

    const QString audioColor = project ? project->getNewTrackColor(&colorIndex) : QString();
    auto audioTrack = std::make_shared<AudioTrackInfo>(audioColor);
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    if (engine && engine->isInputDeviceAvailable()) {
        audioTrack->record = true;
        audioTrack->channel = 1;
    }

    // At 480 ticks per beat a 4/4 bar is 1920 ticks: 115200 is 60 bars, and the loop range up to
    // 7680 covers the first 4.
    return ProjectInfo(QString(), 115200, 4, kAutoStandardCells, kAutoStandardCells, false, 0, 7680,
        colorIndex, 0, 0, 0, {std::make_shared<TempoInfo>(0, 120.0, false)},
        std::make_shared<MasterInfo>(0.0f), {singTrack, audioTrack});
}

QList<int> supportedUserCells(bool withSpecial)
{
    static const QList<int> ordinary {1, 2, 3, 4, 6, 8, 12, 16};
    if (!withSpecial)
        return ordinary;
    QList<int> result = ordinary;
    // Appending detaches the copy, so the static list stays as it is.
    result << 0 << 0x7FFFFFFF << 0x7FFFFFFE << 0x7FFFFFFD;
    return result;
}
