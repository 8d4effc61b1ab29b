#include "Platform/PitchKit/PitchFft.h"

#include <cmath>
#include <utility>

namespace PitchKit {

int nextPowerOfTwo(int n)
{
    int size = 2;
    while (size < n)
        size *= 2;
    return size;
}

PitchFft::PitchFft(int size)
    : m_size(nextPowerOfTwo(size))
    , m_reversed(m_size)
    , m_twiddles(m_size / 2)
{
    int bits = 0;
    while ((1 << bits) < m_size)
        ++bits;
    for (int i = 0; i < m_size; ++i) {
        int r = 0;
        for (int b = 0; b < bits; ++b)
            r |= ((i >> b) & 1) << (bits - 1 - b);
        m_reversed[i] = r;
    }
    const double step = -2.0 * M_PI / m_size;
    for (int k = 0; k < m_size / 2; ++k)
        m_twiddles[k] = std::polar(1.0, step * k);
}

void PitchFft::forward(std::complex<double> *data) const
{
    transform(data, false);
}

void PitchFft::inverse(std::complex<double> *data) const
{
    transform(data, true);
}

void PitchFft::transform(std::complex<double> *data, bool inverse) const
{
    for (int i = 0; i < m_size; ++i) {
        const int r = m_reversed[i];
        if (i < r)
            std::swap(data[i], data[r]);
    }
    for (int half = 1; half < m_size; half *= 2) {
        const int stride = m_size / (2 * half);
        for (int start = 0; start < m_size; start += 2 * half) {
            for (int k = 0; k < half; ++k) {
                std::complex<double> w = m_twiddles[k * stride];
                if (inverse)
                    w = std::conj(w);
                // Written out: std::complex's operator* checks for NaN and is slow.
                const std::complex<double> b = data[start + k + half];
                const std::complex<double> t(w.real() * b.real() - w.imag() * b.imag(),
                    w.real() * b.imag() + w.imag() * b.real());
                const std::complex<double> a = data[start + k];
                data[start + k] = a + t;
                data[start + k + half] = a - t;
            }
        }
    }
}

} // namespace PitchKit
