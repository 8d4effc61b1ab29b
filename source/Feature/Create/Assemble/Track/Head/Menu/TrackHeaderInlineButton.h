#pragma once

#include <QWidget>

#include <memory>

class BaseTrack;
class TrackViewState;

// What the two halves of a header's hover buttons share: a 30 x 30 square over one track that
// swallows presses and double clicks, so they never reach the header beneath; each half acts
// on release. GUI thread only.
class TrackHeaderInlineButton : public QWidget
{
    Q_OBJECT

public:
    std::shared_ptr<BaseTrack> track() const { return m_track; }
    TrackViewState *state() const { return m_state; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    TrackHeaderInlineButton(
        std::shared_ptr<BaseTrack> track, TrackViewState *state, QWidget *parent);

    // Repaints whenever the state's signal names this button's track.
    void repaintOnChangeOf(void (TrackViewState::*signal)(std::shared_ptr<BaseTrack>));

    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

    const std::shared_ptr<BaseTrack> m_track;
    TrackViewState *const m_state;
};
