#include "SettingsDemo.h"

bool settingsdemo::grabAll(const QString &folder)
{
    Q_UNUSED(folder)
    return true;
}
