/*
 * Reads and writes two string settings in one user-defaults file, whose path is rebuilt on each
 * call. The quick-open link functions are static and touch no member, while the pitch tool goes
 * through an object so that a change can be signalled.
 */
#include "Feature/Create/CreateConfig.h"

#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/DataManagement/FileManager.h"

CreateConfig::CreateConfig(QObject *parent)
    : QObject(parent)
    , m_defaultPitchTool(kPitchToolPen)
{ }

CreateConfig::~CreateConfig() = default;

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

QString CreateConfig::defaultPitchTool() const
{
    const QString path = settingsFilePath();
    QString tool;
    if (UserDefaults::exist(path, kPianoToolGroup, kDefaultPitchToolKey))
        tool = UserDefaults::getString(path, kPianoToolGroup, kDefaultPitchToolKey);
    // A missing key and a stored empty string both arrive here as an empty tool and give PEN.
    m_defaultPitchTool = tool.isEmpty() ? kPitchToolPen : tool;
    return m_defaultPitchTool;
}

void CreateConfig::setDefaultPitchTool(const QString &tool)
{
    if (tool.isEmpty())
        return;
    m_defaultPitchTool = tool;
    UserDefaults::setString(settingsFilePath(), kPianoToolGroup, kDefaultPitchToolKey, tool);
    // Emitted after the write, since a listener that reads the property back gets it from the
    // file, not from the member.
    Q_EMIT defaultPitchToolChanged();
}

QString CreateConfig::settingsFilePath()
{
    return PathHelper::appendComponent(FileManager::getUserDefaultsFolderPath(), kSettingsFile);
}
