/*
 * Keeps listeners in three groups, by track, for the master and for the input level, and passes
 * each level signal of the audio model or engine to the matching group. One router is cached and
 * replaced once the current model differs from its parent. Listeners are held as plain pointers
 * and are not owned, so each has to be removed, with the track it was added with, before it is
 * destroyed.
 */
#include "Feature/Create/Assemble/Track/TrackView/TrackLevelRouter.h"

#include <QPointer>

#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"

using RIRAudioGraphModelUtils::RMSLevel;

namespace {
QPointer<TrackLevelRouter> s_router;
QPointer<RIRAudioGraphModel> s_modelForTest;
} // namespace

void TrackLevelRouter::setModelForTest(RIRAudioGraphModel *model)
{
    s_modelForTest = model;
}

RIRAudioGraphModel *TrackLevelRouter::model() const
{
    return static_cast<RIRAudioGraphModel *>(parent());
}

TrackLevelRouter *TrackLevelRouter::instance()
{
    RIRAudioGraphModel *model
        = s_modelForTest ? s_modelForTest.data() : RIRAudioGraphModel::instance();
    if (!model)
        return nullptr;
    // The QPointer turns null when a model deletes its router along with its other children. If
    // the model was switched while the old one lives, the old router stays its child and keeps its
    // own listeners.
    if (!s_router || s_router->parent() != model)
        s_router = new TrackLevelRouter(model);
    return s_router;
}

TrackLevelRouter::TrackLevelRouter(RIRAudioGraphModel *model)
    : QObject(model)
{
    // This object is the receiver's context: the engine threads' emissions are queued.
    connect(model, &RIRAudioGraphModel::trackLevelUpdated, this,
        [this](const std::shared_ptr<BaseTrack> &track, const RMSLevel &level) {
            if (!track)
                return;
            // The address serves as a key and is not dereferenced.
            const auto found = m_trackListeners.constFind(track.get());
            if (found == m_trackListeners.constEnd())
                return;
            // A copy: a listener may drop out while it repaints.
            const QVarLengthArray<TrackLevelListener *, 2> listeners = found.value();
            for (TrackLevelListener *listener : listeners)
                listener->onLevelUpdated(level);
        });
    connect(model, &RIRAudioGraphModel::masterLevelUpdated, this, [this](const RMSLevel &level) {
        // Copying the list shares its data until one side changes, so a removal during the loop
        // leaves this copy's iteration intact.
        const QList<TrackLevelListener *> listeners = m_masterListeners;
        for (TrackLevelListener *listener : listeners)
            listener->onLevelUpdated(level);
    });
    if (RIRAudioEngine *engine = RIRAudioEngine::instance())
        connect(engine, &RIRAudioEngine::inputSignalLevelUpdated, this, [this](const RMSLevel &) {
            const QList<TrackLevelListener *> listeners = m_inputListeners;
            for (TrackLevelListener *listener : listeners)
                listener->onInputLevelUpdated();
        });
}

void TrackLevelRouter::add(
    TrackLevelListener *listener, const BaseTrack *track, bool wantsInputLevel)
{
    if (track)
        m_trackListeners[track].append(listener);
    else
        m_masterListeners.append(listener);
    if (wantsInputLevel)
        m_inputListeners.append(listener);
}

void TrackLevelRouter::remove(TrackLevelListener *listener, const BaseTrack *track)
{
    if (track) {
        const auto found = m_trackListeners.find(track);
        if (found != m_trackListeners.end()) {
            // Drops every entry of the listener: one added twice for a track hears each level
            // twice, yet one call removes both.
            found.value().removeAll(listener);
            if (found.value().isEmpty())
                m_trackListeners.erase(found);
        }
    } else {
        m_masterListeners.removeAll(listener);
    }
    m_inputListeners.removeAll(listener);
}
