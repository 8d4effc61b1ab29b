/*
 * Supplies the base shelf with a style model.
 */
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListStyleLabelShelf.h"

#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListStyleLabelShelfDataModel.h"

SingerLibListStyleLabelShelf::SingerLibListStyleLabelShelf(QWidget *parent)
    : SingerLibListBaseLabelShelf(new SingerLibListStyleLabelShelfDataModel, parent)
{
    // Parenting makes the shelf delete the model it created.
    model()->setParent(this);
}
