/*
 * Forwards page requests and refreshes to the one agent it owns, and passes that agent's signal
 * on.
 */
#include "Feature/Settings/Model/SettingsDialogModel.h"

#include "Base/Core/Log/QOVLog.h"
#include "Feature/Settings/Model/SettingsBaseModel.h"

SettingsDialogModel::SettingsDialogModel(SettingsBaseModel *agent)
    : QObject(nullptr)
    , m_agent(agent)
{ }

SettingsDialogModel::~SettingsDialogModel()
{
    delete m_agent;
}

void SettingsDialogModel::setSettingAgent(SettingsBaseModel *agent)
{
    if (agent == m_agent)
        return;
    // The member changes before the old agent is deleted, so it does not point to a destroyed
    // object meanwhile. Deleting the old agent also ends its signal connection.
    SettingsBaseModel *previous = m_agent;
    m_agent = agent;
    delete previous;
    if (m_agent)
        connect(m_agent, &SettingsBaseModel::notifyDealSignals, this,
            &SettingsDialogModel::notifyDealSignals);
}

QWidget *SettingsDialogModel::getCurrentPage(const QVariant &argument)
{
    if (!m_agent) {
        QOV_LOG_WARN << "error step.";
        return nullptr;
    }
    return m_agent->areaWidget(argument);
}

void SettingsDialogModel::updateSetting()
{
    if (m_agent)
        m_agent->updateSetting();
}
