#include "Feature/Settings/SettingsManager.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"

SettingsManager *SettingsManager::instance()
{
    return singletonInstance<SettingsManager>();
}

SettingsManager::SettingsManager(QObject *parent)
    : QObject(parent)
{ }

SettingsManager::~SettingsManager() = default;

void SettingsManager::handleOpenSettings(SettingsPage page, const QVariant &argument)
{
    ++m_openSettingsCount;
    m_lastPage = static_cast<int>(page);
    m_lastArgument = argument;
    QOV_LOG_INFO << "open settings requested, page:" << m_lastPage << "argument:" << argument;
    Q_EMIT openSettingsRequested(m_lastPage, argument);
}

void SettingsManager::handleVstInstallChanged()
{
    Q_EMIT vstInstallChanged();
}
