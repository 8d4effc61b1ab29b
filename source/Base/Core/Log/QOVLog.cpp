#include "Base/Core/Log/QOVLog.h"

QString qov::log::prefix(const QString &baseName, const char *function, int line)
{
    return QLatin1Char('[') + baseName + QLatin1Char(':') + QLatin1String(function)
        + QLatin1Char(':') + QString::number(line) + QLatin1Char(']');
}
