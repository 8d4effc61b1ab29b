#pragma once

// The frames of the tour's step animations: a sketched studio area, a pointer doing the step
// and a caption in the interface language.
#include <QImage>
#include <QSize>
#include <QString>

namespace guideart {

inline constexpr QSize kStepFrameSize{600, 520};
inline constexpr int kStepFrameCount = 16;
inline constexpr int kStepCount = 6;

bool isStepLanguage(const QString &lang);
// step 1..kStepCount, frame 0..kStepFrameCount - 1.
QImage stepFrame(const QString &lang, int step, int frame);

} // namespace guideart
