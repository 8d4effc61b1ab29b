#include "Component/Project/ProjectFileIOPrivate/ProjectFileIOPrivate.h"

#include <QFileInfo>
#include <QJsonValue>
#include <QRegularExpression>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/BeatAnalyseData.h"
#include "Component/Project/ProjectFileIOPrivateUtils.h"

namespace ProjectFileIO::Private {

namespace {

// Audio paths are stored relative to the project's folder as "./rest".
QString resolveAudioPath(const QString &path, const QString &pathContext)
{
    // No file at all stays no file rather than becoming the project's folder.
    if (path.isEmpty() || !QFileInfo(path).isRelative())
        return path;
    // Reachable from outside bytes (a project handed over without a path), so a warning
    // rather than an assertion. Without a folder to read it from the path stays relative:
    // joined here it would name whatever lies in the working folder.
    if (pathContext.isEmpty()) {
        QOV_LOG_WARN << "A relative audio path in a project without a path:" << path;
        return path;
    }
    static const QRegularExpression s_leadingDot(QStringLiteral("^\\.\\/"));
    QString rest = path;
    rest.remove(s_leadingDot);
    return Utils::getContextDir(pathContext).absoluteFilePath(rest);
}

} // namespace

std::shared_ptr<TrackInfo> Impl::parseAudioTrack(
    const QJsonObject &track, int version, const QString &pathContext)
{
    auto info = std::make_shared<AudioTrackInfo>();
    parseTrackBase(info, track, version);
    const QJsonArray patterns = track.value(QLatin1String("patterns")).toArray();
    info->patterns.reserve(patterns.size());
    for (const QJsonValue &pattern : patterns)
        info->patterns.append(parseAudioPattern(pattern.toObject(), pathContext, version));
    return info;
}

std::shared_ptr<AudioPatternInfo> Impl::parseAudioPattern(
    const QJsonObject &pattern, const QString &pathContext, int version)
{
    auto info = std::make_shared<AudioPatternInfo>();
    parsePatternBase(info, pattern, version);
    info->path = resolveAudioPath(pattern.value(QLatin1String("path")).toString(), pathContext);
    info->gain = static_cast<float>(pattern.value(QLatin1String("gain")).toDouble(0.0));
    info->analysedBeat
        = parseBeatAnalyseData(pattern.value(QLatin1String("analysedBeat")).toObject(), version);
    return info;
}

BeatAnalyseData Impl::parseBeatAnalyseData(const QJsonObject &data, int)
{
    BeatAnalyseData result;
    result.offset = data.value(QLatin1String("offset")).toDouble(0.0);
    result.length = data.value(QLatin1String("length")).toDouble(0.0);
    result.beatTimes = Utils::parseDoubleList(data.value(QLatin1String("beatTimes")).toArray());
    const QJsonArray scales = data.value(QLatin1String("scales")).toArray();
    result.scales.reserve(scales.size());
    for (const QJsonValue &value : scales) {
        const QJsonObject scale = value.toObject();
        result.scales.append(
            BeatAnalyseData::ScaleRange(scale.value(QLatin1String("begin")).toDouble(0.0),
                scale.value(QLatin1String("end")).toDouble(0.0),
                scale.value(QLatin1String("scale")).toString()));
    }
    return result;
}

} // namespace ProjectFileIO::Private
