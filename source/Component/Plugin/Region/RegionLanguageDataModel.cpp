/*
 * Holds one language code with its region items, built from JSON by the base class's templates,
 * and frees the list together with its items when the list is replaced or the model is destroyed.
 */
#include "Component/Plugin/Region/RegionLanguageDataModel.h"

RegionLanguageDataModel::RegionLanguageDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

RegionLanguageDataModel::~RegionLanguageDataModel()
{
    if (m_regionList)
        qDeleteAll(*m_regionList);
    delete m_regionList;
}

RegionLanguageDataModel *RegionLanguageDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObjectOrDefault<RegionLanguageDataModel>(json);
}

RegionLanguageDataModel *RegionLanguageDataModel::fromJsonString(const QString &json)
{
    return createFromJsonStringOrDefault<RegionLanguageDataModel>(json);
}

QVariant RegionLanguageDataModel::metaContainerPropertyConvert(
    const QString &propertyName, void *list) const
{
    // The void pointer carries no type, so the property name alone decides the cast. A further
    // list property needs its own branch here, or it gets an invalid QVariant.
    if (propertyName == QLatin1String("regionList"))
        return QVariant::fromValue(static_cast<QList<RegionItemDataModel *> *>(list));
    return {};
}

QHash<QString, QString> RegionLanguageDataModel::metaPropertyAliasRegistry() const
{
    return {
        {QStringLiteral("regionList"), QStringLiteral("region_list")},
    };
}

QString RegionLanguageDataModel::language() const
{
    return m_language;
}

void RegionLanguageDataModel::setLanguage(const QString &language)
{
    if (m_language == language)
        return;
    m_language = language;
    Q_EMIT languageChanged();
}

QList<RegionItemDataModel *> *RegionLanguageDataModel::regionList() const
{
    return m_regionList;
}

void RegionLanguageDataModel::setRegionList(QList<RegionItemDataModel *> *regionList)
{
    // Setting the list already held must not delete it, since the pointer passed in would then
    // dangle. The signal goes out in that case too.
    if (m_regionList != regionList) {
        if (m_regionList)
            qDeleteAll(*m_regionList);
        delete m_regionList;
        m_regionList = regionList;
    }
    Q_EMIT regionListChanged();
}
