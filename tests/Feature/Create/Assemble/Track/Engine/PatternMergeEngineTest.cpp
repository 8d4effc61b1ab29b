// The audio merge over the real engine: the selected range of an audio track is rendered to
// a 24-bit file at the device's rate in the project's processed-samples folder, decoded back
// here, and played by the merged pattern in place of what the selection covered.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include "Component/AudioModel/AudioDeviceWrapper.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Feature/Create/Assemble/Track/Engine/ArrangementEngineFixture.h"
#include "QOVAudioSDK/AudioTool.h"

namespace arrangement_test {
namespace {

constexpr double kSineRms = 0.5 / 1.4142135623730951; // the fixture's sine of amplitude 0.5

// Bits per sample from the "fmt " chunk of a RIFF/WAVE file; none when it has no such chunk.
std::optional<int> wavBitsPerSample(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(4096);
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    const auto u32 = [&bytes](qsizetype at) {
        quint32 value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | quint8(bytes.at(at + i));
        return value;
    };
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const quint32 size = u32(at + 4);
        if (bytes.mid(at, 4) == "fmt " && at + 8 + 16 <= bytes.size())
            return int(quint8(bytes.at(at + 8 + 14))) | (int(quint8(bytes.at(at + 8 + 15))) << 8);
        at += 8 + qsizetype(size) + (size & 1);
    }
    return std::nullopt;
}

class PatternMergeEngineTest : public ArrangementEngineFixture
{
protected:
    // The project as the writer puts it, without the merge counter: undo leaves it advanced.
    static QByteArray modelRecord() { return record({QStringLiteral("mergedPatternIndex")}); }

    static std::shared_ptr<AudioPattern> patternNamed(
        const std::shared_ptr<PatternTrack> &track, const QString &name)
    {
        std::shared_ptr<AudioPattern> found;
        track->foreachPattern([&](std::shared_ptr<BasePattern> p) {
            if (p->rawName() == name)
                found = std::dynamic_pointer_cast<AudioPattern>(p);
        });
        return found;
    }
};

TEST_F(PatternMergeEngineTest, TheRenderedRangeDecodesBackAtTheDeviceRateIn24Bits)
{
    // a0 plays a 2 s sine from 960 (1 s); the range 1200 .. 2400 is 1.25 s .. 2.5 s.
    const QString source = sineFile("sine.wav", 2.0);
    ASSERT_FALSE(source.isEmpty());
    a0->setPath(source);
    ASSERT_TRUE(mirrorAndLoad(a, a0));
    a->setName("../x");
    const int rate = int(AudioDeviceWrapper::instance()->getCurrentDeviceSampleRate());
    ASSERT_GT(rate, 0);

    state->setHorizontalSelectionRange({1200, 2400}, 0);
    state->setVerticalSelection({1, 1});
    const QByteArray before = modelRecord();
    const int counter = Project::instance()->getNewMergedPatternIndex() + 1;
    scene->mergeSelectedPatterns();
    ArrangementFixture::flushDeletes();

    // The name is whole in the pattern; the file has only what is harmless in a path, in
    // the temporary project's folder (the test's home), never beside the source.
    const auto merged = patternNamed(a, QStringLiteral("合并_%1_../x").arg(counter));
    ASSERT_TRUE(merged);
    const QString path = merged->path();
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("合并_%1_x.wav").arg(counter));
    EXPECT_EQ(QFileInfo(path).absolutePath(),
        QDir(FileManager::getTempProjectFolderPath() + "/Samples/Processed").absolutePath());
    EXPECT_TRUE(QFileInfo(path).absoluteFilePath().startsWith(QDir::homePath() + "/"));

    qov::AudioTool tool;
    ASSERT_TRUE(tool.setInputAudioFile(path.toStdString()));
    const qov::AudioInfo info = tool.getAudioInfo();
    EXPECT_DOUBLE_EQ(info.sampleRate, double(rate));
    EXPECT_NEAR(double(info.frameCount), 1.25 * rate, 1.0);
    EXPECT_EQ(wavBitsPerSample(path), 24);
    // The sine is in it: the track's own level, neither gain nor master applied.
    double sum = 0.0;
    const std::int64_t from = info.frameCount / 4;
    const std::int64_t to = info.frameCount * 3 / 4;
    for (std::int64_t i = from; i < to; ++i)
        sum += double(info.data[0][i]) * info.data[0][i];
    EXPECT_NEAR(std::sqrt(sum / double(to - from)), kSineRms, 0.05 * kSineRms);

    QStringList pieces = QString::fromStdString(spans(a)).split(' ');
    pieces.sort();
    EXPECT_EQ(pieces.join(' '),
        QStringLiteral("a0[2400,2880) a0[960,1200) 合并_%1_../x[1200,2400)").arg(counter));
    EXPECT_EQ(merged->dur(), 1200);

    RIRUndoStack *stack = RIRUndoStack::instance();
    ASSERT_EQ(stack->count(), 1);
    stack->undo();
    EXPECT_EQ(modelRecord(), before);
    EXPECT_TRUE(QFileInfo::exists(path));
}

} // namespace
} // namespace arrangement_test
