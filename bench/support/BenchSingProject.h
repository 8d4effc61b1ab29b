#pragma once

#include <QApplication>
#include <QString>

#include <memory>

#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/EmptySinger.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/CreateManager.h"
#include "BenchStats.h"

// What the piano-roll benchmarks share. GUI thread only.
namespace BenchSingProject {

using BenchStats::positiveEnv;

// The live project at 120 bpm in 4/4, long enough for the pattern and a bar after it, with
// one Chinese sing track holding one empty pattern at pos lasting dur ticks; the studio
// counts as built, as the editors expect.
struct Sing
{
    std::shared_ptr<SingTrack> track;
    std::shared_ptr<SingPattern> pattern;
};

inline Sing makePattern(QApplication &app, int pos, int dur)
{
    ProjectInfo info = Project::instance()->getProjectInfo();
    info.tracks.clear();
    info.tempos = {std::make_shared<TempoInfo>(0, 120.0, false)};
    Project::changeProject(info);
    Project *project = Project::instance();
    project->setBeatsPerBar(4);
    project->setDuration(pos + dur + 1920);
    TimelineGlobalState *global = TimelineGlobalState::instance();
    emit global->tempoChanged();
    emit global->beatsPerBarChanged();
    emit CreateManager::instance()->mainStudioWidgetConstructed();
    app.processEvents();

    auto track = std::make_shared<SingTrack>(std::make_shared<SingTrackInfo>(
        QStringLiteral("#3fa9f5"), EmptySinger::defaultInfo(), LanguageNS::Language::CHN));
    project->addTrack(track);
    auto pattern = std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(
        QStringLiteral("bench"), pos, dur, 0, dur, true,
        QList<std::shared_ptr<SingNoteInfo>> {}, ParametersInfo()));
    track->appendPattern(pattern);
    return {track, pattern};
}

// A Chinese note (no phonemes or consonants) of the pattern, at pos for dur ticks.
inline std::shared_ptr<SingNote> makeNote(
    int pos, int dur, int pitch, const QString &lyric = QStringLiteral("la"))
{
    return std::make_shared<SingNote>(std::make_shared<SingNoteInfo>(pos, dur, pitch, lyric,
        Syllable(), LanguageNS::Language::CHN, QList<int>(), QList<int>(), nullptr, 0));
}

} // namespace BenchSingProject
