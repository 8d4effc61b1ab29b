/*
 * Checks how the model works out the length of an audio pattern from its WAV file. Small helpers
 * put the files together byte by byte, so that sizes in the headers can disagree with the bytes
 * that follow. Each case is written to a temporary file, wrapped in a pattern and given to the
 * model, which must return the seconds or nothing. A logged message must accompany exactly the
 * cases without a length.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <optional>

#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "support/LogCapture.h"

namespace {

// RIFF stores its numbers in little-endian order whatever the host uses.
QByteArray le32(quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

// The size is passed apart from the body, so a case can claim more bytes than it holds.
QByteArray chunk(const char *id, quint32 size, const QByteArray &body)
{
    return QByteArray(id, 4) + le32(size) + body;
}

// The 16 common format bytes of 16-bit mono PCM at 8000 Hz (16000 bytes a second).
QByteArray pcmFormat()
{
    return QByteArray::fromHex("01000100401f0000803e000002001000");
}

// The RIFF size counts the four bytes of "WAVE" as well as the chunks after it.
QByteArray riff(const QByteArray &chunks)
{
    return "RIFF" + le32(4 + chunks.size()) + "WAVE" + chunks;
}

std::shared_ptr<AudioPattern> patternFor(const QString &path)
{
    return std::make_shared<AudioPattern>(std::make_shared<AudioPatternInfo>(
        "", 0, 960, 0, 960, true, path, 0.0f, BeatAnalyseData()));
}

TEST(RIRAudioGraphModelTest, GlancesTheLengthOfWaveFilesOnly)
{
    // At 16000 bytes a second, 32000 data bytes last 2.0 seconds. Where the header claims
    // 0xffffffff, the 8000 bytes present count: 0.5 seconds.
    const QByteArray format = chunk("fmt ", 16, pcmFormat());
    const struct
    {
        const char *name;
        QByteArray bytes;
        std::optional<double> seconds;
    } cases[] = {
        {"plain", riff(format + chunk("data", 32000, QByteArray(32000, '\0'))), 2.0},
        {"longer format, odd chunk with its pad byte",
            riff(chunk("fmt ", 18, pcmFormat() + QByteArray(2, '\0'))
                + chunk("LIST", 3, QByteArray("abc\0", 4))
                + chunk("data", 16000, QByteArray(16000, '\0'))),
            1.0},
        {"data size of a recording that stopped early",
            riff(format + chunk("data", 0xffffffff, QByteArray(8000, '\0'))), 0.5},
        // A 4 GiB format chunk in 20 bytes.
        {"format chunk beyond the file",
            QByteArray::fromHex("524946460000000057415645666d7420ffffffff"), std::nullopt},
        {"other chunk beyond the file",
            riff(format + chunk("LIST", 0xffffff00, "x") + chunk("data", 2, "xx")), std::nullopt},
        {"format chunk too short", riff(chunk("fmt ", 14, pcmFormat().left(14))), std::nullopt},
        {"data before format", riff(chunk("data", 2, "xx") + format), std::nullopt},
        {"no audio", riff(format + chunk("data", 0, {})), std::nullopt},
        {"no WAV", "not audio", std::nullopt},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    RIRAudioGraphModel model;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(dir.filePath("take.wav"));
        // The same path serves each case, so Truncate is needed to keep a longer earlier file from
        // leaving its tail.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        LogCapture log;
        const std::optional<double> seconds
            = model.glanceDurationForAudioPattern(patternFor(file.fileName()));
        EXPECT_EQ(seconds, c.seconds);
        EXPECT_EQ(log.contains("cannot read the audio length"), !c.seconds.has_value());
    }
}

} // namespace
