#pragma once

// The live project with sing and audio tracks in an arrangement state and scene, and the live
// audio editor state following the arrangement's selection, as the built studio connects it.
// What the project held before comes back afterwards. GUI thread only.
//
// Tracks while a test runs (120 bpm: 960 ticks a second; every pattern has its item):
//   0 sing  "s" #B17EF3: s0 [0, 1920)  s1 [3840, 5760)
//   1 audio "a" #B17EF3: a0 [960, 2880)
//   2 sing  "t":         no pattern
//   3 audio "b" #4EA2F0: b0 [0, 1920)  b1 [3840, 5760)
//   4 audio "c" #F2994A: c0 [1920, 3840)
// Audio patterns start unloaded, with gain 0 dB, clip = whole pattern, no tempo analysis.
//
//   audioState                      the live AudioPatternEditState (no view, no scene)
//   select(begin, end, {t0, t1})    arrangement selection of a tick range over tracks t0..t1;
//                                   patternSelectionChanged drives audioState (the tracks are
//                                   set first, then the range: up to two such changes)
//   selectPattern(track, pattern)   the whole pattern on its own track
//   caretAt(tick, track)            a caret-line selection on one track
//   clearSelection()                nothing selected in the arrangement
//   addAudioPattern(track, name, pos, dur)   a further audio pattern with its item
//   setLoadStatus(pattern, loaded, ok)       as the audio model reports a load
//   setTempoData(pattern, beats, offset, scales)   a tempo analysis (seconds; beats from
//                                   offset, offset from the pattern start)

#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include <memory>
#include <utility>

#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/BeatAnalyseData.h"
#include "Component/Project/TempoDetectData.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskTempoDetectScheduler.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"

namespace audioeditor_test {

class AudioEditorFixture : public arrangement_test::ArrangementFixture
{
protected:
    void SetUp() override
    {
        ArrangementFixture::SetUp();
        Project *project = Project::instance();
        b = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>("#4EA2F0"));
        b->setName("b");
        c = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>("#F2994A"));
        c->setName("c");
        project->addTrack(b);
        project->addTrack(c);
        b0 = addAudioPattern(b, "b0", 0, 1920);
        b1 = addAudioPattern(b, "b1", 3840, 1920);
        c0 = addAudioPattern(c, "c0", 1920, 1920);

        audioState = std::make_unique<AudioPatternEditState>();
        // The tests drive the queue as a detection service would.
        if (AiPluginTaskTempoDetectScheduler *scheduler
            = AiPluginTaskTempoDetectScheduler::instance())
            scheduler->resume();
        // The built studio hooks the editor state to the arrangement; when a test before
        // built it, the state was hooked when made.
        CreateManager *create = CreateManager::instance();
        if (create && !create->getMainStudioWidget())
            Q_EMIT create->mainStudioWidgetConstructed();
    }

    void TearDown() override
    {
        // Queued detections would outlive the patterns' test.
        if (AiPluginTaskTempoDetectScheduler *scheduler
            = AiPluginTaskTempoDetectScheduler::instance()) {
            scheduler->cancelAllAttempts();
            scheduler->pause();
        }
        audioState.reset();
        ArrangementFixture::TearDown();
    }

    void select(double begin, double end, std::pair<int, int> tracks)
    {
        state->setVerticalSelection(tracks);
        state->setHorizontalSelectionRange(begin, end, 0);
        scene->syncPatternSelectedStateWithSelectionRange();
    }

    void selectPattern(
        const std::shared_ptr<PatternTrack> &track, const std::shared_ptr<BasePattern> &pattern)
    {
        const int index = Project::instance()->getTrackIndex(track);
        select(pattern->pos(), pattern->pos() + pattern->dur(), {index, index});
    }

    void caretAt(int tick, int track) { select(tick, tick, {track, track}); }

    void clearSelection()
    {
        state->clearSelection();
        scene->syncPatternSelectedStateWithSelectionRange();
    }

    std::shared_ptr<AudioPattern> addAudioPattern(
        const std::shared_ptr<AudioTrack> &track, const QString &name, int pos, int dur)
    {
        auto info = std::make_shared<AudioPatternInfo>("/none.wav", pos, dur, 0.0f);
        info->name = name;
        info->clipDur = dur;
        auto pattern = std::make_shared<AudioPattern>(info);
        track->appendPattern(pattern);
        addItem(track, pattern);
        return pattern;
    }

    static void setLoadStatus(const std::shared_ptr<AudioPattern> &pattern, bool loaded, bool ok)
    {
        pattern->setLoadStatus(loaded, ok);
        if (loaded)
            Q_EMIT RIRAudioGraphModel::instance()->audioPatternLoadComplete(pattern, ok);
    }

    // The analysed range runs from offset to the pattern's end.
    static void setTempoData(const std::shared_ptr<AudioPattern> &pattern,
        const QList<double> &beatTimes, double offset,
        const QList<BeatAnalyseData::ScaleRange> &scales = {})
    {
        const Project *project = Project::instance();
        BeatAnalyseData data;
        data.beatTimes = beatTimes;
        data.offset = offset;
        data.length = project->pos2Time(pattern->pos() + pattern->dur())
            - project->pos2Time(pattern->pos()) - offset;
        data.scales = scales;
        pattern->setTempoDetectData(TempoDetectData(data));
    }

    std::unique_ptr<AudioPatternEditState> audioState;
    std::shared_ptr<AudioTrack> b;
    std::shared_ptr<AudioTrack> c;
    std::shared_ptr<AudioPattern> b0;
    std::shared_ptr<AudioPattern> b1;
    std::shared_ptr<AudioPattern> c0;
};

} // namespace audioeditor_test
