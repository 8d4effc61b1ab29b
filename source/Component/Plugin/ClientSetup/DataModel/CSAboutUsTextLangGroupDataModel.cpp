/*
 * Carries three independent texts of one about-us group. CSAboutUsTextLangDataModel owns the
 * groups in its list and deletes them with it, so a group put there must be on the heap and must
 * not be deleted elsewhere.
 */
#include "Component/Plugin/ClientSetup/DataModel/CSAboutUsTextLangGroupDataModel.h"

CSAboutUsTextLangGroupDataModel::CSAboutUsTextLangGroupDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

CSAboutUsTextLangGroupDataModel::~CSAboutUsTextLangGroupDataModel()
{ }

CSAboutUsTextLangGroupDataModel *CSAboutUsTextLangGroupDataModel::fromJsonObject(
    const QJsonObject &json)
{
    return createFromJsonObjectOrDefault<CSAboutUsTextLangGroupDataModel>(json);
}

CSAboutUsTextLangGroupDataModel *CSAboutUsTextLangGroupDataModel::fromJsonString(
    const QString &json)
{
    return createFromJsonStringOrDefault<CSAboutUsTextLangGroupDataModel>(json);
}

QString CSAboutUsTextLangGroupDataModel::type() const
{
    return m_type;
}

void CSAboutUsTextLangGroupDataModel::setType(const QString &type)
{
    // Setting the same text again stays silent, so a listener that writes the value back does not
    // start a loop.
    if (m_type == type)
        return;
    m_type = type;
    Q_EMIT typeChanged();
}

QString CSAboutUsTextLangGroupDataModel::title() const
{
    return m_title;
}

void CSAboutUsTextLangGroupDataModel::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

QString CSAboutUsTextLangGroupDataModel::obj() const
{
    return m_obj;
}

void CSAboutUsTextLangGroupDataModel::setObj(const QString &obj)
{
    // Stored as it comes; the text is neither parsed nor checked against type.
    if (m_obj == obj)
        return;
    m_obj = obj;
    Q_EMIT objChanged();
}
