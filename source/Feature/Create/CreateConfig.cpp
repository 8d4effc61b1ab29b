#include "Feature/Create/CreateConfig.h"

#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/DataManagement/FileManager.h"

QString CreateConfig::readQuickOpenLinkFromUserDefaults()
{
    return UserDefaults::getString(settingsFilePath(), kProjectGroup, kQuickOpenLinkKey);
}

void CreateConfig::writeQuickOpenLinkToUserDefaults(const QString &link)
{
    UserDefaults::setString(settingsFilePath(), kProjectGroup, kQuickOpenLinkKey, link);
}

void CreateConfig::removeQuickOpenLinkToUserDefaults()
{
    UserDefaults::remove(settingsFilePath(), kProjectGroup, kQuickOpenLinkKey);
}

QString CreateConfig::defaultPitchTool()
{
    const QString tool =
        UserDefaults::getString(settingsFilePath(), kPianoToolGroup, kDefaultPitchToolKey);
    return tool.isEmpty() ? kPitchToolPen : tool;
}

void CreateConfig::setDefaultPitchTool(const QString &tool)
{
    if (tool.isEmpty())
        return;
    UserDefaults::setString(settingsFilePath(), kPianoToolGroup, kDefaultPitchToolKey, tool);
}

QString CreateConfig::settingsFilePath()
{
    return PathHelper::appendComponent(FileManager::getUserDefaultsFolderPath(), kSettingsFile);
}
