#pragma once

#include <QObject>

#include <atomic>

// Developer switches that production views read while they paint. Never stored: every run
// starts at the defaults, and only the developer tools (and tests) change them. GUI thread,
// except calculateWaveform, which the waveform reader reads from pool threads.
class TestConfigs : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool showSecOnTimeline READ showSecOnTimeline WRITE setShowSecOnTimeline NOTIFY
            showSecOnTimelineChanged FINAL)

public:
    explicit TestConfigs(QObject *parent = nullptr);

    bool antiAliasing() const { return m_antiAliasing; }
    // Signals on every call, also with the current value.
    void setAntiAliasing(bool on);

    bool animation() const { return m_animation; }
    // Signals on every call, also with the current value.
    void setAnimation(bool on);

    bool showPitch() const { return m_showPitch; }
    void setShowPitch(bool on) { m_showPitch = on; }

    bool showNote() const { return m_showNote; }
    void setShowNote(bool on) { m_showNote = on; }

    bool showBack() const { return m_showBack; }
    void setShowBack(bool on) { m_showBack = on; }

    bool mixAnimation() const { return m_mixAnimation; }
    void setMixAnimation(bool on) { m_mixAnimation = on; }

    // Milliseconds.
    int mixAnimationTime() const { return m_mixAnimationTime; }
    void setMixAnimationTime(int ms) { m_mixAnimationTime = ms; }

    bool showSecOnTimeline() const { return m_showSecOnTimeline; }
    // Signals only on a change.
    void setShowSecOnTimeline(bool on);

    // Any thread.
    bool calculateWaveform() const { return m_calculateWaveform.load(std::memory_order_relaxed); }
    void setCalculateWaveform(bool on) { m_calculateWaveform.store(on, std::memory_order_relaxed); }

    bool drawWaveform() const { return m_drawWaveform; }
    void setDrawWaveform(bool on) { m_drawWaveform = on; }

Q_SIGNALS:
    void antiAliasingChanged();
    void animationChanged();
    void showSecOnTimelineChanged();

private:
    bool m_antiAliasing = true;
    bool m_animation = true;
    bool m_showPitch = true;
    bool m_showNote = true;
    bool m_showBack = true;
    bool m_mixAnimation = true;
    int m_mixAnimationTime = 140;
    bool m_showSecOnTimeline = false;
    std::atomic<bool> m_calculateWaveform {true};
    bool m_drawWaveform = true;
};
