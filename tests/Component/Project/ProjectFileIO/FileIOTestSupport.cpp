/*
 * Builds inputs for the project file tests and measures files on disk. Test content comes in two
 * forms: a JSON object that packContent turns into file bytes, and a ProjectInfo record put
 * together in memory without passing through JSON. isNewProjectRecord recognises the record handed
 * back after a failed read. ageFile and stampOf belong together: age the file, take a stamp, run
 * the code under test, then take a second stamp and compare the two.
 */
#include "FileIOTestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <fcntl.h>
#include <sys/stat.h>

#include "Base/Utils/Crypto/FileCrypto.h"
#include "Component/Project/Language.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Track/TrackType.h"

namespace fileiotest {

// The text is parsed again on every call and returned by value, so a test may change or remove
// keys without affecting the next caller.
QJsonObject goodContent()
{
    static const char kContent[] = R"({
        "version": 5, "singer_library_id": "u1", "duration": 76800, "beatsPerBar": 4,
        "trackCells": 2147483646, "pianoCells": 2147483646, "colorIndex": 3,
        "mergedPatternIndex": 0, "recordPatternIndex": 0, "trackControlPanelW": 0,
        "loop": false, "loopStart": 0, "loopEnd": 7680,
        "tempos": [{"position": 0, "bpm": 96, "isLerp": false}],
        "master": {"gain": 0},
        "tracks": [{
            "type": "sing", "name": "Lead", "gain": 0, "pan": 0, "mute": false, "solo": false,
            "record": false, "listen": false, "channel": 0, "color": "#00A0E9",
            "singer": {"id": 1, "name": "S", "head": 0, "router": 1, "state": "Unmixed",
                       "group": "", "composition": []},
            "language": "CHN",
            "patterns": [{
                "name": "p", "pos": 1920, "dur": 1920, "clipPos": 0, "clipDur": 1920,
                "enabled": true,
                "notes": [{"pos": 0, "dur": 480, "pitch": 60, "lyric": "啦", "language": "CHN",
                           "headConsonants": [], "tailConsonants": [], "brLen": 0}],
                "parameters": {
                    "pitchDelta": [{"type": "anchor", "points": ["10.000", "60.000"],
                                    "pointsVUV": [1]}],
                    "energy": [{"type": "data", "offset": 0,
                                "values": ["0.500", "0.600", "0.700"]}],
                    "tension": [], "breathiness": [], "falsetto": [], "gender": [],
                    "realEnergy": [], "realTension": [], "realBreathiness": [],
                    "realFalsetto": [], "vuv": []
                }
            }]
        }]
    })";
    // No parse error is asked for here, so a syntax slip in the literal above would silently give
    // an empty object.
    return QJsonDocument::fromJson(QByteArray(kContent)).object();
}

QByteArray packContent(const QJsonObject &content)
{
    return FileCrypto::pack(QJsonDocument(content).toJson(QJsonDocument::Compact));
}

ProjectInfo makeProject(const QString &name, int trackCount, int patternTicks)
{
    ProjectInfo info;
    info.singerLibraryId = QString(); // as saved offline: no other owner to detach from
    // The pattern starts at tick 1920, so a long one pushes the project's end out with it: 200000
    // ticks give a duration of 201920, while 1920 ticks keep the 115200 minimum.
    info.duration = qMax(115200, patternTicks + 1920);
    info.beatsPerBar = 4;
    info.trackCells = 2147483646;
    info.pianoCells = 2147483646;
    info.loopEnd = 7680;
    info.tempos = {std::make_shared<TempoInfo>(0, 120.0, false)};
    info.master = std::make_shared<MasterInfo>(0.0f);
    for (int t = 0; t < trackCount; ++t) {
        QList<std::shared_ptr<SingNoteInfo>> notes;
        // Notes that would end past the pattern are left out: 1000 ticks give notes at 0 and 480,
        // because 960 + 480 is 1440. Pitches climb from 60 to 71 and start over.
        for (int pos = 0; pos + 480 <= patternTicks; pos += 480) {
            notes.append(std::make_shared<SingNoteInfo>(pos, 480, 60 + (pos / 480) % 12,
                QStringLiteral("啦"), Syllable(), LanguageNS::Language::CHN, QList<int>(),
                QList<int>(), nullptr, 0));
        }
        // One value per tick, running from 0.000 to 0.999 and repeating, so patternTicks sets the
        // size of the curve and must not be negative.
        QList<float> energy(patternTicks);
        for (int i = 0; i < patternTicks; ++i)
            energy[i] = float(i % 1000) / 1000.0f;
        ParametersInfo parameters;
        parameters.energy = {std::make_shared<DataParamInfo>(0, energy)};
        auto pattern = std::make_shared<SingPatternInfo>(QStringLiteral("p%1").arg(t), 1920,
            patternTicks, 0, patternTicks, true, notes, parameters);
        auto track = std::make_shared<SingTrackInfo>(t == 0 ? name : QStringLiteral("t%1").arg(t),
            QStringLiteral("#00A0E9"), 0.0f, 0.0f, false, false, false, false, 0, SingerMixInfo(),
            LanguageNS::Language::CHN, QList<std::shared_ptr<SingPatternInfo>> {pattern});
        info.tracks.append(track);
    }
    return info;
}

// A record from makeProject can share the duration, the beats and the single 120 tempo. The second
// track tells them apart, since makeProject adds sing tracks only. The size checks come before the
// indexing they protect.
bool isNewProjectRecord(const ProjectInfo &info)
{
    return info.duration == 115200 && info.beatsPerBar == 4 && info.tracks.size() == 2
        && info.tracks[0]->type() == TrackTypeNS::Sing
        && info.tracks[1]->type() == TrackTypeNS::Audio && info.tempos.size() == 1
        && info.tempos[0]->bpm == 120.0;
}

// A file that cannot be examined gives the default stamp with exists false, so two stamps of an
// absent file compare equal.
FileStamp stampOf(const QString &path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    // The seconds are widened to 64 bits before the multiplication; an aged file gives 10^18,
    // which still fits.
    return {true, qint64(info.st_size),
        qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// Without ageing, a write soon after the file was created could land on the same timestamp and go
// unnoticed. The result is false when the time could not be set, and a stamp comparison then
// proves less.
bool ageFile(const QString &path)
{
    // The first entry is the access time and the second the modification time, both in seconds and
    // nanoseconds since the epoch.
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    // With flags of 0 a symbolic link is followed, as stat does, so both functions act on the same
    // file.
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace fileiotest
