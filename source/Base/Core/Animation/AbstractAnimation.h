#pragma once

#include <QObject>

class AnimationManager;

// An animation driven by the animation clock: registered by start(), asked at every tick to
// apply its value and dropped once it no longer runs. Destroying it unregisters it.
// GUI thread only.
class AbstractAnimation : public QObject
{
    Q_OBJECT

public:
    explicit AbstractAnimation(QObject *parent = nullptr);
    ~AbstractAnimation() override;

    // Does the animation still run at the clock's current time?
    virtual bool isRunning() const = 0;
    // Applies the value for the clock's current time.
    virtual void tick() = 0;

    // Registers with the clock (nothing when registered already).
    void start();
    // Unregisters; emits onEnd() when it was registered.
    void stop();

signals:
    void onEnd();

private:
    friend class AnimationManager;
    int m_id = -1;
};
