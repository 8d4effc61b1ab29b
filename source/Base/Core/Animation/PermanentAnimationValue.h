#pragma once

#include <functional>

#include "Base/Core/Animation/AbstractAnimation.h"

// An endless animation of one double: while running, the value is the value it had when
// started plus the mapping of the seconds since then (the seconds themselves without a
// mapping). GUI thread only.
class PermanentAnimationValue : public AbstractAnimation
{
    Q_OBJECT

public:
    explicit PermanentAnimationValue(QObject *parent = nullptr);
    ~PermanentAnimationValue() override;

    double value() const { return m_value; }

    // Continues from the current value; nothing when running.
    void start();
    void stop();
    // Replaces the mapping; a running value restarts so that it stays continuous.
    void setMapping(std::function<double(double)> mapping);
    void setValue(double value);

    bool isRunning() const override { return m_running; }
    void tick() override;

signals:
    void valueChanged(double value);

private:
    double m_value = 0;
    double m_offset = 0;
    double m_startTime = 0;
    bool m_running = false;
    std::function<double(double)> m_mapping;
};
