/*
 * Stores and reads one confirmed flag per guide; the guide's name alone determines both the file
 * and the group, so changing a name loses the stored answer.
 */
#include "Feature/Guide/GuideConfirmation.h"

#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/DataManagement/FileManager.h"

namespace {

const QString kConfirmedKey = QStringLiteral("has_been_confirmed");

// The guide "newbie_guide" keeps its flag in the group "newbie_guide_ini".
QString groupOf(const QString &guide)
{
    return guide + QStringLiteral("_ini");
}

} // namespace

namespace GuideConfirmation {

QString configPath(const QString &guide)
{
    return PathHelper::appendComponent(FileManager::getUserDefaultsFolderPath(), guide);
}

bool isConfirmed(const QString &guide)
{
    return UserDefaults::getBool(configPath(guide), groupOf(guide), kConfirmedKey);
}

void setConfirmed(const QString &guide, bool confirmed)
{
    UserDefaults::setBool(configPath(guide), groupOf(guide), kConfirmedKey, confirmed);
}

} // namespace GuideConfirmation
