/*
 * Serves language names from a cached list, which is filled at construction and again when a
 * change is announced.
 */
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListNativeLanguageLabelShelfDataModel.h"

#include "Component/Project/LanguageStr.h"

SingerLibListNativeLanguageLabelShelfDataModel::SingerLibListNativeLanguageLabelShelfDataModel(
    QObject *parent)
    : SingerLibListBaseLabelShelfDataModel(parent)
{
    updateCache();
}

QString SingerLibListNativeLanguageLabelShelfDataModel::title() const
{
    return tr("原生语言");
}

void SingerLibListNativeLanguageLabelShelfDataModel::informAllLabelsHasChanged()
{
    // The cache has to be renewed first: the base call emits contentUpdated, and the shelf then
    // reads allLabels() at once.
    updateCache();
    SingerLibListBaseLabelShelfDataModel::informAllLabelsHasChanged();
}

void SingerLibListNativeLanguageLabelShelfDataModel::updateCache()
{
    m_labels.clear();
    for (LanguageNS::Language language : getAllLanguageList())
        m_labels.append(getLanguageFullName(language));
}
