/*
 * Announces the loaded project to the studio as a series of trackAdded and patternAdded signals,
 * and gives access to the one state alive. The constructor hooks into the project's load and
 * unload signals: a load announces the content once, and an unload allows the next announcement.
 * Listeners must be connected before the load to receive it.
 */
#include "Feature/Create/Assemble/Track/TrackViewState.h"

#include "Base/Core/Assert/QOVAssert.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Component/Project/Track/PatternTrack.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"

namespace {
// Set by the constructor. The destructor clears it only if it still points to the object being
// destroyed, so a newer state stays registered when an older one goes later.
TrackViewState *s_aliveTrackState = nullptr;
}

TrackViewState::TrackViewState(QObject *parent)
    : TimelineState(parent)
{
    s_aliveTrackState = this;
    if (TimelineGlobalState *global = TimelineState::global())
        connect(global, &TimelineGlobalState::trackCellChanged, this,
            &TrackViewState::userCellChanged);
    // The model creates the audio context on the same signal; built first, its connection
    // runs first, so the announced tracks find a context to go into.
    RIRAudioGraphModel::instance();
    RIRProjectIO *projectIO = RIRProjectIO::instance();
    connect(projectIO, &RIRProjectIO::projectLoaded, this, &TrackViewState::onProjectLoaded);
    connect(
        projectIO, &RIRProjectIO::projectUnloaded, this, [this] { m_projectAnnounced = false; });
}

TrackViewState::~TrackViewState()
{
    if (s_aliveTrackState == this)
        s_aliveTrackState = nullptr;
}

TrackViewState *TrackViewState::aliveObject()
{
    A_ASSERT(s_aliveTrackState);
    return s_aliveTrackState;
}

// Start and end are the same, which makes the selection a line without width. The track index
// plays no part, and without a scene the tick is used unconverted.
void TrackViewState::caretSetSelectionHandler(int trackIdx, int tick)
{
    Q_UNUSED(trackIdx)
    const TimelineGraphicsScene *s = scene();
    const double sceneTick = s ? s->globalTickToScene(tick) : double(tick);
    setHorizontalSelectionRange(sceneTick, sceneTick);
}

std::shared_ptr<AudioTrack> TrackViewState::recordTargetTrack() const
{
    return Project::instance()->findAudioTrackIf(
        [](std::shared_ptr<AudioTrack> track) { return track->record(); });
}

void TrackViewState::onProjectLoaded()
{
    if (m_projectAnnounced)
        return;
    // Set before announcing, so a load signal raised from within a listener doesn't start a second
    // round.
    m_projectAnnounced = true;
    announceProjectContent();
}

// A track is announced before its own patterns, so listeners know it when they arrive. Tracks that
// hold no patterns announce only themselves. The flag isn't checked here: a direct call always
// announces everything again.
void TrackViewState::announceProjectContent()
{
    Project::instance()->foreachTrack([this](std::shared_ptr<BaseTrack> track) {
        emit trackAdded(track, false);
        if (const auto patternTrack = std::dynamic_pointer_cast<PatternTrack>(track)) {
            patternTrack->foreachPattern(
                [this, &patternTrack](std::shared_ptr<BasePattern> pattern) {
                    emit patternAdded(patternTrack, pattern);
                });
        }
    });
}
