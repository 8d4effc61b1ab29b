/*
 * Makes the update page on the first request and turns its upgradeConfirmed signal into a started
 * check.
 */
#include "Feature/Settings/Model/SettingsUpgradePageModel.h"

#include "Feature/Settings/Upgrade/SettingsUpgradePage.h"
#include "Feature/Settings/Upgrade/UserUpgradeCheck.h"

SettingsUpgradePageModel::SettingsUpgradePageModel(QWidget *parentWidget)
    : SettingsBaseModel(nullptr)
{
    Q_UNUSED(parentWidget)
}

SettingsUpgradePageModel::~SettingsUpgradePageModel()
{
    if (m_page)
        m_page->deleteLater();
}

QWidget *SettingsUpgradePageModel::areaWidget(const QVariant &argument)
{
    Q_UNUSED(argument)
    if (!m_page) {
        m_page = new SettingsUpgradePage(nullptr);
        // Connected only when the page is made; connecting on each request would call the slot
        // several times per click.
        connect(m_page, &SettingsUpgradePage::upgradeConfirmed, this,
            &SettingsUpgradePageModel::onUpgradeDidConfirm);
    }
    return m_page;
}

void SettingsUpgradePageModel::onUpgradeDidConfirm()
{
    if (UserUpgradeCheck *check = UserUpgradeCheck::instance())
        check->start();
}
