#pragma once

// Helpers of the tests that read pixels of grabbed or painted images.
#include <QColor>
#include <QGuiApplication>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qovtest {

// The largest difference of one colour channel.
inline int channelDistance(const QColor &a, const QColor &b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
        std::abs(a.blue() - b.blue())});
}

// top painted with alpha over an opaque bottom, rounded per channel as the raster engine does.
inline QColor over(const QColor &top, double alpha, const QColor &bottom)
{
    const auto mix = [alpha](int t, int b) { return int(std::lround(t * alpha + b * (1 - alpha))); };
    return QColor(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()),
        mix(top.blue(), bottom.blue()));
}

// The file name (without extension) a grab is kept under: the platform, and the device pixel
// ratio when it is not 1 ("offscreen_1_5").
inline QString grabFileStem(double ratio)
{
    QString stem = QGuiApplication::platformName();
    if (std::abs(ratio - 1) > 1e-9)
        stem += QStringLiteral("_%1").arg(ratio).replace(QLatin1Char('.'), QLatin1Char('_'));
    return stem;
}

} // namespace qovtest
