#pragma once

class QImage;

// The panel the benchmark paints: logical size and device pixel ratio.
namespace FacePBenchPanel {
constexpr int kWidth = 1772;
constexpr int kHeight = 124;
constexpr double kRatio = 2;
} // namespace FacePBenchPanel

// What a paint of the panel cannot do without: fill every device pixel of a full-panel ARGB
// buffer and draw it into the panel image; mean ms over paints. Compiled as the build users
// run (qov_bench_yardstick): the paints set against it run Qt's code and ours as users get it.
double measureFacePBaseline(QImage &image, int paints);
