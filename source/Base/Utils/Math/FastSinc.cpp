#include "Base/Utils/Math/FastSinc.h"

#include <cmath>

#include "Base/Utils/Math/MathUtils.h"

namespace {
constexpr double kPi = 3.14159265358979;
constexpr double kKaiserBeta = 4.8;
} // namespace

FastSinc::FastSinc(int halfWidth, int resolution)
    : m_resolution(resolution)
{
    const int count = (halfWidth > 0 && resolution > 0) ? halfWidth * resolution : 0;
    const QList<double> window = MathUtils::KaiserWin(2 * count, kKaiserBeta);
    m_table.resize(count + 1);
    m_table[0] = 1.0;
    for (int i = 1; i <= count; ++i) {
        const double a = (double(i) / double(resolution)) * kPi;
        // Entry i pairs the sinc at distance i / R with the window's value that far
        // from its centre.
        m_table[i] = (std::sin(a) / a) * window[count - i];
    }
}
