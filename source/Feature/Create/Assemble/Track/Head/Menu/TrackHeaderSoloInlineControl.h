#pragma once

#include <QWidget>

#include <memory>

class BaseTrack;
class TrackViewState;

// The solo half of a header's hover buttons; a release of any button soloes through the
// state with the release's modifiers. GUI thread only.
class TrackHeaderSoloInlineControl : public QWidget
{
    Q_OBJECT

public:
    TrackHeaderSoloInlineControl(
        std::shared_ptr<BaseTrack> track, TrackViewState *state, QWidget *parent = nullptr);

    std::shared_ptr<BaseTrack> track() const { return m_track; }
    TrackViewState *state() const { return m_state; }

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
