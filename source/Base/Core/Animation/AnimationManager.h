#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>

class AbstractAnimation;

// The one animation clock: once started it ticks every 8 ms on the thread that started it
// (the GUI thread) and updates the registered animations in the order they were (re)started.
// It ticks only while an animation is registered: a studio where nothing moves never wakes
// for it. Time() runs on regardless. GUI thread only.
class AnimationManager : public QObject
{
    Q_OBJECT

public:
    explicit AnimationManager(QObject *parent = nullptr);
    ~AnimationManager() override;

    static AnimationManager *instance();

    // Starts the clock; later calls do nothing. It ticks from the first registration on.
    static void Start();
    // Whether the clock's timer runs (started, and an animation registered).
    static bool IsTicking();
    // Seconds since Start() on a monotonic clock; 0 before Start().
    static double Time();
    // The frame rate measured at the last tick.
    static double FPS();
    // Ticks since Start().
    static qint64 FrameIndex();

    static void StartAnimation(AbstractAnimation *animation);
    static void StopAnimation(AbstractAnimation *animation);
    // The next unused id, above every id handed out before.
    static int _generateId();

    // One step of the clock; the timer calls it.
    static void Tick();
    // Replaces the clock's time source (seconds); an empty function restores the monotonic
    // clock. Tests step time through it.
    static void setTimeSource(std::function<double()> source);

signals:
    // Emitted at the end of every tick (so only while an animation is registered).
    void update();

private:
    static AnimationManager s_animationManager;
    static bool s_alive;

    // Runs the timer while the table holds an animation, stops it once it is empty.
    void wakeOrSleep();

    std::map<int, AbstractAnimation *> m_table;
    int m_lastId = 0;
    QElapsedTimer m_clock;
    std::function<double()> m_timeSource;
    double m_fps = 0;
    double m_lastTickTime = 0;
    qint64 m_frameIndex = 0;
    QPointer<QTimer> m_timer;
};
