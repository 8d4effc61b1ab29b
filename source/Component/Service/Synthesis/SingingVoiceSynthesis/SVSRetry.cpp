#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSRetry.h"

#include <QTimer>

#include <cmath>

namespace {

double s_delayScale = 1.0;

} // namespace

int SVSRetry::delayMs(int retry)
{
    const int base = retry <= 1 ? 500 : 1000;
    return static_cast<int>(std::lround(base * s_delayScale));
}

void SVSRetry::schedule(QObject *context, int retry, std::function<void()> again)
{
    // The context as timer receiver: a gone context (aborted task) drops the retry.
    QTimer::singleShot(delayMs(retry), context, std::move(again));
}

void SVSRetry::setDelayScaleForTests(double scale)
{
    s_delayScale = scale < 0.0 ? 0.0 : scale;
}
