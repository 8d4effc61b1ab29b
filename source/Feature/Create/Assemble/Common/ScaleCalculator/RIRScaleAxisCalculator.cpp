/*
 * Holds the base and zoom factor of one axis and filters changes before they take effect: a factor
 * is clamped to the virtual limits and then checked, a base is compared with a relative tolerance.
 * An accepted change is announced before and after the value is stored, so a listener can read the
 * old mapping first and the new one second. The constructor stores its arguments without clamping,
 * checks or signals.
 */
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRScaleAxisCalculator.h"

#include <algorithm>
#include <cmath>

#include "Base/Core/Log/QOVLog.h"

RIRScaleAxisCalculator::RIRScaleAxisCalculator(double scaleBase, double scaleFactor, QObject *parent)
    : QObject(parent)
    , m_scaleBase(scaleBase)
    , m_scaleFactor(scaleFactor)
{
}

double RIRScaleAxisCalculator::maxScaleFactor() const
{
    return -1;
}

double RIRScaleAxisCalculator::minScaleFactor() const
{
    return -1;
}

bool RIRScaleAxisCalculator::factorInRange(double f) const
{
    const double max = maxScaleFactor();
    const double min = minScaleFactor();
    return (max <= 0 || f < max) && (min <= 0 || f > min);
}

void RIRScaleAxisCalculator::setScaleFactor(double newScaleFactor)
{
    // With limits 0.5 and 4, a request of 0 becomes 0.5 and infinity becomes 4, so both are
    // accepted. NaN fails both comparisons and reaches the checks below unchanged.
    double f = newScaleFactor;
    const double max = maxScaleFactor();
    if (max > 0 && f > max)
        f = max;
    const double min = minScaleFactor();
    if (min > 0 && min > f)
        f = min;

    // Only a finite positive factor gives a usable axis; anything else would poison every
    // mapping (and divide by zero on the way back).
    if (f == 0) {
        QOV_LOG_WARN << "called with 0, ignored.";
        return;
    }
    if (std::isnan(f)) {
        QOV_LOG_WARN << "called with nan, ignored.";
        return;
    }
    if (std::isinf(f) || f < 0) {
        QOV_LOG_WARN << QStringLiteral("called with %1, ignored.").arg(f);
        return;
    }
    if (f == m_scaleFactor)
        return;

    emit scaleAboutToChange();
    m_scaleFactor = f;
    emit scaleChanged();
}

void RIRScaleAxisCalculator::setScaleBase(double newScaleBase)
{
    // The tolerance is one part in 1e12 of the smaller magnitude, so if either base is 0 just an
    // exact 0 counts as equal.
    if (std::abs(newScaleBase - m_scaleBase) * 1e12
        <= std::min(std::abs(newScaleBase), std::abs(m_scaleBase)))
        return;

    emit scaleAboutToChange();
    m_scaleBase = newScaleBase;
    emit scaleChanged();
}
