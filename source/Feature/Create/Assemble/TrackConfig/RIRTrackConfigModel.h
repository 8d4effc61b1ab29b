#pragma once

#include <QPointer>

#include <memory>

#include "Feature/Create/RIRAsembleElementModel.h"

class BaseTrack;
class QWidget;
class TrackConfigPanel;
class TrackViewState;
struct Notification;

// The studio module of the track configuration panel: the panel shows the last selected
// track of the arrangement, follows voice-mix edits and seed downloads announced on the
// notification center, re-validates recording settings when the input device changes and
// opens the audio settings when asked. GUI thread only.
class RIRTrackConfigModel : public RIRAsembleElementModel
{
    Q_OBJECT

public:
    // The container becomes the parent; without one, or without a layout on it, the model
    // has no panel and every operation does nothing.
    explicit RIRTrackConfigModel(QWidget *container);
    ~RIRTrackConfigModel() override;

    // Installs the panel's mixer strip on the state and follows the state's selection and
    // its added and removed tracks. Runs once the studio window exists, on its arrangement
    // state; later calls change nothing.
    void attachToArrangement(TrackViewState *state);
    // Nothing to reload; true.
    bool reloadModule();
    // Shows the track at the remembered index; with onlyIfVisible, only while the panel is
    // visible.
    void parseTrackInfo(bool onlyIfVisible);
    // The panel is about to open: it catches up on the selections it skipped.
    void handleShowPanel();
    void handleDeviceChanged();
    // The track the panel shows; empty when none.
    std::shared_ptr<BaseTrack> targetTrack() const;

    TrackConfigPanel *panel() const { return m_panel; }
    // -1 for none.
    int trackIndex() const { return m_trackIndex; }

public Q_SLOTS:
    void onSingerRouterChangedNotification(const Notification &notification);
    void onSingerRecipeSeedAddedNotification(const Notification &notification);
    void onSingerRecipeSeedDeletedNotification(const Notification &notification);
    void onSingerRecipeChangedNotification(const Notification &notification);
    void onSingerBasiceInfoChangedNotification(const Notification &notification);
    void onSeedThumbnailChangedNotification(const Notification &notification);
    void onSingerSeedListChangedNotification(const Notification &notification);

private:
    void onSelectedTracksChanged();
    void onDeviceChangedLater();
    // Whether the notification's track is the project's track at the remembered index.
    bool isShownIndexTrack(const Notification &notification) const;

    QPointer<TrackConfigPanel> m_panel;
    int m_trackIndex = -1;
};
