/*
 * Reads the top level of a project's content: the version, the meta fields, tempos, master and
 * tracks, in that order, over a record of defaults. Bad values are treated in two ways: most
 * invalid meta fields are reset to their defaults with a warning, while a bad duration, an
 * out-of-range pattern tick or an unknown track type throws ParseException and refuses the file.
 * Tracks are read in parallel by pool jobs, and parseTrack chooses the reader by the track's type.
 */
#include "Component/Project/ProjectFileIOPrivate/ProjectFileIOPrivate.h"

#include <QJsonValue>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Project/EmptyTrackInfo.h"
#include "Component/Project/MasterInfo.h"
#include "Component/Project/PatternInfo.h"
#include "Component/Project/ProjectFileIOPrivate/ProjectFileIOPool.h"
#include "Component/Project/ProjectFileIOPrivate/ProjectFileLimits.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/TrackInfo.h"

namespace ProjectFileIO::Private {

namespace {

// The highest content version that is accepted; lower ones are read too, so raising it means
// keeping the branches for older versions.
constexpr int kCurrentVersion = 5;

void warnReset(const char *field, int value)
{
    QOV_LOG_WARN << field << value << "is invalid. Changed to default";
}

void resetIfInvalid(bool invalid, const char *field, int &value, int fallback)
{
    if (!invalid)
        return;
    warnReset(field, value);
    value = fallback;
}

// The ticks the sing patterns of all tracks will span once the model is built, summed from
// the raw content so that a hostile file is refused before any track is read.
qint64 singPatternTicks(const QJsonArray &tracks)
{
    // Summed in 64 bits, since two lengths near the int maximum would already overflow an int.
    qint64 total = 0;
    for (const QJsonValue &track : tracks) {
        const QJsonObject object = track.toObject();
        if (object.value(QLatin1String("type")).toString() != QLatin1String("sing"))
            continue;
        // Negative lengths count as 0 so that they cannot offset long ones: -100 and 480 add up to
        // 480. A missing or fractional dur also counts as 0, which is how parsePatternBase reads
        // it.
        for (const QJsonValue &pattern : object.value(QLatin1String("patterns")).toArray())
            total += qMax(0, pattern.toObject().value(QLatin1String("dur")).toInt(0));
    }
    return total;
}

} // namespace

ProjectInfo Impl::parseProjectPrivate(const QJsonObject &content, const QString &pathContext)
{
    // A missing or non-numeric version reads as 0, the oldest format.
    int version = content.value(QLatin1String("version")).toInt(0);
    if (version > kCurrentVersion) {
        QOV_LOG_WARN << "Reading a project file whose version is not supported:" << version;
        throw ParseException(NotSupportedFileVersion);
    }
    // Negative versions were written by builds that read them as version 1.
    if (version < 0)
        version = 1;

    // Starting from the defaults matters for the loop fields, which keep these values when the
    // file lacks them.
    ProjectInfo info = defaultProjectInfo();
    parseMetaInfo(info, content, version);
    info.tempos = parseTempo(content.value(QLatin1String("tempos")).toArray(), version);
    info.master = parseMaster(content.value(QLatin1String("master")).toObject(), version);
    info.tracks
        = parseTracks(content.value(QLatin1String("tracks")).toArray(), version, pathContext);
    return info;
}

void Impl::parseMetaInfo(ProjectInfo &info, const QJsonObject &content, int version)
{
    // Content older than this version takes the current user's id instead, or an empty one when
    // there is no user plugin instance.
    if (version >= kCurrentVersion) {
        info.singerLibraryId = content.value(QLatin1String("singer_library_id")).toString();
    } else {
        const UserPlugin *user = UserPlugin::instance();
        info.singerLibraryId = user ? user->getUid() : QString();
    }

    // A missing key reads as 0 and validateMetaInfo decides what that means: a duration of 0
    // refuses the file, a beatsPerBar of 0 becomes the default, and a colorIndex of 0 is kept.
    const auto readInt
        = [&content](const char *key) { return content.value(QLatin1String(key)).toInt(0); };
    info.duration = readInt("duration");
    info.beatsPerBar = readInt("beatsPerBar");
    info.trackCells = readInt("trackCells");
    info.pianoCells = readInt("pianoCells");
    info.colorIndex = readInt("colorIndex");
    info.mergedPatternIndex = readInt("mergedPatternIndex");
    info.recordPatternIndex = readInt("recordPatternIndex");
    info.trackControlPanelW = readInt("trackControlPanelW");

    // The loop keys are read only when present, because the 0 or false given for a missing key
    // would overwrite the defaults.
    if (content.contains(QLatin1String("loop")))
        info.loop = content.value(QLatin1String("loop")).toBool(false);
    if (content.contains(QLatin1String("loopStart")))
        info.loopStart = readInt("loopStart");
    if (content.contains(QLatin1String("loopEnd")))
        info.loopEnd = readInt("loopEnd");

    validateMetaInfo(info);
}

// The duration is checked before the loop bounds because they are compared with it. An empty
// singer library id is only logged.
void Impl::validateMetaInfo(ProjectInfo &info)
{
    const ProjectInfo &defaults = defaultInfo();

    if (info.singerLibraryId.isEmpty())
        QOV_LOG_WARN << "singer_library_id is empty!";

    // The model allocates per tick of the project, so the length is capped as well.
    if (info.duration < 1 || info.duration > ProjectFileLimits::kMaxTick) {
        QOV_LOG_CRITICAL << "duration" << info.duration << "is invalid!";
        throw ParseException(InvalidFile);
    }

    resetIfInvalid(info.beatsPerBar < 2 || info.beatsPerBar > 8, "beatsPerBar", info.beatsPerBar,
        defaults.beatsPerBar);
    const QList<int> cells = supportedUserCells(true);
    resetIfInvalid(
        !cells.contains(info.trackCells), "trackCells", info.trackCells, defaults.trackCells);
    resetIfInvalid(
        !cells.contains(info.pianoCells), "pianoCells", info.pianoCells, defaults.pianoCells);
    resetIfInvalid(info.colorIndex < 0, "colorIndex", info.colorIndex, defaults.colorIndex);
    resetIfInvalid(info.mergedPatternIndex < 0, "mergedPatternIndex", info.mergedPatternIndex,
        defaults.mergedPatternIndex);
    resetIfInvalid(info.recordPatternIndex < 0, "recordPatternIndex", info.recordPatternIndex,
        defaults.recordPatternIndex);
    resetIfInvalid(info.trackControlPanelW < 0, "trackControlPanelW", info.trackControlPanelW,
        defaults.trackControlPanelW);
    // Both ends of the range are allowed: with a duration of 1920, a loop bound of 1920 stays and
    // 1921 is reset.
    resetIfInvalid(info.loopStart < 0 || info.loopStart > info.duration, "loopStart",
        info.loopStart, defaults.loopStart);
    resetIfInvalid(info.loopEnd < 0 || info.loopEnd > info.duration, "loopEnd", info.loopEnd,
        defaults.loopEnd);
    // An empty or inverted loop would reach the transport.
    if (info.loopStart >= info.loopEnd) {
        warnReset("loopStart", info.loopStart);
        warnReset("loopEnd", info.loopEnd);
        // Both ends are replaced together, since one default beside a value from the file could
        // again be inverted. This test follows the single resets above because they can produce
        // such a pair too.
        info.loopStart = defaults.loopStart;
        info.loopEnd = defaults.loopEnd;
    }
}

// Keeps the array's order and gives one record per element; an element that is not an object
// becomes position 0, bpm 0 and isLerp false.
QList<std::shared_ptr<TempoInfo>> Impl::parseTempo(const QJsonArray &tempos, int)
{
    QList<std::shared_ptr<TempoInfo>> result;
    result.reserve(tempos.size());
    for (const QJsonValue &value : tempos) {
        const QJsonObject tempo = value.toObject();
        result.append(std::make_shared<TempoInfo>(tempo.value(QLatin1String("position")).toInt(0),
            tempo.value(QLatin1String("bpm")).toDouble(0.0),
            tempo.value(QLatin1String("isLerp")).toBool(false)));
    }
    return result;
}

// The result is never null: without a master object it has a gain of 0.
std::shared_ptr<MasterInfo> Impl::parseMaster(const QJsonObject &master, int)
{
    return std::make_shared<MasterInfo>(
        static_cast<float>(master.value(QLatin1String("gain")).toDouble(0.0)));
}

QList<std::shared_ptr<TrackInfo>> Impl::parseTracks(
    const QJsonArray &tracks, int version, const QString &pathContext)
{
    // The sum is checked before any job starts. The cap is 20 * 4194304 = 83886080 ticks, and a
    // sum equal to it still passes.
    const qint64 ticks = singPatternTicks(tracks);
    if (ticks > ProjectFileLimits::kMaxSingPatternTicks) {
        QOV_LOG_WARN << "Project file contains sing patterns of too many ticks in all:" << ticks;
        throw ParseException(InvalidFile);
    }

    // One job per track; the results come back in array order whatever order the jobs end in.
    return mapJobsAndWait<std::shared_ptr<TrackInfo>>(
        tracks.size(), [&tracks, version, pathContext](qsizetype index) {
            // Runs on a pool thread. The reference to tracks stays valid because mapJobsAndWait
            // blocks until all jobs are done. If several tracks fail, the error of the first one
            // in array order is the one thrown.
            return parseTrack(tracks.at(index).toObject(), version, pathContext);
        });
}

std::shared_ptr<TrackInfo> Impl::parseTrack(
    const QJsonObject &track, int version, const QString &pathContext)
{
    // A type that is missing or not a string reads as empty, and so does an array element that is
    // not an object. One such track refuses the whole file rather than being skipped.
    const QString type = track.value(QLatin1String("type")).toString();
    if (type.isEmpty()) {
        QOV_LOG_WARN << "File contains empty track field.";
        throw ParseException(InvalidFile);
    }
    if (type == QLatin1String("empty"))
        return parseEmptyTrack(track, version);
    if (type == QLatin1String("sing"))
        return parseSingTrack(track, version);
    if (type == QLatin1String("audio"))
        return parseAudioTrack(track, version, pathContext);
    QOV_LOG_WARN << "File contains invalid track field:" << type;
    throw ParseException(InvalidFile);
}

// Fills the fields of the TrackInfo base. A missing or mistyped key gives 0, false or an empty
// text; nothing here refuses the file.
void Impl::parseTrackBase(const std::shared_ptr<TrackInfo> &info, const QJsonObject &track, int)
{
    info->name = track.value(QLatin1String("name")).toString();
    info->gain = static_cast<float>(track.value(QLatin1String("gain")).toDouble(0.0));
    info->pan = static_cast<float>(track.value(QLatin1String("pan")).toDouble(0.0));
    info->mute = track.value(QLatin1String("mute")).toBool(false);
    info->solo = track.value(QLatin1String("solo")).toBool(false);
    info->record = track.value(QLatin1String("record")).toBool(false);
    info->listen = track.value(QLatin1String("listen")).toBool(false);
    info->channel = track.value(QLatin1String("channel")).toInt(0);
    info->color = track.value(QLatin1String("color")).toString();
}

// An empty track has nothing beyond the base fields, so other keys in its object are ignored.
std::shared_ptr<TrackInfo> Impl::parseEmptyTrack(const QJsonObject &track, int version)
{
    auto info = std::make_shared<EmptyTrackInfo>();
    parseTrackBase(info, track, version);
    return info;
}

void Impl::parsePatternBase(
    const std::shared_ptr<PatternInfo> &info, const QJsonObject &pattern, int)
{
    const auto readTick = [&pattern](const char *key) {
        // A value that is not a whole int reads as 0 before the range check. Negative ticks are
        // allowed down to the cap: -4194304 passes and -4194305 refuses the file.
        const int value = pattern.value(QLatin1String(key)).toInt(0);
        // The model allocates per tick of a pattern.
        if (!ProjectFileLimits::isTickInRange(value)) {
            QOV_LOG_WARN << "Project file contains pattern whose" << key
                         << "is out of range:" << value;
            throw ParseException(InvalidFile);
        }
        return value;
    };
    info->name = pattern.value(QLatin1String("name")).toString();
    info->pos = readTick("pos");
    info->dur = readTick("dur");
    info->clipPos = readTick("clipPos");
    info->clipDur = readTick("clipDur");
    // Unlike the other flags, this one defaults to true, so a pattern without the key is enabled.
    info->enabled = pattern.value(QLatin1String("enabled")).toBool(true);
}

} // namespace ProjectFileIO::Private
