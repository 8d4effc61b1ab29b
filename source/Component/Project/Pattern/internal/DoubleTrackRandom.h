#pragma once

#include <QRandomGenerator>
#include <QtGlobal>

// The variation source of double tracking, shared by the sing pattern and the sing track so
// that both draw the same way. Seeded from a clock reading in milliseconds; reseeding from
// its own first draw keeps readings a millisecond apart from giving related streams, while
// one millisecond repeats one sequence. Local to one call; any thread.
class DoubleTrackRandom
{
public:
    explicit DoubleTrackRandom(qint64 epochMs);

    // Uniform in [0, 1).
    double unit();
    // In (-1, -0.5] or (0.5, 1]: a second take always differs noticeably.
    double spread();

private:
    QRandomGenerator m_generator;
};
