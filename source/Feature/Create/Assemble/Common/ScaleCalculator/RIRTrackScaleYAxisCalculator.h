#pragma once

#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRScaleAxisCalculator.h"

// The arrangement's track rows: 88 px per row at zoom 1, in whole pixels. GUI thread only.
class RIRTrackScaleYAxisCalculator : public RIRScaleAxisCalculator
{
    Q_OBJECT

public:
    explicit RIRTrackScaleYAxisCalculator(QObject *parent = nullptr, double scaleFactor = 1.0);

    int trackHeight() const;
    // Rows are taken as at least 1 px high, so a tiny zoom never divides by zero.
    int getTrackIndexForPaintY(double y) const;
    int getPaintYForTrackIndex(int index) const;
};
