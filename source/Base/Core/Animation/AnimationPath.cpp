#include "Base/Core/Animation/AnimationPath.h"

double AnimationPath::getVT(double t) const
{
    // A step this small keeps the estimate exact for polynomials of low degree yet far above
    // the rounding noise of a double near 1.
    constexpr double h = 1e-5;
    const double s = getST(t);
    const double forward = getST(t + h) - s;
    const double backward = s - getST(t - h);
    return (forward + backward) * 0.5 / h;
}
