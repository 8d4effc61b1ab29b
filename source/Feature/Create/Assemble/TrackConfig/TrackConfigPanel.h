#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <utility>

#include "Feature/Create/Assemble/Track/Mixer/MixerTrackControlItemWidget.h"

class BaseTrack;
class QSpacerItem;
class RecipeWidget;
class SingTrack;
class TrackViewState;
class VoiceSeedListWidget;

namespace Ui {
class TrackConfigPanel;
}

// The side panel that configures the track last selected in the arrangement: its compact
// mixer strip and, for audio tracks, the recording settings; below them the voice-mix page
// of a sing track, an empty page for an audio track, or the conversion buttons of an empty
// track; "当前没有轨道被选中" without a track. Singers dropped from the library voice a sing
// track or turn an empty one into a sing track. Project edits go through the undo stack or
// the arrangement state. GUI thread only.
class TrackConfigPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TrackConfigPanel(QWidget *parent = nullptr);
    ~TrackConfigPanel() override;

    // Shows the track; an empty pointer shows the invalid page. The same track again
    // changes nothing.
    void setTrack(std::shared_ptr<BaseTrack> track);
    std::shared_ptr<BaseTrack> track() const { return m_track; }
    // Installs the mixer strip in place of the placeholder; null is refused.
    void replaceMixerItem(MixerTrackControlItemWidget *widget);
    MixerTrackControlItemWidget *mixerItem() const { return m_mixerItem; }
    // The mixer strip's state; null while no strip is installed.
    TrackViewState *trackState() const;
    // Re-validates the shown audio track's input channel against the input device, then
    // shows its recording settings.
    void updateRecordingSettingWidget();

    // Forwarded to the voice-mix editor while a sing track is shown.
    void updateComposition();
    void addComposition();
    void deleteComposition();
    void updateSingerMixBasicInfo();
    // Forwarded whatever the track.
    void syncInfoState();
    // Reloads the seed list of the shown track, cleared first when asked.
    void updateVoiceSeeds(bool clear);
    // value: a 64-bit seed code.
    void updateSeedImage(const QVariant &value);

    void syncVoiceSeedListWidget(const std::shared_ptr<BaseTrack> &track, bool clear);
    void syncRecipeWidget(const std::shared_ptr<BaseTrack> &track);

    // The left and right drag-scroll zones in window coordinates for a panel whose left edge
    // is at panelLeft: from the window's left edge to 100 px into the panel, and from 30 px
    // before the panel's right edge to the window's right edge, both the window's height.
    static std::pair<QRect, QRect> dragScrollZoneRects(
        int panelLeft, int panelWidth, const QSize &windowSize);

    Ui::TrackConfigPanel *ui() const { return m_ui; }
    QSpacerItem *pageSpacer() const { return m_pageSpacer; }
    QWidget *leftDragScrollZone() const { return m_leftZone; }
    QWidget *rightDragScrollZone() const { return m_rightZone; }

public Q_SLOTS:
    void handleSeedDrag(bool dragging);
    void handleTrackRecordingStateChanged(bool record);
    void handleTrackMonitoringStateChanged(bool listen);
    void handleAudioInputChannelIndexChanged(int index);
    void handleEmptyTrackTransBtnClicked();
    void syncTrackInfo(std::shared_ptr<BaseTrack> track);
    void syncSingerMixInfo(std::shared_ptr<BaseTrack> track);

Q_SIGNALS:
    void inputSignalChanged(bool available);
    void goSetClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private Q_SLOTS:
    void onTrackSingerChanged(std::shared_ptr<SingTrack> track, bool noNeedToMarkDirty);

private:
    void handleFold(bool folded);
    void convertEmptyTrack(QObject *button);
    bool isShowingSingTrack() const;
    QWidget *makeDragScrollZone();

    Ui::TrackConfigPanel *m_ui;
    RecipeWidget *m_recipeWidget = nullptr;
    VoiceSeedListWidget *m_voiceSeedsWid = nullptr;
    QSpacerItem *m_pageSpacer;
    QPointer<QWidget> m_leftZone;
    QPointer<QWidget> m_rightZone;
    QPointer<MixerTrackControlItemWidget> m_mixerItem;
    std::shared_ptr<BaseTrack> m_track;
};
