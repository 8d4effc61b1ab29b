/*
 * Supplies the base shelf with a language model.
 */
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListNativeLanguageLabelShelf.h"

#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListNativeLanguageLabelShelfDataModel.h"

SingerLibListNativeLanguageLabelShelf::SingerLibListNativeLanguageLabelShelf(QWidget *parent)
    : SingerLibListBaseLabelShelf(new SingerLibListNativeLanguageLabelShelfDataModel, parent)
{
    // The base does not own its model; as a child, it is deleted with the shelf.
    model()->setParent(this);
}
