#pragma once

#include <QWidget>

#include <memory>

class BaseTrack;
class TrackViewState;

// The hover buttons of a track header: solo over record, one 30 x 60 pill. The header shows
// or hides the container as a whole. GUI thread only.
class TrackHeaderInlineControls : public QWidget
{
    Q_OBJECT

public:
    TrackHeaderInlineControls(
        std::shared_ptr<BaseTrack> track, TrackViewState *state, QWidget *parent = nullptr);

    std::shared_ptr<BaseTrack> track() const { return m_track; }
    TrackViewState *state() const { return m_state; }
    QWidget *soloControl() const { return m_soloControl; }
    QWidget *recordControl() const { return m_recordControl; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::shared_ptr<BaseTrack> m_track;
    TrackViewState *m_state;
    QWidget *m_soloControl = nullptr;
    QWidget *m_recordControl = nullptr;
};
