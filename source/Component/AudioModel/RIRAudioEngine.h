#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

// The application's audio engine front. So far the transport state that synthesis and the
// project model ask of it; no engine playback is driven from here yet. GUI thread only.
class RIRAudioEngine : public QObject
{
    Q_OBJECT

public:
    static RIRAudioEngine *instance();
    explicit RIRAudioEngine(QObject *parent = nullptr);

    // An input device is selected and offers at least one input channel. No device is set
    // up through this front yet, so there is none.
    bool isInputDeviceAvailable() const;

    // Seconds on the project timeline.
    double playbackPosition() const { return m_playbackPosition; }
    bool isPlaying() const { return m_playing; }
    // Held because the registered question answered true; it may be asked while stopped,
    // and playback then starts held.
    bool isInterrupting() const { return m_interrupting; }

    // Enters the playing state (held at once when the question says so). False when
    // already playing.
    bool play();
    // Leaves the playing state; false when not playing.
    bool stop();
    // A new playback position; the question is asked again while playing.
    void setPlaybackPosition(double seconds);

    // One owner and one question, replacing an earlier pair; a destroyed owner answers
    // false. Asked when playing starts, at every position update and on
    // infromNeedInterruptChanged.
    void registerAskIfNeedInterruptCallback(QObject *owner, std::function<bool()> question);
    // Asks the question now: true holds playback, false resumes it.
    void infromNeedInterruptChanged();

Q_SIGNALS:
    void isPlayingAboutToChange();
    void isPlayingChanged(bool playing);
    void isInterruptingChanged(bool interrupting);
    void playbackPositionChanged(double seconds);

private:
    bool askNeedInterrupt() const;

    double m_playbackPosition = 0;
    bool m_playing = false;
    bool m_interrupting = false;
    QPointer<QObject> m_interruptOwner;
    std::function<bool()> m_interruptQuestion;
};
