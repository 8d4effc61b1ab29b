#pragma once

#include <QWidgetAction>

#include <memory>

class BaseTrack;
class TrackViewState;

// The colour chooser entry of a track menu; its widget closes the menu after a swatch
// click. GUI thread only.
class TrackColorChooserWidgetAction : public QWidgetAction
{
    Q_OBJECT

public:
    TrackColorChooserWidgetAction(
        TrackViewState *state, std::shared_ptr<BaseTrack> track, QObject *parent = nullptr);

    TrackViewState *state() const { return m_state; }
    std::shared_ptr<BaseTrack> track() const { return m_track; }

protected:
    QWidget *createWidget(QWidget *parent) override;

private:
    TrackViewState *m_state;
    std::shared_ptr<BaseTrack> m_track;
};
