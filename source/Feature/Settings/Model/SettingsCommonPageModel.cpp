/*
 * Makes the common page on the first request and passes refreshes on to it; without a page a
 * refresh does nothing.
 */
#include "Feature/Settings/Model/SettingsCommonPageModel.h"

#include "Feature/Settings/Common/SettingsCommonPage.h"

SettingsCommonPageModel::SettingsCommonPageModel(SettingsBaseModel *parentModel)
    : SettingsBaseModel(nullptr)
{
    Q_UNUSED(parentModel)
}

SettingsCommonPageModel::~SettingsCommonPageModel()
{
    // Already null if the scroll area deleted the page first.
    if (m_page)
        m_page->deleteLater();
}

QWidget *SettingsCommonPageModel::areaWidget(const QVariant &argument)
{
    Q_UNUSED(argument)
    if (!m_page)
        m_page = new SettingsCommonPage(nullptr);
    return m_page;
}

void SettingsCommonPageModel::updateSetting()
{
    if (m_page)
        m_page->updateSetting();
}
