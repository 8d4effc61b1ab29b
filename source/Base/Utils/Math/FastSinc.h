#pragma once

#include <QList>

#include <cmath>

// A Kaiser-windowed sinc kernel tabulated by distance: entry i holds the kernel at
// i / resolution, and a look-up takes the entry at or below |x| (no interpolation).
// A plain value; the table is implicitly shared. Any thread.
class FastSinc
{
public:
    explicit FastSinc(int halfWidth = 4, int resolution = 512);

    // The entry at index floor(resolution * |x|); 0 beyond the table (the kernel's support).
    // Inline: it runs for every tap of every interpolated value.
    double operator()(double x) const
    {
        const double position = double(m_resolution) * std::fabs(x);
        // Written so that NaN falls outside as well.
        if (!(position < double(m_table.size())))
            return 0.0;
        return m_table[qsizetype(position)];
    }

    const QList<double> &table() const { return m_table; }
    int resolution() const { return m_resolution; }

private:
    QList<double> m_table;
    int m_resolution = 512;
};
