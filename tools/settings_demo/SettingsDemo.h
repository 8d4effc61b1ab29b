#pragma once

#include <QString>

namespace settingsdemo {
// Grabs every scene into folder; false when one could not be made.
bool grabAll(const QString &folder);
} // namespace settingsdemo
