#pragma once

#include <functional>

#include "Base/Core/Animation/AbstractAnimation.h"

class AnimationPath;

// An eased animation of one double held by the animation itself; every new value is passed
// to the callback. GUI thread only.
class AnimationValue : public AbstractAnimation
{
    Q_OBJECT

public:
    // Takes ownership of path; null means a linear path.
    explicit AnimationValue(QObject *parent = nullptr, AnimationPath *path = nullptr,
        std::function<void(double)> callback = {});
    ~AnimationValue() override;

    double value() const { return m_value; }

    // Runs from `from` to `to` over durationSec, continuing in place when running; a
    // duration of 0 or less stops and sets `to` at once.
    void animateTo(double from, double to, double durationSec);

    bool isRunning() const override;
    void tick() override;

private:
    double m_value = 0;
    AnimationPath *m_path;
    double m_startTime = 0;
    double m_endTime = 0;
    double m_startValue = 0;
    double m_endValue = 0;
    std::function<void(double)> m_callback;
};
