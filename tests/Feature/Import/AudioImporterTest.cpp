// Audio files as audio patterns: judged by the duration the engine reads from the header,
// placed at their tick and as long as the file lasts on the live project's tempo map.
#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

#include <cmath>

#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"
#include "Feature/Import/AudioImporter.h"
#include "Feature/Import/ImportManager.h"
#include "ImportTestSupport.h"
#include "audio/support/FifoWatchdog.h"

using namespace importtest;

namespace {

class AudioImporterTest : public ImportTest
{
protected:
    // Two seconds of a tone, as ffmpeg encodes it by the file's suffix.
    QString encode(const QString &name, const QStringList &codec)
    {
        const QString path = m_dir.filePath(name);
        QStringList arguments {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
            "sine=frequency=440:duration=2:sample_rate=44100", "-ac", "1"};
        arguments << codec << path;
        EXPECT_TRUE(runTool("ffmpeg", arguments));
        return path;
    }

    // The duration ffprobe reads, in seconds.
    static double probedSeconds(const QString &path)
    {
        QByteArray output;
        EXPECT_TRUE(runTool("ffprobe",
            {"-v", "error", "-show_entries", "format=duration", "-of", "default=nw=1:nk=1", path},
            &output));
        return output.trimmed().toDouble();
    }
};

// A FIFO, a link to one and a device are no audio either, and are never opened: an open of a
// FIFO would wait for a writer for ever.
TEST_F(AudioImporterTest, FilesThatAreNoAudio)
{
    const std::shared_ptr<AudioImporter> audio = ImportManager::instance()->audioImporter();
    const QString broken = write("broken.wav", "RIFF not really");
    const QString empty = write("empty.mp3", "");
    const QString fifo = m_dir.filePath("pipe.wav");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString fifoLink = m_dir.filePath("link-to-pipe.mp3");
    ASSERT_TRUE(QFile::link(fifo, fifoLink));
    for (const QString &path : {m_dir.filePath("missing.wav"), broken, empty, fifo, fifoLink,
             QStringLiteral("/dev/null")}) {
        SCOPED_TRACE(path.toStdString());
        bool importable = true;
        std::shared_ptr<AudioPattern> pattern;
        const bool keptOff = qovtest::keepsOffFifo(QFile::encodeName(fifo).toStdString(), [&] {
            importable = audio->canImport(path);
            pattern = audio->import(path, 960);
        });
        EXPECT_TRUE(keptOff) << "waited on the FIFO";
        EXPECT_FALSE(importable);
        EXPECT_EQ(pattern, nullptr);
    }
}

TEST_F(AudioImporterTest, APatternAsLongAsTheFileOnTheTempoMap)
{
    // 120 bpm, then 60 bpm from tick 960: two seconds there are 960 ticks, not 1920.
    Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false),
        std::make_shared<TempoInfo>(960, 60.0, false)});
    const std::shared_ptr<AudioImporter> audio = ImportManager::instance()->audioImporter();
    const struct
    {
        const char *name;
        QStringList codec;
        double toleranceTicks;
    } cases[] = {
        {"tone.wav", {"-c:a", "pcm_s16le"}, 1.0},
        // The encoder's padding: a frame or so either way.
        {"tone.mp3", {"-c:a", "libmp3lame", "-b:a", "192k"}, 15.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = encode(c.name, c.codec);
        ASSERT_TRUE(QFile::exists(path));
        EXPECT_TRUE(audio->canImport(path));
        const std::shared_ptr<AudioPattern> pattern = audio->import(path, 960);
        ASSERT_NE(pattern, nullptr);
        EXPECT_EQ(pattern->path(), path);
        EXPECT_EQ(pattern->pos(), 960);
        // 480 ticks a second at 60 bpm.
        EXPECT_NEAR(pattern->dur(), probedSeconds(path) * 480.0, c.toleranceTicks);
        EXPECT_EQ(pattern->clipDur(), pattern->dur());
    }
}

} // namespace
