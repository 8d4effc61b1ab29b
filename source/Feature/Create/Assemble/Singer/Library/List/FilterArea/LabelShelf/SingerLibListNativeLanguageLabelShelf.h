#pragma once

#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListBaseLabelShelf.h"

// The shelf of native languages; it creates its model. GUI thread only.
class SingerLibListNativeLanguageLabelShelf : public SingerLibListBaseLabelShelf
{
    Q_OBJECT

public:
    explicit SingerLibListNativeLanguageLabelShelf(QWidget *parent = nullptr);
};
