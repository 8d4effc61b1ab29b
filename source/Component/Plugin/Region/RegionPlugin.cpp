/*
 * Keeps the region lists per display language and answers which list fits the current interface
 * language and where the default region stands in it. The data model comes from JSON or from
 * setDataModel(), and either way the earlier one is freed with its entries. Lookups walk the model
 * on each call and hand out pointers into it, so a returned list stays valid at most until the
 * model is replaced or the plugin is destroyed.
 */
#include "Component/Plugin/Region/RegionPlugin.h"

#include <QMetaType>

#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/Utils/Json/JsonDeserializer.h"
#include "Component/Plugin/Localize/InterfaceLanguage.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"

RegionPlugin *RegionPlugin::instance()
{
    return singletonInstance<RegionPlugin>();
}

RegionPlugin::RegionPlugin(QObject *parent)
    : QObject(parent)
{ }

RegionPlugin::~RegionPlugin()
{
    deleteList(m_dataModel);
}

RegionPlugin::LanguageList *RegionPlugin::dataModel() const
{
    return m_dataModel;
}

void RegionPlugin::setDataModel(LanguageList *list)
{
    if (m_dataModel == list)
        return;
    deleteList(m_dataModel);
    m_dataModel = list;
    Q_EMIT dataModelChanged();
}

QString RegionPlugin::defaultRegion() const
{
    return m_defaultRegion;
}

void RegionPlugin::setDefaultRegion(const QString &region)
{
    if (m_defaultRegion == region)
        return;
    m_defaultRegion = region;
    Q_EMIT defaultRegionChanged();
}

void RegionPlugin::loadRegionJsonData(const QJsonArray &array)
{
    // The cast relies on the result being a list of QObject pointers, so each entry's type is
    // checked below before it enters the typed list.
    auto *read = static_cast<QList<QObject *> *>(
        JsonDeserializer::fromJsonArray(QMetaType::fromType<RegionLanguageDataModel>(), array));
    LanguageList *list = nullptr;
    if (read) {
        list = new LanguageList;
        list->reserve(read->size());
        for (QObject *object : *read) {
            if (auto *entry = qobject_cast<RegionLanguageDataModel *>(object))
                list->append(entry);
            else
                delete object;
        }
        // Only the container is freed: its objects now belong to the new list or were deleted in
        // the loop.
        delete read;
    }
    if (list != m_dataModel)
        deleteList(m_dataModel);
    m_dataModel = list;
}

RegionPlugin::ItemList *RegionPlugin::getChineseList() const
{
    return listOf(QStringLiteral("ch"));
}

RegionPlugin::ItemList *RegionPlugin::getEnglishList() const
{
    return listOf(QStringLiteral("en"));
}

RegionPlugin::ItemList *RegionPlugin::getRegionListByAppLanguage() const
{
    if (SettingsPlugin::instance()->general()->interfaceLanguage()
        == InterfaceLanguageNS::InterfaceLanguage::Chinese)
        return getChineseList();
    return getEnglishList();
}

int RegionPlugin::indexOfDefaultRegion() const
{
    const ItemList *list = getRegionListByAppLanguage();
    if (!list)
        return -1;
    // With items "a", "b" and default region "b" the result is 1. Null items are skipped but still
    // count as positions.
    for (int i = 0; i < list->size(); ++i) {
        if (list->at(i) && list->at(i)->region() == m_defaultRegion)
            return i;
    }
    return -1;
}

RegionPlugin::ItemList *RegionPlugin::listOf(const QString &language) const
{
    if (!m_dataModel)
        return nullptr;
    for (const RegionLanguageDataModel *entry : *m_dataModel) {
        // The first match ends the search, even when its regionList() is null.
        if (entry && entry->language() == language)
            return entry->regionList();
    }
    return nullptr;
}

void RegionPlugin::deleteList(LanguageList *list)
{
    if (!list)
        return;
    qDeleteAll(*list);
    delete list;
}
