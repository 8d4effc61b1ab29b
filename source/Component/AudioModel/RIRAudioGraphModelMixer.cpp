/*
 * Pushes mute, gain, pan, master volume and input monitoring from the project to the engine. The
 * apply methods send the project's own values, while the override methods send temporary ones
 * without writing them to the project; calling the matching apply method brings the project's
 * state back. The effective mute of the tracks is kept in m_trackActuallyMutedMap, which is
 * guarded by m_trackMuteMutex and can be read singly or as a snapshot.
 */
#include "Component/AudioModel/RIRAudioGraphModel.h"

#include <QMutexLocker>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/AudioModel/AudioDeviceWrapper.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/BaseTrack.h"
#include "QOVAudioSDK/ContextBridge.h"

namespace {

bool isRecordEnabled(const std::shared_ptr<BaseTrack> &track)
{
    // Channels count from 1 here, so 0 or less means that no input is chosen and the track cannot
    // record even when armed.
    return track && track->record() && track->channel() > 0;
}

} // namespace

void RIRAudioGraphModel::applyAllTrackSoloMuteState()
{
    // Held for the whole rebuild: a reader never sees a half-built table.
    QMutexLocker locker(&m_trackMuteMutex);
    m_trackActuallyMutedMap.clear();
    const Project *project = Project::instance();
    const bool anySolo = project->findTrackIf([](std::shared_ptr<BaseTrack> track) {
        return track->solo();
    }) != nullptr;
    project->foreachTrack([this, anySolo](std::shared_ptr<BaseTrack> track) {
        // Once any track is soloed, solo alone decides. With A muted and soloed and B neither, A
        // is heard and B is silent; with no solo anywhere, each track follows its own mute flag.
        const bool muted = anySolo ? !track->solo() : track->mute();
        if (hasTrackNode(track))
            qov::ContextBridge::setTrackMute(getTrackNodeID(track), muted);
        // Tracks without an engine node are entered too, so a reader gets the solo-aware answer
        // for them as well.
        m_trackActuallyMutedMap.insert(track, muted);
    });
}

bool RIRAudioGraphModel::isTrackActuallyMuted(const std::shared_ptr<BaseTrack> &track) const
{
    QMutexLocker locker(&m_trackMuteMutex);
    const auto found = m_trackActuallyMutedMap.constFind(track);
    if (found != m_trackActuallyMutedMap.constEnd())
        return found.value();
    // A track missing from the table is judged by its own mute flag, without regard to solo. A
    // null track counts as muted.
    return track ? track->mute() : true;
}

QHash<std::shared_ptr<BaseTrack>, bool> RIRAudioGraphModel::trackActuallyMutedSnapshot() const
{
    QMutexLocker locker(&m_trackMuteMutex);
    return m_trackActuallyMutedMap;
}

void RIRAudioGraphModel::applyVolumePanState(const std::shared_ptr<BaseTrack> &track)
{
    if (!track)
        return;
    overrideTrackGainPanState(track, track->gain(), track->pan());
}

void RIRAudioGraphModel::overrideTrackGainPanState(
    const std::shared_ptr<BaseTrack> &track, double gainDb, double pan)
{
    // Empty tracks are never given a node by addTrack, so there is no engine volume or pan to set
    // for them.
    if (!track || track->type() == TrackTypeNS::Empty)
        return;
    A_ASSERT(hasTrackNode(track));
    const qint64 tNodeID = getTrackNodeID(track);
    qov::ContextBridge::setTrackVolume(tNodeID, RIRAudioGraphModelUtils::linearGainFactor(gainDb));
    qov::ContextBridge::setPanorama(tNodeID, float(pan));
}

void RIRAudioGraphModel::overrideTrackEnableState(QSet<std::shared_ptr<BaseTrack>> tracks)
{
    QMutexLocker locker(&m_trackMuteMutex);
    m_trackActuallyMutedMap.clear();
    Project::instance()->foreachTrack([this, &tracks](std::shared_ptr<BaseTrack> track) {
        if (!hasTrackNode(track))
            return;
        // The given set lists the tracks to be heard; mute and solo flags are ignored. The next
        // applyAllTrackSoloMuteState replaces this, for example after a mute or solo change.
        const bool muted = !tracks.contains(track);
        qov::ContextBridge::setTrackMute(getTrackNodeID(track), muted);
        m_trackActuallyMutedMap.insert(track, muted);
    });
}

void RIRAudioGraphModel::applyMasterGain()
{
    const float gain = Project::instance()->master().gain();
    const float factor = RIRAudioGraphModelUtils::linearGainFactor(gain);
    QOV_LOG_DEBUG << "updating master gain to" << factor
                  << qPrintable(QStringLiteral("(%1 dB).").arg(double(gain)));
    qov::ContextBridge::setMasterVolume(factor);
}

void RIRAudioGraphModel::updateMaster()
{
    applyMasterGain();
}

void RIRAudioGraphModel::overrideMasterGain(double gainDb)
{
    const float factor = RIRAudioGraphModelUtils::linearGainFactor(gainDb);
    QOV_LOG_DEBUG << "overriding master gain to" << factor
                  << qPrintable(QStringLiteral("(%1 dB).").arg(gainDb));
    qov::ContextBridge::setMasterVolume(factor);
}

void RIRAudioGraphModel::applyTracksRecordSetting(const std::shared_ptr<BaseTrack> &track)
{
    if (!RIRAudioEngine::instance()->isInputDeviceAvailable())
        return;

    // Kept in project order, so "the first" of them is the topmost armed track.
    QList<std::shared_ptr<BaseTrack>> recordEnabledTracks;
    Project::instance()->foreachTrack([&recordEnabledTracks](std::shared_ptr<BaseTrack> each) {
        if (isRecordEnabled(each))
            recordEnabledTracks.append(each);
    });
    A_ASSERT(recordEnabledTracks.count() <= 2);

    std::shared_ptr<BaseTrack> target;
    // The track that triggered the call wins if it is armed. With A and B armed in that order, a
    // call for B picks B, while a call for an unarmed C picks A.
    if (!recordEnabledTracks.isEmpty())
        target = recordEnabledTracks.contains(track) ? track : recordEnabledTracks.first();

    const qint64 listeningNode = target && target->listen() ? getTrackNodeID(target) : kNullNodeID;
    // Every track node is written, not just the target, so that monitoring is switched off on the
    // track that had it before.
    for (auto it = m_trackNodeIDMap.constBegin(); it != m_trackNodeIDMap.constEnd(); ++it) {
        const qint64 tNodeID = it.value();
        qov::ContextBridge::setInputListeningIsOn(
            tNodeID, listeningNode != kNullNodeID && tNodeID == listeningNode);
    }
    // The device wrapper counts inputs from 0: channel 3 becomes index 2, and -1 is sent when no
    // track is armed.
    AudioDeviceWrapper::instance()->setCurrentInputChannelsIndex(
        target ? target->channel() - 1 : -1);
}
