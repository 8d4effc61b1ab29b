#pragma once

#include <complex>
#include <vector>

namespace PitchKit {

// An in-place radix-2 complex FFT of one fixed size (a power of two, at least 2). The
// tables are built once per object; transforms reuse them. One object per thread.
class PitchFft
{
public:
    explicit PitchFft(int size);

    int size() const { return m_size; }
    void forward(std::complex<double> *data) const;
    // Unscaled: inverse(forward(x)) is size() * x.
    void inverse(std::complex<double> *data) const;

private:
    void transform(std::complex<double> *data, bool inverse) const;

    int m_size;
    std::vector<int> m_reversed;
    std::vector<std::complex<double>> m_twiddles; // e^(-2 pi i k / size), k < size / 2
};

// The smallest power of two at least n (and at least 2).
int nextPowerOfTwo(int n);

} // namespace PitchKit
