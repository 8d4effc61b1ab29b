#pragma once

#include <vector>

class QImage;

// The panel the benchmark paints: logical size and device pixel ratio.
namespace FacePBenchPanel {
constexpr int kWidth = 1772;
constexpr int kHeight = 124;
constexpr double kRatio = 2;
} // namespace FacePBenchPanel

// What a paint of the panel cannot do without: fill every device pixel of a full-panel ARGB
// buffer and draw it into the panel image. Compiled as the build users run
// (qov_bench_yardstick): the paints set against it run Qt's code and ours as users get it.
// GUI thread only.
class FacePBaseline
{
public:
    FacePBaseline();
    // One paint into the image; frame varies the pixels from one paint to the next.
    void paint(QImage &image, int frame);

private:
    std::vector<unsigned int> m_pixels; // held across paints: no page faults in a timed paint
};
