/*
 * Creates a notice from JSON through the base class's templates and stores its fields through
 * setters that signal only real changes.
 */
#include "Component/Plugin/Upgrade/UpgradeNoticeDataModel.h"

UpgradeNoticeDataModel::UpgradeNoticeDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

UpgradeNoticeDataModel *UpgradeNoticeDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObject<UpgradeNoticeDataModel>(json);
}

UpgradeNoticeDataModel *UpgradeNoticeDataModel::fromJsonString(const QString &json)
{
    return createFromJsonString<UpgradeNoticeDataModel>(json);
}

QHash<QString, QString> UpgradeNoticeDataModel::metaPropertyAliasRegistry() const
{
    // The key must match the Q_PROPERTY name exactly; id, title and content have no alias.
    return {{QStringLiteral("createTime"), QStringLiteral("create_time")}};
}

void UpgradeNoticeDataModel::setId(int id)
{
    // An equal value emits nothing, so setting id 0 on a fresh notice, whose m_id is already 0,
    // raises no idChanged.
    if (m_id == id)
        return;
    m_id = id;
    Q_EMIT idChanged();
}

void UpgradeNoticeDataModel::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

void UpgradeNoticeDataModel::setContent(const QString &content)
{
    if (m_content == content)
        return;
    m_content = content;
    Q_EMIT contentChanged();
}

void UpgradeNoticeDataModel::setCreateTime(const QString &createTime)
{
    if (m_createTime == createTime)
        return;
    m_createTime = createTime;
    Q_EMIT createTimeChanged();
}
