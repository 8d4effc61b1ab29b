#include "Feature/Guide/Newbie/NewbieGuideManager.h"

#include <QTimer>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"

NewbieGuideManager *NewbieGuideManager::instance()
{
    return singletonInstance<NewbieGuideManager>();
}

NewbieGuideManager::NewbieGuideManager(QObject *parent)
    : QObject(parent)
{ }

QString NewbieGuideManager::settingsFilePath()
{
    return PathHelper::appendComponent(FileManager::getUserDefaultsFolderPath(), kSettingsFile);
}

bool NewbieGuideManager::needToShow() const
{
    return !UserDefaults::getBool(settingsFilePath(), kGroup, kConfirmedKey);
}

void NewbieGuideManager::showGuide()
{
    if (m_showing)
        return;
    m_showing = true;
    AnalyticsPlugin::event(QStringLiteral("IntroStart"), {});
    QOV_LOG_INFO << "intro guide shown";
    // No pages yet: the guide counts as read through, a turn later as a real guide would.
    QTimer::singleShot(0, this, [this] {
        UserDefaults::setBool(settingsFilePath(), kGroup, kConfirmedKey, true);
        m_showing = false;
        emit finished();
    });
}
