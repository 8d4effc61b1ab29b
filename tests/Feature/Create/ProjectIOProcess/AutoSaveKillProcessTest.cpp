// The real program, in a fresh home and against the stand-in, opens "Song/Song.qovp" given as
// its argument. Its audio moved with its folder, so it opens relinked and modified, and every
// tick of the shortened auto-save interval writes a new copy into "Song/autosave". The program
// is killed (SIGKILL) at seeded moments of those auto-saves: after the record changed a seeded
// number of times, then at once, while the next copy is being written, or at the next change
// in "autosave". After each kill the user's file is byte-identical, every project file in
// "autosave" opens, the recent list names the song, and the program started with the recorded
// copy as its argument opens it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <random>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/Application/StudioProcess.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/DataParamInfo.h"
#include "Component/Project/ParametersInfo.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/ProjectIO/RecentProjectRecordManager.h"
#include "support/ProjectFiles.h"
#include "support/QtWaiters.h"
#include "support/ScopedEnv.h"
#include "support/StandinServer.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "support/WavWriter.h"

using studiotest::Studio;

namespace {

constexpr char kSeedVar[] = "QOV_PROJECTIO_PROCESS_SEED";
constexpr int kRounds = 3;
// Short, yet longer than one write of the project below, so that ticks find the last write
// done and each one writes.
constexpr char kIntervalMs[] = "150";
// Curves long enough that one auto-save takes a while to compose and write.
constexpr int kTracks = 4;
constexpr int kPatternTicks = 57600;
constexpr int kStartUpMs = 60000;

enum class Moment {
    AtOnce, // right after the record changed
    WhileWriting, // while the next copy's temporary file is open
    AtNextChange, // at the next change of the folder's entries
};

const char *nameOf(Moment moment)
{
    switch (moment) {
    case Moment::AtOnce:
        return "right after the record changed";
    case Moment::WhileWriting:
        return "while the next copy is written";
    case Moment::AtNextChange:
        return "at the next change in autosave";
    }
    return "?";
}

DataParamList curve(std::mt19937 &random, float low, float high)
{
    QList<float> values(kPatternTicks);
    std::uniform_real_distribution<float> step(-0.02f, 0.02f);
    float value = (low + high) / 2;
    for (float &v : values) {
        value = qBound(low, value + step(random) * (high - low), high);
        v = value;
    }
    return {std::make_shared<DataParamInfo>(0, values)};
}

// Sing tracks carrying only curves (nothing to synthesise), and an audio track playing a file
// by the path it had before the folder moved.
ProjectInfo songProject(const QString &movedAudioPath)
{
    std::mt19937 random(20261220u);
    ProjectInfo info = qovtest::bareProjectInfo(kPatternTicks + 3840);
    for (int t = 0; t < kTracks; ++t) {
        ParametersInfo parameters;
        parameters.pitchDelta = curve(random, -100.0f, 100.0f);
        parameters.energy = curve(random, 0.0f, 1.0f);
        parameters.tension = curve(random, 0.0f, 1.0f);
        auto pattern
            = std::make_shared<SingPatternInfo>(QStringLiteral("p%1").arg(t), 1920, kPatternTicks,
                0, kPatternTicks, true, QList<std::shared_ptr<SingNoteInfo>>(), parameters);
        info.tracks.append(std::make_shared<SingTrackInfo>(QStringLiteral("track %1").arg(t),
            QStringLiteral("#00A0E9"), 0.0f, 0.0f, false, false, false, false, 0, SingerMixInfo(),
            LanguageNS::Language::CHN, QList<std::shared_ptr<SingPatternInfo>> {pattern}));
    }
    auto audio = std::make_shared<AudioTrackInfo>(QStringLiteral("#B17EF3"));
    audio->patterns.append(std::make_shared<AudioPatternInfo>(movedAudioPath, 0, 1920, 0.0f));
    info.tracks.append(audio);
    return info;
}

QString recordNow()
{
    return UserDefaults::getString(
        RIRProjectIO::recordFilePath(), RIRProjectIO::kRecordGroup, RIRProjectIO::kRecordKey);
}

// Whether the process holds a file in the folder open, as a copy being written is (an unnamed
// temporary file there until it is complete).
bool holdsFileIn(qint64 pid, const QString &folder)
{
    const QFileInfoList descriptors
        = QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryInfoList(QDir::System | QDir::Files);
    for (const QFileInfo &descriptor : descriptors) {
        if (descriptor.symLinkTarget().startsWith(folder + QLatin1Char('/')))
            return true;
    }
    return false;
}

bool opens(const QString &path)
{
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    ProjectFileIO::parseProject(path, &error);
    return error == ProjectFileIO::NoError;
}

class AutoSaveKillProcessTest : public TempHomeTest
{
};

TEST_F(AutoSaveKillProcessTest, KilledDuringAutoSavesTheSongStaysEveryCopyOpensAndTheRecordReopens)
{
    StandinServer standin;
    ASSERT_TRUE(standin.start()) << qPrintable(standin.errorString());
    const studiotest::StandinPointedEnv pointed(standin);
    const ScopedEnv interval(RIRProjectIO::kAutoSaveIntervalVar, kIntervalMs);

    const QString folder = m_home.home() + QStringLiteral("/Song");
    const QString song = folder + QStringLiteral("/Song.qovp");
    const QDir autosave(folder + QStringLiteral("/autosave"));
    ASSERT_TRUE(QDir().mkpath(autosave.path()));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Samples/Processed")));
    const QString merged = folder + QStringLiteral("/Samples/Processed/merge1.wav");
    ASSERT_TRUE(writeSineWav(merged, SineSpec()));
    ASSERT_TRUE(qovtest::writeProjectFile(song,
        songProject(
            m_home.home() + QStringLiteral("/OldPlace/Song/Samples/Processed/merge1.wav"))));
    const QByteArray songBytes = qovtest::readFile(song);
    ASSERT_FALSE(songBytes.isEmpty());

    const quint32 seed = qEnvironmentVariableIsSet(kSeedVar)
        ? quint32(qEnvironmentVariableIntValue(kSeedVar))
        : 20261220u;
    std::mt19937 random(seed);
    for (int round = 1; round <= kRounds; ++round) {
        const int changes = 1 + int(random() % 3);
        const Moment moment = Moment(random() % 3);
        SCOPED_TRACE("round " + std::to_string(round) + ": killed " + nameOf(moment) + " after "
            + std::to_string(changes) + " record changes, seed " + std::to_string(seed));

        {
            const QString before = recordNow();
            Studio studio({song});
            ASSERT_TRUE(studio.waitForLog("change path: " + song.toUtf8(), kStartUpMs))
                << qPrintable(studio.describe());
            // Each change of the record is one finished auto-save.
            int seen = 0;
            QString last = before;
            const auto recordChanged = [&] {
                const QString now = recordNow();
                if (now.isEmpty() || now == last || now == before)
                    return false;
                last = now;
                ++seen;
                return true;
            };
            ASSERT_TRUE(qovtest::waitUntil(
                [&] {
                    recordChanged();
                    return seen >= changes;
                },
                kStartUpMs))
                << "the relinked project was not auto-saved " << changes << " times\n"
                << qPrintable(studio.describe());
            if (moment != Moment::AtOnce) {
                // Until then, or until the record changes once more (the moment passed
                // unseen); either way the kill comes during the auto-saves.
                const QStringList entries = autosave.entryList(QDir::Files);
                qovtest::waitUntil(
                    [&] {
                        const bool reached = moment == Moment::WhileWriting
                            ? holdsFileIn(studio.pid(), autosave.absolutePath())
                            : autosave.entryList(QDir::Files) != entries;
                        return reached || recordChanged();
                    },
                    kStartUpMs);
            }
            studio.kill();
            ASSERT_EQ(studio.exitStatus(), QProcess::CrashExit);
        }

        EXPECT_EQ(qovtest::readFile(song), songBytes) << "the user's file changed";
        // The opened project is in the recent list.
        QStringList listed;
        for (const RecentProjectRecord &recent :
            RecentProjectRecordManager().loadRecentProjectsWorker())
            listed << recent.path();
        EXPECT_TRUE(listed.contains(song)) << qPrintable(listed.join(QLatin1Char('\n')));
        // Every project file there opens. An unfinished write leaves at most its temporary
        // file "<copy>.qovp.XXXXXX" (none where the system gives unnamed temporary files).
        const QStringList entries = autosave.entryList(QDir::Files | QDir::Hidden);
        EXPECT_FALSE(entries.filter(QRegularExpression(QStringLiteral("\\.qovp$"))).isEmpty());
        for (const QString &name : entries) {
            if (name.endsWith(QLatin1String(".qovp")))
                EXPECT_TRUE(opens(autosave.filePath(name)))
                    << "does not open: " << qPrintable(name);
            else
                EXPECT_TRUE(
                    QRegularExpression(QStringLiteral("\\.qovp\\.\\w{6}$")).match(name).hasMatch())
                    << "not a copy: " << qPrintable(name);
        }
        const QString recorded = recordNow();
        ASSERT_FALSE(recorded.isEmpty());
        EXPECT_EQ(QFileInfo(recorded).absolutePath(), autosave.absolutePath())
            << qPrintable(recorded);
        ASSERT_TRUE(opens(recorded)) << qPrintable(recorded);
        // The copy plays the audio where it lies now.
        EXPECT_EQ(qovtest::audioPathsIn(recorded), QStringList {merged});

        // The next start, with the recorded copy as its argument, opens it and leaves it as
        // it was.
        const QByteArray recordedBytes = qovtest::readFile(recorded);
        Studio restarted({recorded});
        EXPECT_TRUE(restarted.waitForLog("change path: " + recorded.toUtf8(), kStartUpMs))
            << qPrintable(restarted.describe());
        EXPECT_TRUE(restarted.isRunning()) << qPrintable(restarted.describe());
        restarted.kill();
        EXPECT_EQ(qovtest::readFile(song), songBytes) << "the user's file changed";
        EXPECT_EQ(qovtest::readFile(recorded), recordedBytes) << qPrintable(recorded);
    }
}

} // namespace
