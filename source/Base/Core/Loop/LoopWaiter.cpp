#include "Base/Core/Loop/LoopWaiter.h"

LoopWaiter::LoopWaiter() = default;

void LoopWaiter::wait()
{
    const int old = m_count;
    m_count = old + 1;
    if (old != -1)
        exec();
}

void LoopWaiter::wakeUp()
{
    const int old = m_count;
    m_count = old - 1;
    if (old == 1)
        quit();
}
