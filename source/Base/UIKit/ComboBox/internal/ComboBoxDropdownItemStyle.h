#pragma once

#include <QString>

// Shared by both combo-box drop-down rows. GUI thread only.
constexpr int kComboBoxDropdownRowHeight = 33;

QString comboBoxDropdownItemStyleSheet();
