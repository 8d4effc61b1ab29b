#include "Component/Project/ProjectFileIOPrivate/ProjectFileIOPrivate.h"

#include <QMutex>
#include <QMutexLocker>

#include <functional>

#include "Component/Project/DataParamInfo.h"
#include "Component/Project/ParametersInfo.h"
#include "Component/Project/ProjectFileIOPrivate/ProjectFileIOPool.h"
#include "Component/Project/ProjectFileIOPrivate/ProjectFileLimits.h"
#include "Component/Project/ProjectFileIOPrivateUtils.h"

namespace ProjectFileIO::Private {

namespace {

// One segment, or an empty object when it starts after the pattern's end (values of a
// segment that starts in time are all written, also those past the end).
QJsonObject composeDataParam(int patternDuration, const std::shared_ptr<DataParamInfo> &segment)
{
    if (!segment || segment->offset > patternDuration)
        return {};
    // The reader refuses a negative offset, and the model never uses values before the
    // pattern's start: such a segment is written from tick 0 on.
    const qint64 before = segment->offset < 0 ? -static_cast<qint64>(segment->offset) : 0;
    if (before > 0 && before >= segment->values.size())
        return {};
    return QJsonObject {
        {QStringLiteral("type"), QStringLiteral("data")},
        {QStringLiteral("offset"), static_cast<int>(segment->offset + before)},
        {QStringLiteral("values"),
            Utils::composeFloatList(before > 0 ? segment->values.mid(static_cast<qsizetype>(before))
                                               : segment->values)},
    };
}

// Anchors past the pattern's end are left out, and so are those the reader would refuse the
// file for (out of its tick range, NaN); none left gives an empty object.
QJsonObject composeAnchorGroup(int patternDuration, const QList<AnchorInfo> &group)
{
    QJsonArray points;
    QJsonArray pointsVUV;
    for (const AnchorInfo &anchor : group) {
        if (anchor.pos > patternDuration || !ProjectFileLimits::isTickInRange(anchor.pos))
            continue;
        points.append(Utils::composeFloat(anchor.pos));
        points.append(Utils::composeFloat(anchor.pitch));
        pointsVUV.append(anchor.mode);
    }
    if (pointsVUV.isEmpty())
        return {};
    return QJsonObject {
        {QStringLiteral("type"), QStringLiteral("anchor")},
        {QStringLiteral("points"), points},
        {QStringLiteral("pointsVUV"), pointsVUV},
    };
}

} // namespace

QJsonObject Impl::composeParameters(const ParametersInfo &parameters, int patternDuration)
{
    QJsonObject result;

    QJsonArray pitchDelta;
    for (const auto &segment : parameters.pitchDelta)
        pitchDelta.append(composeDataParam(patternDuration, segment));
    for (const auto &group : parameters.anchorGroups)
        pitchDelta.append(composeAnchorGroup(patternDuration, group));
    result.insert(QStringLiteral("pitchDelta"), pitchDelta);

    const std::pair<QString, const DataParamList *> curves[] = {
        {QStringLiteral("energy"), &parameters.energy},
        {QStringLiteral("tension"), &parameters.tension},
        {QStringLiteral("breathiness"), &parameters.breathiness},
        {QStringLiteral("falsetto"), &parameters.falsetto},
        {QStringLiteral("gender"), &parameters.gender},
        {QStringLiteral("realEnergy"), &parameters.realEnergy},
        {QStringLiteral("realTension"), &parameters.realTension},
        {QStringLiteral("realBreathiness"), &parameters.realBreathiness},
        {QStringLiteral("realFalsetto"), &parameters.realFalsetto},
        {QStringLiteral("vuv"), &parameters.vuv},
    };

    // Each job builds its curve alone and holds the lock only to insert it. This call waits
    // for every job, so the lock and the result outlive them.
    QMutex resultLock;
    QList<std::function<void()>> jobs;
    jobs.reserve(std::size(curves));
    for (const auto &[key, segments] : curves) {
        jobs.append([&result, &resultLock, patternDuration, key = key, segments = segments] {
            QJsonArray array;
            for (const auto &segment : *segments) {
                QJsonObject object = composeDataParam(patternDuration, segment);
                if (!object.isEmpty())
                    array.append(std::move(object));
            }
            QMutexLocker locker(&resultLock);
            result.insert(key, array);
        });
    }
    runJobsAndWait(jobs);
    return result;
}

} // namespace ProjectFileIO::Private
