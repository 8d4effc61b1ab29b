/*
 * Owns one list of strings per language, each through a raw pointer that is null until a list is
 * set. Setters replace a whole list and delete the old one. Because the properties are pointers to
 * containers, metaContainerPropertyConvert gives an untyped list pointer its real type back.
 */
#include "Component/Plugin/ClientSetup/DataModel/CSUnvoicePhoneTextDataModel.h"

CSUnvoicePhoneTextDataModel::CSUnvoicePhoneTextDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

CSUnvoicePhoneTextDataModel::~CSUnvoicePhoneTextDataModel()
{
    // The lists are not QObjects, so no parent would free them; deleting a null pointer does
    // nothing.
    delete m_zh;
    delete m_jp;
    delete m_eng;
}

CSUnvoicePhoneTextDataModel *CSUnvoicePhoneTextDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObjectOrDefault<CSUnvoicePhoneTextDataModel>(json);
}

CSUnvoicePhoneTextDataModel *CSUnvoicePhoneTextDataModel::fromJsonString(const QString &json)
{
    return createFromJsonStringOrDefault<CSUnvoicePhoneTextDataModel>(json);
}

// The property name alone decides the type, so list must really point to a QList<QString>; the
// cast checks nothing. The variant holds the pointer, not a copy of the list, and does not own it.
// A new list property needs its own branch, or it ends in the invalid variant below, as does a
// name in other case such as "ZH".
QVariant CSUnvoicePhoneTextDataModel::metaContainerPropertyConvert(
    const QString &propertyName, void *list) const
{
    if (propertyName == QLatin1String("zh"))
        return QVariant::fromValue(static_cast<QList<QString> *>(list));
    if (propertyName == QLatin1String("jp"))
        return QVariant::fromValue(static_cast<QList<QString> *>(list));
    if (propertyName == QLatin1String("eng"))
        return QVariant::fromValue(static_cast<QList<QString> *>(list));
    return {};
}

QList<QString> *CSUnvoicePhoneTextDataModel::zh() const
{
    return m_zh;
}

void CSUnvoicePhoneTextDataModel::setZh(QList<QString> *zh)
{
    // Compares pointers, not contents. Changing the list in place through zh() therefore emits no
    // zhChanged.
    if (m_zh == zh)
        return;
    delete m_zh;
    m_zh = zh;
    Q_EMIT zhChanged();
}

QList<QString> *CSUnvoicePhoneTextDataModel::jp() const
{
    return m_jp;
}

void CSUnvoicePhoneTextDataModel::setJp(QList<QString> *jp)
{
    if (m_jp == jp)
        return;
    delete m_jp;
    m_jp = jp;
    Q_EMIT jpChanged();
}

QList<QString> *CSUnvoicePhoneTextDataModel::eng() const
{
    return m_eng;
}

void CSUnvoicePhoneTextDataModel::setEng(QList<QString> *eng)
{
    if (m_eng == eng)
        return;
    delete m_eng;
    m_eng = eng;
    Q_EMIT engChanged();
}
