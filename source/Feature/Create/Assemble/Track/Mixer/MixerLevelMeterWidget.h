#pragma once

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <memory>

#include "Component/AudioModel/RIRAudioGraphModelUtils.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerClickStep.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackLevelRouter.h"

class BaseTrack;
class RIRAudioGraphModel;
class SliderValueIndicator;
class TrackViewState;

// A two-channel level meter of one track, or of the master when it has no track, that is
// also the gain fader: the handle previews the gain live while dragged and one undo step
// records it on release. Repaints only the pixels a new level changes. GUI thread only.
class MixerLevelMeterWidget : public QWidget, public TrackLevelListener
{
    Q_OBJECT

public:
    MixerLevelMeterWidget(
        TrackViewState *state, std::shared_ptr<BaseTrack> track, QWidget *parent = nullptr);
    ~MixerLevelMeterWidget() override;

    // Discards an open preview on the previous track first.
    void setTrack(std::shared_ptr<BaseTrack> track);
    std::shared_ptr<BaseTrack> track() const { return m_track; }
    // The track's colour, or the accent for the master.
    QColor color() const;

    // The preview gain while previewing, else trackGain(); dB.
    float viewGain() const;
    // The track's gain, or the master's.
    float trackGain() const;
    // Writes the gain (dB) into the track or the master and announces trackGainChanged,
    // which the audio model follows at once.
    void setTrackGain(float gain);

    void beginPreview();
    void setPreviewGain(float gain);
    // One undo step from the gesture's start gain; nothing without an open preview.
    void commitPreview();
    // Restores the start gain; nothing without an open preview.
    void discardPreview();
    bool isPreview() const { return m_previewing; }

    // The handle, in widget coordinates.
    QRect getSliderRect() const;
    QSize sizeHint() const override;

    // The level path: called by the level router with the model's new level for this
    // meter's track (or the master). Schedules a repaint of the changed pixels only.
    void onLevelUpdated(const RIRAudioGraphModelUtils::RMSLevel &level) override;
    // The input device's level changed; matters only while armed and not monitoring.
    void onInputLevelUpdated() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // What the bars look like; two equal looks paint the same pixels.
    struct Look
    {
        int left = 1;
        int right = 1;
        int inputLeft = 0;
        int inputRight = 0;
        bool clip = false;
        QRgb color = 0;

        bool operator==(const Look &other) const;
        bool operator!=(const Look &other) const { return !(*this == other); }
    };

    // The audio model the levels come from.
    const RIRAudioGraphModel *model() const;
    int scaleLength() const;
    int barWidthFor(float level) const;
    float gainForPos(double x) const;
    bool showsInput(const RIRAudioGraphModelUtils::RMSLevel &level) const;
    Look lookFor(const RIRAudioGraphModelUtils::RMSLevel &level) const;
    RIRAudioGraphModelUtils::RMSLevel currentLevel() const;
    // Repaints where the new look differs from the one last scheduled.
    void scheduleLook(const Look &look);
    void refreshLook();
    void registerWithRouter();
    void unregisterFromRouter();
    void fullUpdate();
    void setHover(bool hover);
    void showIndicator(const QPointF &globalPos);

    TrackViewState *m_state;
    std::shared_ptr<BaseTrack> m_track;
    bool m_previewing = false;
    float m_previewGain = 0.0f;
    bool m_pressed = false;
    float m_startGain = 0.0f;
    SliderValueIndicator *m_indicator;
    bool m_hover = false;

    Look m_shownLook;
    bool m_lookRefreshQueued = false;
    QPointer<TrackLevelRouter> m_router;
    // The step the last release pushed, to join a double click's first click with it.
    MixerClickStep m_clickStep;
};
