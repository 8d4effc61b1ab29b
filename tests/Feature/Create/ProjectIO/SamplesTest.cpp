// The samples a session generates: their folders, the copy into a new project folder, and
// the question that offers to delete the ones the project no longer uses.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "SaveSessionFixture.h"
#include "support/AlertClicker.h"
#include "support/LogCapture.h"

using RIRProjectIODefines::UserSaveResult;
using namespace savefixture;

namespace {

// Runs the sample handling of RIRProjectIO against real files in a temporary home. The tests play
// three states against each other: the files on disk, the patterns of the live project and the
// names registered in the session, then check what is copied, offered or deleted. SetUp starts
// each test in a new temporary project. A save moves the session to another samples folder, so a
// path taken before saveAs no longer names the sample the session works with. The last test skips
// the session flow and calls copySamples with project file paths of its own.
constexpr int kKeepButton = 0;
// Has to match the button's place in the dialog; swapped with kKeepButton, the keep test would
// delete the take it wants to find.
constexpr int kDeleteButton = 1;

class SamplesTest : public SaveSessionTest
{
protected:
    void SetUp() override
    {
        // The base has to run first: it creates m_io and gives the session its clock and save
        // dialog.
        SaveSessionTest::SetUp();
        m_io->doInitNewProject();
    }

    // A recording as the track view makes it: the file, its pattern, its registration.
    QString recordTake(const QString &name)
    {
        // The folder is asked for at call time, so after a save a take lands in the saved
        // project's folder, not in the temporary one.
        const QString path = m_io->getExactProjectSamplesFolderPath("Record") + "/" + name;
        // EXPECT, not ASSERT: a fatal assertion needs a function that returns void.
        EXPECT_TRUE(writeFile(path, "RIFF " + name.toUtf8()));
        QStringList paths = livePatternPaths();
        paths << path;
        // The live project is rebuilt from the whole list, so earlier takes have to be read first
        // or they would lose their patterns.
        setLiveProject(paths);
        m_io->registerGeneratedSampleInSession("Record", name);
        return path;
    }

