#pragma once

#include <QLabel>
#include <QPointer>

#include <memory>

class BaseTrack;
class FloatLineEdit;
class TrackViewState;

// The track's name, shortened in the middle to fit; "Master" without a track. A double
// click renames the track in place. GUI thread only.
class MixerTrackNameLabel : public QLabel
{
    Q_OBJECT

public:
    MixerTrackNameLabel(
        TrackViewState *state, std::shared_ptr<BaseTrack> track, QWidget *parent = nullptr);

    void syncTrackName();
    void setTrack(std::shared_ptr<BaseTrack> track);
    TrackViewState *state() const { return m_state; }
    std::shared_ptr<BaseTrack> track() const { return m_track; }
    // The open in-place editor; null when none is open.
    FloatLineEdit *editor() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TrackViewState *m_state;
    std::shared_ptr<BaseTrack> m_track;
    QPointer<FloatLineEdit> m_editor;
};
