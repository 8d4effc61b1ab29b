#pragma once

#include "Feature/Create/RIRAsembleElementModel.h"

class QWidget;
class TrackView;
class TrackViewState;

// The studio's arrangement module: the one arrangement state of the studio window and the
// arrangement view in its container. GUI thread only.
class RIRTrackViewModel : public RIRAsembleElementModel
{
    Q_OBJECT

public:
    // The view goes into the container's layout; a null container or one without a layout
    // leaves the model without a view (the state exists all the same).
    explicit RIRTrackViewModel(QWidget *container);
    ~RIRTrackViewModel() override;

    // Null only without a usable container.
    TrackView *view() const { return m_view; }
    // Never null.
    TrackViewState *state() const { return m_state; }

    // After a project has loaded: the state drops what belonged to the last one.
    bool reloadModule();

private:
    TrackView *m_view = nullptr;
    TrackViewState *m_state = nullptr;
};
