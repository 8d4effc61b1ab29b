#pragma once

#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListBaseLabelShelf.h"

// The shelf of the official singers' style labels; it creates its model. GUI thread only.
class SingerLibListStyleLabelShelf : public SingerLibListBaseLabelShelf
{
    Q_OBJECT

public:
    explicit SingerLibListStyleLabelShelf(QWidget *parent = nullptr);
};
