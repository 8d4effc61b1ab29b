#pragma once

#include <QWidget>

#include <memory>

class BaseTrack;
class TrackViewState;

// The record half of a header's hover buttons; a release of any button arms or disarms the
// track when it can record. GUI thread only.
class TrackHeaderRecordInlineControl : public QWidget
{
    Q_OBJECT

public:
    TrackHeaderRecordInlineControl(
        std::shared_ptr<BaseTrack> track, TrackViewState *state, QWidget *parent = nullptr);

    std::shared_ptr<BaseTrack> track() const { return m_track; }
    TrackViewState *state() const { return m_state; }
    // Whether the track can be armed now (not QWidget's enabled flag).
    bool isEnabled() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<BaseTrack> m_track;
    TrackViewState *m_state;
};
