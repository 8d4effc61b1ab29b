/*
 * Compares a single UTF-16 unit with the ASCII digit range; QStringHelper builds its digit tests
 * on it.
 */
#include "Base/Core/QString/QCharHelper.h"

bool QCharHelper::isCharNumber(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