    // The close question's last step; answers the unused-samples question when it comes.
    bool closeAnswering(int button)
    {
        // Made before the question is asked, because the call returns only once the dialog has its
        // answer. A false result means that no button was clicked.
        AlertClicker clicker(RIRProjectIO::kUnusedSamplesDialogName, button);
        m_io->askUserForUnusedSamplesInSession();
        return clicker.clicked();
    }
};

TEST_F(SamplesTest, SamplesFolderOfTheExactProject)
{
    const QString folder = QFileInfo(m_io->tempProjectPath()).absolutePath();
    EXPECT_EQ(m_io->getExactProjectSamplesFolderPath(), folder + "/Samples");
    EXPECT_EQ(m_io->getExactProjectSamplesFolderPath("Record"), folder + "/Samples/Record");
    EXPECT_TRUE(QFileInfo(folder + "/Samples/Record").isDir());

    // The save puts song.qovp into a folder of its own, Music/song, so the samples folder becomes
    // Music/song/Samples and not Music/Samples.
    ASSERT_EQ(saveAs(m_music + "/song.qovp"), UserSaveResult::Success);
    EXPECT_EQ(
        m_io->getExactProjectSamplesFolderPath("Processed"), m_music + "/song/Samples/Processed");
}

TEST_F(SamplesTest, TakeDeletedBeforeCloseIsOfferedAndRemoved)
{
    const QString take = recordTake("录音1.wav");
    ASSERT_TRUE(deleteLivePattern(take));

    // Neither the live project nor the last saved state uses the take, so its file is offered
    // under its full path.
    EXPECT_EQ(m_io->findUnusedSamplesInSession(), QStringList {take});
    EXPECT_TRUE(closeAnswering(kDeleteButton));
    EXPECT_FALSE(QFileInfo::exists(take));
    EXPECT_TRUE(m_io->sessionSamples().isEmpty());
}

TEST_F(SamplesTest, TakeUsedAtTheLastSaveIsNotOffered)
{
    recordTake("录音1.wav");
    ASSERT_EQ(saveAs(m_music + "/song.qovp"), UserSaveResult::Success);
    // The save has copied the take here and pointed its pattern at the copy. That is why the
    // deletion below looks for this path and not for the one recordTake returned.
    const QString saved = m_music + "/song/Samples/Record/录音1.wav";
    ASSERT_TRUE(deleteLivePattern(saved));

    // The pattern is gone from the live project only; song.qovp on disk still plays the file.
    // Offering it here would let the user break the project as last saved.
    EXPECT_TRUE(m_io->findUnusedSamplesInSession().isEmpty());
    m_io->askUserForUnusedSamplesInSession(); // no question: returns at once
    EXPECT_TRUE(QFileInfo::exists(saved));
}

TEST_F(SamplesTest, TakeDeletedBeforeASaveIsOfferedAtClose)
{
    const QString take = recordTake("录音1.wav");
    ASSERT_TRUE(deleteLivePattern(take));
    // The save copies the take although no pattern uses it any more, and its registration outlives
    // the save.
    ASSERT_EQ(saveAs(m_music + "/song.qovp"), UserSaveResult::Success);

    const QString copied = m_music + "/song/Samples/Record/录音1.wav";
    // The registration holds a folder and a name, not a path, so after the save the same entry
    // leads to the copy in the new project folder.
    EXPECT_EQ(m_io->findUnusedSamplesInSession(), QStringList {copied});
    EXPECT_TRUE(closeAnswering(kDeleteButton));
    EXPECT_FALSE(QFileInfo::exists(copied));
}

TEST_F(SamplesTest, KeepingEmptiesTheRegistryAndTouchesNothing)
{
    const QString take = recordTake("录音1.wav");
    ASSERT_TRUE(deleteLivePattern(take));

    EXPECT_TRUE(closeAnswering(kKeepButton));
    EXPECT_TRUE(QFileInfo::exists(take));
    // Keeping also counts as an answer: with the registry empty, the same take is not offered a
    // second time.
    EXPECT_TRUE(m_io->sessionSamples().isEmpty());
    EXPECT_TRUE(m_io->findUnusedSamplesInSession().isEmpty());
}

TEST_F(SamplesTest, DeleteListOrderAndARepeatedName)
{
    const QString merged = m_io->getExactProjectSamplesFolderPath("Processed") + "/合并1.wav";
    ASSERT_TRUE(writeFile(merged, "RIFF"));
    // Registered before both takes, yet listed after them: the folder decides first, the time of
    // registration only within a folder.
    m_io->registerGeneratedSampleInSession("Processed", "合并1.wav");
    const QString first = recordTake("a.wav");
    const QString second = recordTake("b.wav");
    // The Record names are now a, b, a. Read from the newest back, that gives a, b, a again,
    // followed by the merged file.
    m_io->registerGeneratedSampleInSession("Record", "a.wav");
    setLiveProject({});

    // Record before Processed, newest first; the name registered twice is listed twice.
    EXPECT_EQ(m_io->findUnusedSamplesInSession(), (QStringList {first, second, first, merged}));
    LogCapture log;
    EXPECT_TRUE(closeAnswering(kDeleteButton));
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_FALSE(QFileInfo::exists(merged));
    // The second attempt on a.wav finds the file already gone and logs false. The merged file
    // comes after it in the list and is still deleted, so one failure does not end the run.
    EXPECT_TRUE(log.contains(first + " false"));
    EXPECT_TRUE(m_io->sessionSamples().isEmpty());
}

TEST_F(SamplesTest, OnlyPlainNamesAreRegistered)
{
    const QString outside = m_home.home() + "/victim.wav";
    ASSERT_TRUE(writeFile(outside, "mine"));
    const QString nested = m_io->getExactProjectSamplesFolderPath("Record") + "/sub/x.wav";
    ASSERT_TRUE(writeFile(nested, "RIFF"));
    // A path that climbs out of the Record folder with ".." steps. Joined to that folder it would
    // name victim.wav, and a later delete would reach it.
    const QString relative
        = QDir(m_io->getExactProjectSamplesFolderPath("Record")).relativeFilePath(outside);
    for (const QString &name :
        {relative, QStringLiteral("sub/x.wav"), QStringLiteral(".."), QStringLiteral("")})
        m_io->registerGeneratedSampleInSession("Record", name);

    EXPECT_TRUE(m_io->sessionSamples().isEmpty());
    EXPECT_TRUE(m_io->findUnusedSamplesInSession().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(outside));
    // The file exists inside Record and is refused all the same: a name with a folder in it is not
    // a plain name.
    EXPECT_TRUE(QFileInfo::exists(nested));
}

// "Record2" is a folder of its own, not part of "Record".
TEST_F(SamplesTest, UsedSamplesCompareWholeFolderNames)
{
    const QString samples = m_io->getExactProjectSamplesFolderPath();
    recordTake("take.wav");
    ASSERT_TRUE(writeFile(samples + "/Record2/take.wav", "RIFF"));
    // Replaces the pattern of recordTake, so Record/take.wav is unused while a file of the same
    // name in Record2 is used. A comparison by the start of the path alone would take one for the
    // other.
    setLiveProject({samples + "/Record2/take.wav", samples + "/Processed/m.wav",
        m_home.home() + "/imported.wav"});
    ASSERT_EQ(saveAs(m_music + "/song.qovp"), UserSaveResult::Success);

    EXPECT_TRUE(m_io->getUsedSamplesInProject("Record").isEmpty());
    // No m.wav was ever written: used names are read from the pattern paths, not from the disk.
    EXPECT_EQ(m_io->getUsedSamplesInProject("Processed"), QSet<QString> {"m.wav"});
    EXPECT_EQ(m_io->findUnusedSamplesInSession(),
        QStringList {m_music + "/song/Samples/Record/take.wav"});
}

TEST_F(SamplesTest, SnapshotOfAnotherPathFindsNothing)
{
    recordTake("take.wav");
    setLiveProject({});
    // As after a plug-in project: no snapshot.
    m_io->setProjectUnloaded();
    // Registered after the unload, so there is a name to look up and the empty result comes from
    // the snapshot check, as the log line confirms.
    m_io->registerGeneratedSampleInSession("Record", "take.wav");
    LogCapture log;
    EXPECT_TRUE(m_io->findUnusedSamplesInSession().isEmpty());
    EXPECT_TRUE(log.contains("lastSavedProjectUsedSamplesSnapshot mismatch. snapshot"));
}

TEST_F(SamplesTest, UnusedWavFilesInTheProjectFolder)
{
    // A temporary session has no project path to compare with.
    EXPECT_TRUE(m_io->findUnusedSamplesInProjectDir().isEmpty());

    recordTake("used.wav");
    ASSERT_EQ(saveAs(m_music + "/song.qovp"), UserSaveResult::Success);
    const QString record = m_music + "/song/Samples/Record";
    ASSERT_TRUE(writeFile(record + "/LOUD.WAV", "RIFF"));
    ASSERT_TRUE(writeFile(record + "/.hidden.wav", "RIFF"));
    ASSERT_TRUE(writeFile(record + "/notes.txt", "x"));
    // None of the files written here is registered: this search goes by what lies in the folders,
    // unlike the one for the session.
    ASSERT_TRUE(writeFile(m_music + "/song/Samples/Processed/m.wav", "RIFF"));

    // LOUD.WAV shows that the extension matches in any case. The used take, the hidden file and
    // the text file are left out.
    EXPECT_EQ(m_io->findUnusedSamplesInProjectDir(),
        (QStringList {record + "/LOUD.WAV", m_music + "/song/Samples/Processed/m.wav"}));
}

// One row of the copySamples table. A copy can succeed without moving a pattern, so the two
// results are separate.
struct CopyCase
{
    const char *label;
    // Makes the old and the new project file under root; returns them.
    std::function<std::pair<QString, QString>(const QString &root)> arrange;
    // The expected return value; also true when there is nothing to copy.
    bool copied;
    bool moved; // the pattern into the old samples now points into the new ones
};

TEST_F(SamplesTest, CopySamplesCases)
{
    const std::vector<CopyCase> cases {
        {"to a new folder",
            [](const QString &r) {
                writeFile(r + "/old/Samples/Record/t.wav", "RIFF t");
                QDir().mkpath(r + "/new");
                return std::make_pair(r + "/old/p.qovp", r + "/new/p.qovp");
            },
            true, true},
        {"from an auto-save copy",
            [](const QString &r) {
                writeFile(r + "/old/Samples/Record/t.wav", "RIFF t");
                // The old project file lies one level deeper here, in autosave, while its samples
                // are in old/Samples. They have to be looked for above the autosave folder.
                QDir().mkpath(r + "/old/autosave");
                QDir().mkpath(r + "/new");
                return std::make_pair(r + "/old/autosave/p_autosave_1.qovp", r + "/new/p.qovp");
            },
            true, true},
        {"no samples folder",
            [](const QString &r) {
                QDir().mkpath(r + "/old");
                return std::make_pair(r + "/old/p.qovp", r + "/new/p.qovp");
            },
            true, false},
        {"same folder under another spelling",
            [](const QString &r) {
                writeFile(r + "/old/Samples/Record/t.wav", "RIFF t");
                // Both paths lead to one folder, though their texts differ. The call has to
                // succeed without copying t.wav onto itself or rewriting the pattern.
                QFile::link(r + "/old", r + "/alias");
                return std::make_pair(r + "/old/p.qovp", r + "/alias/q.qovp");
            },
            true, false},
        {"a file named Samples in the way",
            [](const QString &r) {
                writeFile(r + "/old/Samples/Record/t.wav", "RIFF t");
                writeFile(r + "/new/Samples", "in the way");
                return std::make_pair(r + "/old/p.qovp", r + "/new/p.qovp");
            },
            false, false},
    };
    for (const CopyCase &c : cases) {
        SCOPED_TRACE(c.label);
        const QString root = m_home.home() + "/copy";
        // The rows share one root; a Samples file or link left by an earlier row would change the
        // next.
        QDir(root).removeRecursively();
        const auto [oldFile, newFile] = c.arrange(root);
        const QString oldSamples = root + "/old/Samples";
        const QString newSamples = QFileInfo(newFile).absolutePath() + "/Samples";
        // Only the leading folder moves; "Samples2" and imported audio stay.
        const QStringList before {oldSamples + "/Record/t.wav", root + "/old/Samples2/u.wav",
            root + "/imported/old/Samples/v.wav"};
        setLiveProject(before);

        EXPECT_EQ(m_io->copySamples(oldFile, newFile), c.copied);

        QStringList expected = before;
        if (c.moved) {
            // Only entry 0 may change. Entry 1 merely begins with the same text, and entry 2 has
            // "old/Samples" in the middle of its path.
            expected[0] = newSamples + "/Record/t.wav";
            EXPECT_EQ(readFile(expected[0]), QByteArray("RIFF t"));
        }
        EXPECT_EQ(livePatternPaths(), expected);
        // The source has to survive, since this is a copy and not a move. The row without a
        // samples folder has no file to compare.
        if (QFileInfo::exists(oldSamples + "/Record/t.wav")) {
            EXPECT_EQ(readFile(oldSamples + "/Record/t.wav"), QByteArray("RIFF t"));
        }
    }
}

} // namespace
