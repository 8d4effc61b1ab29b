// Source audio of the AI tools cut out with the real AudioTool into the private temporary folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Base/Core/QString/QStringHelper.h"
#include "Feature/Create/AudioModel/AiPluginResourceExportManager.h"
#include "QOVAudioSDK/AudioTool.h"
#include "audio/support/FifoWatchdog.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"
#include "support/WavWriter.h"

namespace {

using Format = AiPluginResourceExportManager::AiPluginResFormat;

// Shared by a test and the callback it hands to the manager, so a callback that comes late still
// writes into live memory. An empty path is how a failed export shows.
struct Answer
{
    // A count and not a flag, so that a callback running twice is caught.
    int calls = 0;
    QString path;
    // True when the callback ran before tryExportAiPluginResWorker() had returned, as it must for
    // a reused file or a source that cannot be opened.
    bool synchronous = false;
};

// Gives each test its own home, source and manager, so a file exported by one test cannot be
// reused by the next. Tests call request() when they look at the moment of the answer, and
// exportNow() when the settled answer is enough.
class AiPluginResourceExportManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // The second dot matters: the exported name is expected to start with "take_", the part
        // before the first dot.
        m_source = QDir(m_home.home()).filePath("take.1.wav");
        ASSERT_TRUE(writeSineWav(m_source, SineSpec {440.0, 0.5, 6.0, 48000, 2}));
        m_manager = std::make_unique<AiPluginResourceExportManager>();
    }

    QString folder() const
    {
        // Spells out the name the manager has to arrive at on its own; the user id in it gives
        // each user a separate folder under a shared temporary path.
        return QDir(m_home.tempDir()).filePath(QStringLiteral("qov-studio-%1").arg(::getuid()));
    }

    // Starts a request; the answer fills in when the callback runs.
    std::shared_ptr<Answer> request(Format format, const QString &path, double begin, double length)
    {
        auto answer = std::make_shared<Answer>();
        // Still false while tryExportAiPluginResWorker() runs and set right after it, so a
        // callback that finds it false ran inside the call. The callback holds it by shared
        // pointer because it may run long after this function has returned.
        auto returned = std::make_shared<bool>(false);
        m_manager->tryExportAiPluginResWorker(
            format, path,
            [answer, returned](const QString &result) {
                ++answer->calls;
                answer->path = result;
                answer->synchronous = !*returned;
            },
            begin, length);
        *returned = true;
        return answer;
    }

    // Waits for the one answer, and a little longer for a second one that must not come.
    static void settle(const std::shared_ptr<Answer> &answer)
    {
        // A failed ASSERT leaves only this function. exportNow() then still returns the answer,
        // with calls at 0 and an empty path, so a path has to be checked before it is used.
        ASSERT_TRUE(qovtest::waitUntil([&] { return answer->calls > 0; }, 20000));
        // The condition cannot come true, so this waits out its 50 ms; running into the timeout is
        // the normal result and is not checked.
        qovtest::waitUntil([] { return false; }, 50);
        EXPECT_EQ(answer->calls, 1);
    }

    // The waiting sits in settle() because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    std::shared_ptr<Answer> exportNow(
        Format format, const QString &path, double begin, double length)
    {
        auto answer = request(format, path, begin, length);
        settle(answer);
        return answer;
    }

    // Hidden files are not listed. A folder that does not exist gives an empty list too, so an
    // empty result does not prove that the folder was made.
    QStringList folderEntries() const
    {
        return QDir(folder()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Declared before the manager and so destroyed after it: running exports are finished before
    // the home goes away.
    TempHome m_home;
    QString m_source;
    std::unique_ptr<AiPluginResourceExportManager> m_manager;
};

TEST_F(AiPluginResourceExportManagerTest, RangesRoundingToTheSameTenthsShareOneFile)
{
    const auto first = exportNow(AiPluginResourceExportManager::Ogg, m_source, 1.01, 3.99);
    ASSERT_FALSE(first->path.isEmpty());
    EXPECT_FALSE(first->synchronous);
    const QFileInfo info(first->path);
    EXPECT_TRUE(info.isAbsolute());
    EXPECT_EQ(info.absolutePath(), folder());
    EXPECT_TRUE(info.fileName().startsWith("take_")) << info.fileName().toStdString();
    EXPECT_TRUE(info.fileName().endsWith("_qovtmp.ogg")) << info.fileName().toStdString();
    EXPECT_GT(info.size(), 0);

    // Started after the first export, so the message about reuse can only come from the second
    // request.
    LogCapture logs;
    // Uses request() without settling, because the answer has to be there as soon as the call
    // returns.
    const auto second = request(AiPluginResourceExportManager::Ogg, m_source, 1.04, 3.92);
    EXPECT_EQ(second->calls, 1);
    EXPECT_TRUE(second->synchronous);
    EXPECT_EQ(second->path, first->path);
    EXPECT_TRUE(logs.contains("exists, reused."));
    // Only the final file: the working file was renamed.
    EXPECT_EQ(folderEntries(), QStringList {info.fileName()});

    // Another tenth, another file; the other format, another extension.
    const auto later = exportNow(AiPluginResourceExportManager::Ogg, m_source, 1.06, 3.94);
    EXPECT_NE(later->path, first->path);
    const auto mp3 = exportNow(AiPluginResourceExportManager::Mp3, m_source, 1.01, 3.99);
    EXPECT_TRUE(mp3->path.endsWith("_qovtmp.mp3"));
}

TEST_F(AiPluginResourceExportManagerTest, FolderIsPrivate)
{
    const auto answer = exportNow(AiPluginResourceExportManager::Mp3, m_source, 0.0, 1.0);
    ASSERT_FALSE(answer->path.isEmpty());
    struct stat info
    {
    };
    // lstat() does not follow links, so a link in place of the folder would fail the S_ISDIR check
    // below.
    ASSERT_EQ(::lstat(QFile::encodeName(folder()).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The encoder writes into the file claimed owner-only, whatever the umask.
    ASSERT_EQ(::lstat(QFile::encodeName(answer->path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A folder of ours left open to others is closed again before it is used.
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0755), 0);
    // A range not exported before, so the manager cannot answer with an existing file and has to
    // go through the folder check again.
    ASSERT_FALSE(exportNow(AiPluginResourceExportManager::Mp3, m_source, 2.0, 1.0)->path.isEmpty());
    ASSERT_EQ(::lstat(QFile::encodeName(folder()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(AiPluginResourceExportManagerTest, ChangedContentGetsANewName)
{
    const auto before = exportNow(AiPluginResourceExportManager::Ogg, m_source, 0.5, 2.0);
    ASSERT_FALSE(before->path.isEmpty());
    // Path, range and format stay the same and only the tone differs, so a new name has to come
    // from the content of the source.
    ASSERT_TRUE(writeSineWav(m_source, SineSpec {660.0, 0.5, 6.0, 48000, 2}));
    const auto after = exportNow(AiPluginResourceExportManager::Ogg, m_source, 0.5, 2.0);
    ASSERT_FALSE(after->path.isEmpty());
    EXPECT_FALSE(after->synchronous);
    EXPECT_NE(after->path, before->path);
    EXPECT_TRUE(QFileInfo::exists(before->path));
}

TEST_F(AiPluginResourceExportManagerTest, ParallelRequestsGetTheSameFile)
{
    // Both requests are started before either is waited for, so neither finds a finished file to
    // reuse when it is made.
    const auto one = request(AiPluginResourceExportManager::Mp3, m_source, 1.0, 3.0);
    const auto two = request(AiPluginResourceExportManager::Mp3, m_source, 1.0, 3.0);
    settle(one);
    settle(two);
    ASSERT_FALSE(one->path.isEmpty());
    EXPECT_EQ(two->path, one->path);
    EXPECT_GT(QFileInfo(one->path).size(), 0);
    // The loser's working file does not stay behind.
    EXPECT_EQ(folderEntries(), QStringList {QFileInfo(one->path).fileName()});
}

TEST_F(AiPluginResourceExportManagerTest, EmptyFinalFileIsReplaced)
{
    const auto first = exportNow(AiPluginResourceExportManager::Ogg, m_source, 2.0, 1.0);
    ASSERT_FALSE(first->path.isEmpty());
    QFile final(first->path);
    // Leaves an empty file under the final name. Its mere existence must not count as a finished
    // export.
    ASSERT_TRUE(final.open(QIODevice::WriteOnly | QIODevice::Truncate));
    final.close();
    ASSERT_EQ(QFileInfo(first->path).size(), 0);

    const auto again = exportNow(AiPluginResourceExportManager::Ogg, m_source, 2.0, 1.0);
    EXPECT_FALSE(again->synchronous);
    EXPECT_EQ(again->path, first->path);
    EXPECT_GT(QFileInfo(first->path).size(), 0);
}

TEST_F(AiPluginResourceExportManagerTest, LinkUnderTheFinalNameIsNeitherReusedNorFollowed)
{
    const auto first = exportNow(AiPluginResourceExportManager::Mp3, m_source, 0.5, 1.0);
    ASSERT_FALSE(first->path.isEmpty());
    const QString elsewhere = QDir(m_home.home()).filePath("elsewhere.mp3");
    // The link's target is a complete, non-empty export, so a check that looked through the link
    // would take it for a reusable file.
    ASSERT_TRUE(QFile::copy(first->path, elsewhere));
    const qint64 elsewhereSize = QFileInfo(elsewhere).size();
    ASSERT_TRUE(QFile::remove(first->path));
    ASSERT_TRUE(QFile::link(elsewhere, first->path));

    const auto again = exportNow(AiPluginResourceExportManager::Mp3, m_source, 0.5, 1.0);
    EXPECT_FALSE(again->synchronous);
    EXPECT_EQ(again->path, first->path);
    const QFileInfo info(again->path);
    EXPECT_FALSE(info.isSymLink());
    EXPECT_TRUE(info.isFile());
    EXPECT_GT(info.size(), 0);
    // The same size as before shows that the new export replaced the link and did not write
    // through it.
    EXPECT_EQ(QFileInfo(elsewhere).size(), elsewhereSize);
}

// One source layout and the channel count its export must have. The sample rate is not part of it,
// since 48000 is expected in each case.
struct DecodeCase
{
    Format format;
    int sourceChannels;
    int sourceRate;
    int expectedChannels;
};

class AiPluginResourceExportDecodeTest : public AiPluginResourceExportManagerTest,
                                         public ::testing::WithParamInterface<DecodeCase>
{
};

TEST_P(AiPluginResourceExportDecodeTest, DecodesAt48kHzWithTheRangesLength)
{
    const DecodeCase c = GetParam();
    const QString source = QDir(m_home.home()).filePath("clip.wav");
    ASSERT_TRUE(writeSineWav(source, SineSpec {440.0, 0.5, 6.0, c.sourceRate, c.sourceChannels}));
    const auto answer = exportNow(c.format, source, 1.25, 2.5);
    ASSERT_FALSE(answer->path.isEmpty());

    // The export is read back with the same AudioTool, so the check covers what a decoder finds
    // and not just the file's size.
    qov::AudioTool decoder;
    ASSERT_TRUE(decoder.setInputAudioFile(QStringHelper::toAudioBackendStr(answer->path)));
    const qov::AudioInfo info = decoder.getAudioInfo();
    EXPECT_EQ(info.numChannels, c.expectedChannels);
    // Holds for the 44100 sources too, so those are resampled. The length is checked against 2.5 *
    // 48000 = 120000 frames, give or take 1440, which is 30 ms.
    EXPECT_EQ(info.sampleRate, 48000.0);
    // Encoders pad to whole frames; a few milliseconds either way.
    EXPECT_NEAR(static_cast<double>(info.frameCount), 2.5 * 48000.0, 0.03 * 48000.0);
}

// Ogg comes out mono from one or two channels. Mp3 keeps one or two channels, and a source with
// three is brought down to two.
INSTANTIATE_TEST_SUITE_P(Formats, AiPluginResourceExportDecodeTest,
    ::testing::Values(DecodeCase {AiPluginResourceExportManager::Ogg, 2, 48000, 1},
        DecodeCase {AiPluginResourceExportManager::Ogg, 1, 44100, 1},
        DecodeCase {AiPluginResourceExportManager::Mp3, 2, 44100, 2},
        DecodeCase {AiPluginResourceExportManager::Mp3, 1, 48000, 1},
        DecodeCase {AiPluginResourceExportManager::Mp3, 3, 48000, 2}));

// A FIFO is not read either: reading it would wait for a writer.
TEST_F(AiPluginResourceExportManagerTest, UnreadableSourceAnswersEmptyAtOnce)
{
    const QString fifo = QDir(m_home.home()).filePath("pipe.wav");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &source : {QDir(m_home.home()).filePath("missing.wav"), fifo}) {
        SCOPED_TRACE(source.toStdString());
        // A new capture for each source, so the message found below belongs to this one.
        LogCapture logs;
        // Declared outside the lambda because the checks after the watch still read it.
        std::shared_ptr<Answer> answer;
        // Watched until the answer, which a worker would give after reading the FIFO too.
        const bool keptOff = qovtest::keepsOffFifo(QFile::encodeName(fifo).toStdString(), [&] {
            answer = request(AiPluginResourceExportManager::Ogg, source, 0, 1);
            qovtest::waitUntil([&] { return answer->calls > 0; }, 60000);
        });
        EXPECT_TRUE(keptOff) << "waited on the FIFO";
        EXPECT_EQ(answer->calls, 1);
        // The refusal comes within the call, before any worker is involved.
        EXPECT_TRUE(answer->synchronous);
        EXPECT_TRUE(answer->path.isEmpty());
        EXPECT_TRUE(logs.contains("can not open file"));
    }
}

// The text file can be opened, so it gets past the check that answers at once. The failure shows
// only when the audio tool tries to read it, which is why this answer is not synchronous.
TEST_F(AiPluginResourceExportManagerTest, UndecodableSourceLeavesNothingBehind)
{
    const QString text = QDir(m_home.home()).filePath("notes.wav");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not audio at all");
    file.close();

    LogCapture logs;
    const auto answer = exportNow(AiPluginResourceExportManager::Mp3, text, 0, 1);
    EXPECT_FALSE(answer->synchronous);
    EXPECT_TRUE(answer->path.isEmpty());
    EXPECT_TRUE(logs.contains("audioTool failed to open input:"));
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(AiPluginResourceExportManagerTest, RefusedExportLeavesNoWorkingFile)
{
    LogCapture logs;
    // The source is fine and only the begin is not a number, so the request reaches the export
    // step and has to clean up after it fails there.
    const auto answer = exportNow(
        AiPluginResourceExportManager::Ogg, m_source, std::numeric_limits<double>::quiet_NaN(), 1);
    EXPECT_FALSE(answer->synchronous);
    EXPECT_TRUE(answer->path.isEmpty());
    EXPECT_TRUE(logs.contains("failed."));
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(AiPluginResourceExportManagerTest, FolderThatIsNotOursIsRefused)
{
    const QString elsewhere = QDir(m_home.home()).filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    for (const char *kind : {"link", "file", "somebody else's folder"}) {
        SCOPED_TRACE(kind);
        // Clears what the previous pass left: remove() takes away a link or a plain file, and
        // rmdir() an empty folder. Whichever does not apply fails without harm, so the results are
        // not checked.
        QFile::remove(folder());
        QDir().rmdir(folder());
        const QByteArray native = QFile::encodeName(folder());
        // One side has to be a std::string; comparing two C strings with == would compare their
        // addresses.
        if (kind == std::string("link")) {
            ASSERT_TRUE(QFile::link(elsewhere, folder()));
        } else if (kind == std::string("file")) {
            QFile plain(folder());
            ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        } else {
            ASSERT_EQ(::mkdir(native.constData(), 0700), 0);
            // Only a privileged run can hand a folder to another user.
            if (::chown(native.constData(), ::getuid() + 1, ::getgid()) != 0)
                continue;
        }
        const auto answer = exportNow(AiPluginResourceExportManager::Ogg, m_source, 0, 1);
        EXPECT_TRUE(answer->path.isEmpty());
        EXPECT_FALSE(answer->synchronous);
        // Nothing was written through the link into the folder it points to.
        EXPECT_TRUE(QDir(elsewhere).isEmpty());
        EXPECT_TRUE(folderEntries().isEmpty());
    }
}

TEST_F(AiPluginResourceExportManagerTest, DestructionWaitsForRunningExports)
{
    // Five seconds of audio, and no waiting before the manager is destroyed, so the destructor
    // meets an export that has been asked for but not yet answered.
    const auto answer = request(AiPluginResourceExportManager::Ogg, m_source, 0.0, 5.0);
    m_manager.reset();
    // The export finished inside the destructor; its answer is still on its way.
    const QStringList entries = folderEntries();
    // One entry means that the working file was already renamed or removed when the destructor
    // returned.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_FALSE(entries.first().contains("-"));
    // The callback arrives with the manager gone. It touches only the shared answer and flag, so
    // it does not depend on the manager's lifetime.
    settle(answer);
    EXPECT_EQ(QFileInfo(answer->path).fileName(), entries.first());
}

} // namespace
