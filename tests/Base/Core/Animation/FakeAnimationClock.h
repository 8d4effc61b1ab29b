#pragma once

#include <gtest/gtest.h>

#include "Base/Core/Animation/AnimationManager.h"

// Gives the animation clock a time the test sets, and steps it by hand: animation tests
// are exact and never wait for the real 8 ms timer. (Once some test has started the real
// clock, its ticks run only while an event loop spins; these tests spin none.)
class FakeAnimationClockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AnimationManager::setTimeSource([this] { return m_now; });
    }
    void TearDown() override { AnimationManager::setTimeSource({}); }

    void setTime(double seconds) { m_now = seconds; }
    // Moves the clock to seconds and runs one tick there.
    void tickAt(double seconds)
    {
        m_now = seconds;
        AnimationManager::Tick();
    }

    double m_now = 1000.0;
};
