/*
 * Draws repeatable random numbers: one epochMs seeds one sequence.
 */
#include "Component/Project/Pattern/internal/DoubleTrackRandom.h"

#include <cmath>

DoubleTrackRandom::DoubleTrackRandom(qint64 epochMs)
    : m_generator(static_cast<quint32>(static_cast<quint64>(epochMs)))
{
    m_generator.seed(static_cast<quint32>(m_generator.generate64()));
}

double DoubleTrackRandom::unit()
{
    return m_generator.generateDouble();
}

double DoubleTrackRandom::spread()
{
    // A unit of 0.25 gives t -0.25 and returns -0.75; magnitudes run from 0.5 to 1.
    const double t = (2.0 * unit() - 1.0) * 0.5;
    const double v = 1.0 - std::abs(t);
    return t < 0.0 ? -v : v;
}
