/*
 * Builds the upgrade reply object from JSON and owns its tip and notice: a setter deletes the one
 * it replaces, so pointers read earlier dangle after that.
 */
#include "Component/Plugin/Upgrade/UpgradeDataModel.h"

UpgradeDataModel::UpgradeDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

UpgradeDataModel::~UpgradeDataModel()
{
    delete m_tip;
    delete m_notice;
}

UpgradeDataModel *UpgradeDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObject<UpgradeDataModel>(json);
}

UpgradeDataModel *UpgradeDataModel::fromJsonString(const QString &json)
{
    return createFromJsonString<UpgradeDataModel>(json);
}

void UpgradeDataModel::setTip(UpgradeTipDataModel *tip)
{
    // Setting the same pointer again must stop here, or the delete below would free the object
    // being kept.
    if (m_tip == tip)
        return;
    delete m_tip;
    m_tip = tip;
    Q_EMIT tipChanged();
}

void UpgradeDataModel::setNotice(UpgradeNoticeDataModel *notice)
{
    if (m_notice == notice)
        return;
    delete m_notice;
    m_notice = notice;
    Q_EMIT noticeChanged();
}
