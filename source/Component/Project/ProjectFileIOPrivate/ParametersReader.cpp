/*
 * Turns a parameters object into a ParametersInfo. The pitchDelta entries are read on the calling
 * thread and split by type into pitch segments and anchor groups; the other curves are read by one
 * pool job each. parseParameters picks the curve keys by content version, waits for the jobs, and
 * only then moves version 0 values to the current scales in place. Bad input leaves as
 * ParseException, from a pool job too, because runJobsAndWait rethrows it.
 */
#include "Component/Project/ProjectFileIOPrivate/ProjectFileIOPrivate.h"

#include <QJsonValue>

#include <functional>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/ParametersInfo.h"
#include "Component/Project/ProjectFileIOPrivate/ProjectFileIOPool.h"
#include "Component/Project/ProjectFileIOPrivate/ProjectFileLimits.h"
#include "Component/Project/ProjectFileIOPrivateUtils.h"

namespace ProjectFileIO::Private {

namespace {

const QString kType = QStringLiteral("type");
const QString kOffset = QStringLiteral("offset");
const QString kValues = QStringLiteral("values");
const QString kData = QStringLiteral("data");
const QString kAnchor = QStringLiteral("anchor");
const QString kGender = QStringLiteral("gender");

// A segment's offset: a whole 32-bit number, else 0. A number that is negative or lies
// beyond the tick cap refuses the file: the model allocates per tick up to it.
int readOffset(const QJsonObject &segment)
{
    const QJsonValue offset = segment.value(kOffset);
    if (offset.isDouble()) {
        const double tick = offset.toDouble();
        // The check works on the double because toInt(0) would turn 1e12 into 0 and hide it.
        if (tick < 0 || !ProjectFileLimits::isTickInRange(tick)) {
            QOV_LOG_WARN << "Parameter offset out of range:" << tick;
            throw ParseException(InvalidFile);
        }
    }
    // A fraction such as 10.5 passes the check but is not whole, so it gives 0 here, as does a
    // missing or non-numeric offset.
    return offset.toInt(0);
}

std::shared_ptr<DataParamInfo> readSegment(const QJsonObject &segment)
{
    const int offset = readOffset(segment);
    return std::make_shared<DataParamInfo>(
        offset, Utils::parseFloatList(segment.value(kValues).toArray()));
}

// The points array is flat, two numbers an anchor with the position first: [0, 1, 480, 2] gives
// anchors at 0 and 480. The result may be empty.
QList<AnchorInfo> readAnchorGroup(const QJsonObject &entry, int patternLength)
{
    const QJsonArray points = entry.value(QStringLiteral("points")).toArray();
    if (points.size() % 2 != 0) {
        QOV_LOG_WARN << "Anchors points array contains odd elements.";
        throw ParseException(InvalidFile);
    }
    const qsizetype count = points.size() / 2;
    QList<int> flags;
    flags.reserve(count);
    const QJsonValue flagsValue = entry.value(QStringLiteral("pointsVUV"));
    if (!flagsValue.isUndefined()) {
        for (const QJsonValue &flag : flagsValue.toArray()) {
            if (flags.size() == count)
                break;
            flags.append(flag.toInt(0));
        }
    }
    // Flags are padded with 0 and cut to the anchor count, so flags.at(i) below is valid whatever
    // the file holds.
    while (flags.size() < count)
        flags.append(0);

    const QList<float> numbers = Utils::parseFloatList(points);
    const auto length = static_cast<float>(patternLength);
    QList<AnchorInfo> group;
    for (qsizetype i = 0; i < count; ++i) {
        const float position = numbers.at(2 * i);
        // This comes before the length test, so a position beyond the tick cap refuses the file
        // instead of just being dropped.
        if (!ProjectFileLimits::isTickInRange(static_cast<double>(position))) {
            QOV_LOG_WARN << "Anchor position out of range:" << position;
            throw ParseException(InvalidFile);
        }
        // An anchor exactly at the pattern's end is kept; a later one is skipped, and the loop
        // goes on because positions need not be sorted.
        if (position > length)
            continue;
        group.append(AnchorInfo(position, numbers.at(2 * i + 1), flags.at(i)));
    }
    return group;
}

// Two straight pieces that split at 0.5: {0.3, 0.7, 0.5, 1} maps 0 to 0.7, 0.5 to 1 and 1 to 1.5.
struct CurveScale
{
    double lowK;
    double lowC;
    double highK;
    double highC;
};

// Content version 0 stored the curves on older scales; 0.5 maps to 1 on each.
void rescaleVersion0(const DataParamList &curve, const CurveScale &scale)
{
    for (const auto &segment : curve) {
        for (float &value : segment->values) {
            const double v = value;
            const bool high = v > 0.5;
            const double x = high ? v - 0.5 : v;
            const double result
                = high ? 2 * x * scale.highK + scale.highC : 2 * x * scale.lowK + scale.lowC;
            value = static_cast<float>(result);
        }
    }
}

} // namespace

ParametersInfo Impl::parseParameters(const QJsonObject &parameters, int patternLength, int version)
{
    ParametersInfo info;

    for (const QJsonValue &entryValue : parameters.value(QStringLiteral("pitchDelta")).toArray()) {
        const QJsonObject entry = entryValue.toObject();
        const QString type = entry.value(kType).toString();
        // Entries of any other type are skipped here, whereas the curve jobs below refuse the file
        // for them.
        if (type == kData) {
            info.pitchDelta.append(readSegment(entry));
        } else if (type == kAnchor) {
            QList<AnchorInfo> group = readAnchorGroup(entry, patternLength);
            if (!group.isEmpty())
                info.anchorGroups.append(std::move(group));
        }
    }

    const bool hasGender = parameters.contains(kGender);
    struct Curve
    {
        QString key;
        DataParamList *target;
    };
    // The targets point into the local info, which has to stay in place until the jobs are done.
    QList<Curve> curves = {
        {QStringLiteral("energy"), &info.energy},
        {QStringLiteral("tension"), &info.tension},
        {QStringLiteral("breathiness"), &info.breathiness},
        {QStringLiteral("falsetto"), &info.falsetto},
    };
    if (version != 0 || hasGender)
        curves.append({kGender, &info.gender});
    // In a version 0 file these keys are ignored even when present.
    if (version != 0) {
        curves.append({QStringLiteral("realEnergy"), &info.realEnergy});
        curves.append({QStringLiteral("realTension"), &info.realTension});
        curves.append({QStringLiteral("realBreathiness"), &info.realBreathiness});
        curves.append({QStringLiteral("realFalsetto"), &info.realFalsetto});
        curves.append({QStringLiteral("vuv"), &info.vuv});
    }

    // Each job fills its own curve only, so the jobs share nothing they write.
    QList<std::function<void()>> jobs;
    jobs.reserve(curves.size());
    for (const Curve &curve : curves) {
        // Capturing parameters by reference holds because runJobsAndWait returns or throws only
        // after every job has finished.
        jobs.append([&parameters, curve, patternLength] {
            for (const QJsonValue &element : parameters.value(curve.key).toArray()) {
                const QJsonObject segment = element.toObject();
                if (segment.value(kType).toString() != kData) {
                    QOV_LOG_WARN << "Parameter" + curve.key + "'s type should be data.";
                    throw ParseException(InvalidFile);
                }
                auto data = readSegment(segment);
                // Segments are written in order, so one past the end ends the curve.
                if (data->offset > patternLength)
                    break;
                curve.target->append(std::move(data));
            }
        });
    }
    runJobsAndWait(jobs);

    // Rescaling must follow the wait, since it rewrites values that the jobs produce. Pitch and
    // anchors keep their stored values.
    if (version == 0) {
        // The presence of the gender key selects the scale set. With it, a breathiness of 1
        // becomes 4 and a gender of 0.25 becomes 0.
        if (hasGender) {
            rescaleVersion0(info.energy, {1, 0, 1, 1});
            rescaleVersion0(info.tension, {1, 0, 1, 1});
            rescaleVersion0(info.falsetto, {1, 0, 1, 1});
            rescaleVersion0(info.breathiness, {1, 0, 3, 1});
            rescaleVersion0(info.gender, {2, -1, 0, 1});
        } else {
            // Without gender, a breathiness of 0 becomes 0.2 and one of 1 becomes 2.5.
            rescaleVersion0(info.energy, {1, 0, 1, 1});
            rescaleVersion0(info.tension, {0.3, 0.7, 0.5, 1});
            rescaleVersion0(info.falsetto, {0.5, 0.5, 0.5, 1});
            rescaleVersion0(info.breathiness, {0.8, 0.2, 1.5, 1});
        }
    }
    return info;
}

} // namespace ProjectFileIO::Private
