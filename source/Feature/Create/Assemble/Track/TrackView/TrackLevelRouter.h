#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QVarLengthArray>

#include "Component/AudioModel/RIRAudioGraphModelUtils.h"

class BaseTrack;
class RIRAudioGraphModel;

// What the router hands levels to: the mixer's meters and the headers' flags.
class TrackLevelListener
{
public:
    virtual ~TrackLevelListener() = default;
    virtual void onLevelUpdated(const RIRAudioGraphModelUtils::RMSLevel &level) = 0;
    // The input device's level changed; only listeners registered for it hear this.
    virtual void onInputLevelUpdated() { }
};

// Hands the audio model's levels to the widgets of their tracks. The model raises them on
// the engine's threads; they arrive here queued, once per level however many widgets show
// it, and go to the registered listeners by a look-up instead of a queued slot call per
// widget. Lives as a child of the audio model; GUI thread only.
class TrackLevelRouter : public QObject
{
public:
    // The router of the current audio model, made on first use; null without a model.
    static TrackLevelRouter *instance();
    // Tests: listeners registered from now on hear this model instead of the studio's; null
    // goes back to the studio's.
    static void setModelForTest(RIRAudioGraphModel *model);

    // The model whose levels this router hands on (its parent).
    RIRAudioGraphModel *model() const;

    // A null track registers for the master level.
    void add(TrackLevelListener *listener, const BaseTrack *track, bool wantsInputLevel);
    void remove(TrackLevelListener *listener, const BaseTrack *track);

private:
    explicit TrackLevelRouter(RIRAudioGraphModel *model);

    QHash<const BaseTrack *, QVarLengthArray<TrackLevelListener *, 2>> m_trackListeners;
    QList<TrackLevelListener *> m_masterListeners;
    QList<TrackLevelListener *> m_inputListeners;
};
