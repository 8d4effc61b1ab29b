/*
 * Maps track kinds to text and back. Each text written here reads back to its kind, so both
 * functions must gain an added kind together.
 */
#include "Component/Project/Track/TrackType.h"

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"

namespace TrackTypeNS {

TrackType getTrackTypeFromStr(const QString &str)
{
    if (str == QLatin1String("sing"))
        return Sing;
    if (str == QLatin1String("audio"))
        return Audio;
    if (str == QLatin1String("empty"))
        return Empty;
    // The result alone does not tell unknown text from "empty".
    QOV_LOG_WARN << "getTrackTypeFromStr: unknown str" << str << ", return empty instead";
    return Empty;
}

QString getStrForTrackType(TrackType type)
{
    switch (type) {
    case Empty:
        return QStringLiteral("empty");
    case Sing:
        return QStringLiteral("sing");
    case Audio:
        return QStringLiteral("audio");
    }
    A_UNREACHABLE();
}

} // namespace TrackTypeNS
