/*
 * Checks two conversions of a pattern's tick geometry: a length in seconds into ticks, and a whole
 * geometry from an old tempo map into a new one. For audio the second keeps the tick at which the
 * clip begins and the lengths in seconds, so the tick lengths and the pattern start change. A
 * successfully loaded pattern takes its length from the file, which is why a real WAV file is
 * written here. LogCapture objects are created before the calls whose messages they check.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/PatternGeometry.h"
#include "Component/Project/Project.h"
#include "support/LogCapture.h"

namespace {

std::shared_ptr<TempoInfo> tempo(int pos, double bpm)
{
    return std::make_shared<TempoInfo>(pos, bpm, false);
}

PatternGeometry geometry(int pos, int dur, int clipPos, int clipDur)
{
    PatternGeometry g;
    g.pos = pos;
    g.dur = dur;
    g.clipPos = clipPos;
    g.clipDur = clipDur;
    return g;
}

// A PCM WAV file of the given length (16-bit mono at 8000 Hz).
QString writeWave(const QString &path, double seconds)
{
    // Two bytes per sample: 2.0 s gives 16000 samples and 32000 bytes.
    const quint32 dataSize = static_cast<quint32>(seconds * 8000) * 2;
    QByteArray bytes("RIFF");
    auto le32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        bytes.append(b, 4);
    };
    auto le16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        bytes.append(b, 2);
    };
    // The RIFF size leaves out the first eight bytes of the file, so it is the remaining 36 header
    // bytes plus the samples.
    le32(36 + dataSize);
    bytes.append("WAVEfmt ");
    le32(16);
    // The format fields must agree with each other, since a reader derives the length from them:
    // 8000 samples of 2 bytes make 16000 bytes per second.
    le16(1);
    le16(1);
    le32(8000);
    le32(16000);
    le16(2);
    le16(16);
    bytes.append("data");
    le32(dataSize);
    bytes.append(QByteArray(dataSize, '\0'));
    QFile file(path);
    // ASSERT_TRUE cannot be used here because it needs a function returning void.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

class PatternGeometryTest : public ::testing::Test
{
protected:
    void SetUp() override { Project::instance()->setTempoInfo({tempo(0, 120.0)}); }
};

TEST_F(PatternGeometryTest, TickLengthOfARealDuration)
{
    const struct
    {
        int clipDur;
        int expectedClip;
    } cases[] = {{0, 1440}, {960, 960}, {2000, 1440}};
    for (const auto &c : cases) {
        // A null tempo manager selects the project's map, set to 120 bpm by the fixture.
        const auto result
            = calculatePatternTickDurByRealDur(geometry(0, 480, 0, c.clipDur), 1.5, nullptr);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->pos, 0);
        EXPECT_EQ(result->dur, 1440);
        EXPECT_EQ(result->clipDur, c.expectedClip) << c.clipDur;
    }
    // A length of zero or less gives an empty optional, not a geometry of length 0.
    EXPECT_FALSE(calculatePatternTickDurByRealDur(geometry(0, 480, 0, 0), 0.0, nullptr));
    EXPECT_FALSE(calculatePatternTickDurByRealDur(geometry(0, 480, 0, 0), -1.0, nullptr));

    LogCapture log;
    // 0.0005 s are 0.48 ticks, which end up as 0; the result is raised to 1 and logged. The clip
    // position 7 passes through unchanged although it lies beyond the new length.
    const auto tiny = calculatePatternTickDurByRealDur(geometry(0, 480, 7, 0), 0.0005, nullptr);
    ASSERT_TRUE(tiny.has_value());
    EXPECT_EQ(tiny->dur, 1);
    EXPECT_EQ(tiny->clipDur, 1);
    EXPECT_EQ(tiny->clipPos, 7);
    EXPECT_TRUE(log.contains("result.dur 0 <= 0!"));
}

TEST_F(PatternGeometryTest, OtherTempoMapsAreNamedInTheLog)
{
    // The given map wins over the project's: one second is 480 ticks at 60 bpm, not 960.
    const TempoManager slow({tempo(0, 60.0)});
    LogCapture log;
    const auto result = calculatePatternTickDurByRealDur(geometry(480, 480, 0, 0), 1.0, &slow);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->dur, 480);
    EXPECT_TRUE(log.contains("target non-project tempoMgr:"));
}

TEST_F(PatternGeometryTest, AudioKeepsItsPlaceUnderANewTempo)
{
    const TempoManager oldMap({tempo(0, 120.0)});
    const TempoManager newMap({tempo(0, 60.0)});
    auto pattern = std::make_shared<AudioPattern>(std::make_shared<AudioPatternInfo>(
        "", 960, 960, 480, 480, true, "a.wav", 0.0f, BeatAnalyseData()));
    const PatternGeometry result
        = calculatePatternGeometryInNewTempo(oldMap, newMap, nullptr, pattern);
    // The clip begins at tick 960 + 480 = 1440 before and after. Its offset of 0.5 s is now 240
    // ticks, so the pattern starts at 1440 - 240 = 1200.
    EXPECT_EQ(result.pos, 1200);
    EXPECT_EQ(result.dur, 480);
    EXPECT_EQ(result.clipPos, 240);
    EXPECT_EQ(result.clipDur, 240);
}

TEST_F(PatternGeometryTest, LoadedAudioUsesTheFileLength)
{
    QTemporaryDir dir;
    const QString path = writeWave(dir.filePath("take.wav"), 2.0);
    const TempoManager oldMap({tempo(0, 120.0)});
    const TempoManager newMap({tempo(0, 60.0)});
    auto pattern = std::make_shared<AudioPattern>(std::make_shared<AudioPatternInfo>(
        "", 960, 960, 480, 480, true, path, 0.0f, BeatAnalyseData()));
    // Without this status the record's 960 ticks, 1 s under the old map, would count and give 480
    // instead of 960.
    pattern->setLoadStatus(true, true);
    const PatternGeometry result
        = calculatePatternGeometryInNewTempo(oldMap, newMap, nullptr, pattern);
    EXPECT_EQ(result.pos, 1200);
    EXPECT_EQ(result.dur, 960); // 2 s at 480 ticks per second
    EXPECT_EQ(result.clipDur, 240);

    // A file whose length cannot be read is reported and keeps its length under the old map.
    QFile notWave(dir.filePath("notes.txt"));
    ASSERT_TRUE(notWave.open(QIODevice::WriteOnly));
    notWave.write("not audio");
    notWave.close();
    for (const QString &unreadable : {dir.filePath("missing.wav"), notWave.fileName()}) {
        SCOPED_TRACE(unreadable.toStdString());
        pattern->setPath(unreadable);
        // A new capture for each file keeps one file's message from satisfying the check for the
        // next.
        LogCapture log;
        const PatternGeometry kept
            = calculatePatternGeometryInNewTempo(oldMap, newMap, nullptr, pattern);
        EXPECT_EQ(kept.dur, 480); // 1 s at 480 ticks per second
        EXPECT_TRUE(log.contains("cannot read the audio length"));
        EXPECT_FALSE(log.contains("timeDur > 0"));
    }
}

TEST_F(PatternGeometryTest, NullPatterns)
{
    LogCapture log;
    const PatternGeometry g = PatternGeometry::constructFrom(nullptr);
    EXPECT_EQ(g.dur, 0);
    EXPECT_TRUE(log.contains("pattern"));
    const TempoManager map({tempo(0, 120.0)});
    // Null is also accepted when converting between maps and again gives a zero length.
    EXPECT_EQ(calculatePatternGeometryInNewTempo(map, map, nullptr, nullptr).dur, 0);
}

} // namespace
