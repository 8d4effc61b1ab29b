#include "Component/Project/ForeignProjectIOUtils.h"

#include <algorithm>

#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/SingerMix.h"

namespace ForeignProjectIOUtils {

bool exportTrackFilter(long long trackIndex, const std::shared_ptr<SingTrackInfo> &track,
    int firstTrack, int lastTrack)
{
    if (trackIndex < firstTrack || trackIndex > lastTrack)
        return false;
    return track && !track->patterns.isEmpty();
}

bool exportNoteFilter(const std::shared_ptr<SingPatternInfo> &pattern,
    const std::shared_ptr<SingNoteInfo> &note, int startTick, int endTick)
{
    if (!pattern || !note)
        return false;
    const qint64 lower
        = std::max<qint64>(static_cast<qint64>(startTick) - pattern->pos, pattern->clipPos);
    if (note->pos < lower)
        return false;
    const qint64 upper = std::min<qint64>(static_cast<qint64>(pattern->clipPos) + pattern->clipDur,
        static_cast<qint64>(endTick) - pattern->pos);
    return static_cast<qint64>(note->pos) + note->dur <= upper;
}

QString getTrackExportName(const std::shared_ptr<SingTrackInfo> &track)
{
    if (!track)
        return QStringLiteral("Track");
    QString name = track->name;
    if (name.isEmpty() && track->patterns.size() > 1 && track->patterns.first())
        name = track->patterns.first()->name;
    if (name.isEmpty())
        name = SingerMix(track->singer).finalName().first;
    if (name.isEmpty())
        name = QStringLiteral("Track");
    return name;
}

} // namespace ForeignProjectIOUtils
