#pragma once

#include <memory>

#include "Feature/Create/Assemble/Common/Timeline/TimelineState.h"

class AudioPattern;
class AudioTrack;
class BasePattern;
class BaseTrack;
class PatternTrack;

// The arrangement's state: its timeline state, and the announcer of every added, removed or
// changed track and pattern of the live project to the studio's models. One is alive at a
// time. GUI thread only.
class TrackViewState : public TimelineState
{
    Q_OBJECT

public:
    explicit TrackViewState(QObject *parent = nullptr);
    ~TrackViewState() override;

    // The one alive state; null (after the assertion "s_aliveTrackState") when none is.
    static TrackViewState *aliveObject();

    // The first audio track of the live project that is armed for recording; null when none.
    std::shared_ptr<AudioTrack> recordTargetTrack() const;

    // Announces the master's gain, then every track of the live project and every pattern of
    // each, in order, as added (not a dry run).
    void announceProjectContent();

    // A caret click in the arrangement selects the caret's line.
    void caretSetSelectionHandler(int trackIdx, int tick) override;

signals:
    void trackAdded(std::shared_ptr<BaseTrack> track, bool dryRun);
    void trackRemoved(std::shared_ptr<BaseTrack> track, int indexBefore, bool dryRun);
    // A null track stands for the master.
    void trackGainChanged(std::shared_ptr<BaseTrack> track);
    void trackPanChanged(std::shared_ptr<BaseTrack> track);
    void trackMuteChanged(std::shared_ptr<BaseTrack> track);
    void trackSoloChanged(std::shared_ptr<BaseTrack> track);
    void trackRecordChanged(std::shared_ptr<BaseTrack> track);
    void trackChannelChanged(std::shared_ptr<BaseTrack> track);
    void trackListenChanged(std::shared_ptr<BaseTrack> track);
    void patternAdded(std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern);
    void patternRemoved(std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern);
    void patternEnabledChanged(
        std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern);
    void patternGeometryModified(std::shared_ptr<PatternTrack> track,
        std::shared_ptr<BasePattern> pattern, bool isDurExpanding);
    void audioPatternGainChanged(
        std::shared_ptr<AudioTrack> track, std::shared_ptr<AudioPattern> pattern);

private:
    void onProjectLoaded();

    // Set from an announcement to the next unload: a project loaded again without an unload
    // is mirrored already, and announcing it twice would give each track a second node.
    bool m_projectAnnounced = false;
};
