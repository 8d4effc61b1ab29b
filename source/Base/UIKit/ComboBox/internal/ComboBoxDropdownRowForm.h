#pragma once

class QHBoxLayout;
class QWidget;

// The form both combo-box drop-down rows share. GUI thread only.
constexpr int kComboBoxDropdownRowHeight = 33;

// Gives row its nominal size, its style sheet and the "ccbddiMainWidget" that fills it and
// turns the accent colour under the pointer; returns that widget's row layout (no spacing,
// no margins), which the row fills.
QHBoxLayout *setUpComboBoxDropdownRow(QWidget *row);
