#pragma once

#include <QWidget>

#include "Feature/Create/Assemble/Track/Mixer/MixerClickStep.h"
#include <memory>

class BaseTrack;
class SliderValueIndicator;
class TrackViewState;

// The pan slider of one track, -10 (left) to +10 (right): previews live while dragged and
// records one undo step on release. Without a track it shows the centre and ignores input.
// GUI thread only.
class MixerPanSlider : public QWidget
{
    Q_OBJECT

public:
    MixerPanSlider(
        TrackViewState *state, std::shared_ptr<BaseTrack> track, QWidget *parent = nullptr);

    // Discards an open preview on the previous track first.
    void setTrack(std::shared_ptr<BaseTrack> track);
    std::shared_ptr<BaseTrack> track() const { return m_track; }
    bool isPreview() const { return m_previewing; }
    double viewPan() const;
    double realPan() const;

    void beginPreview();
    void setPreviewPan(double pan);
    void commitPreview();
    void discardPreview();

    QSize sizeHint() const override;

    // The pan of a pointer position.
    double panForPos(double x) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int centre() const { return (width() - 1) / 2; }
    void moveIndicator(const QPointF &globalPos);

    TrackViewState *m_state;
    std::shared_ptr<BaseTrack> m_track;
    bool m_pressed = false;
    bool m_previewing = false;
    double m_previewPan = 0.0;
    double m_startPan = 0.0;
    SliderValueIndicator *m_indicator;
    // The step the last release pushed, to join a double click's first click with it.
    MixerClickStep m_clickStep;
};
