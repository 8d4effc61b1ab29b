#pragma once

// The still pictures: the intro's four illustrations, its check mark and the tour offer's
// picture.
#include <QImage>
#include <QSize>

namespace guideart {

inline constexpr QSize kIntroSize{440, 600};
inline constexpr int kIntroPageCount = 4;
// Drawn at twice the 14 px the rows show it at.
inline constexpr QSize kCheckMarkSize{28, 28};
// Drawn at twice the 360 x 200 the offer shows it at.
inline constexpr QSize kEntranceSize{720, 400};

// page 1..kIntroPageCount
QImage introBackground(int page);
QImage checkMark();
QImage entrancePicture();

} // namespace guideart
