// Audio pattern items and the conversion placeholder over audio the real engine has read: the
// audio's length in seconds bounds the content wherever the tempo puts the item, a relinked
// file loads and draws, and the placeholder's source read outlives the placeholder safely.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QThreadPool>

#include <memory>

#include "Component/AudioModel/Waveform.h"
#include "Component/Project/TempoInfo.h"
#include "Feature/Create/Assemble/Track/Engine/ArrangementEngineFixture.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAcapellaConvertPreviewGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAudioGraphicsObject.h"

namespace arrangement_test {
namespace {

class PatternAudioGraphicsObjectEngineTest : public ArrangementEngineFixture
{
protected:
    PatternAudioGraphicsObject *audioItem() const
    {
        return dynamic_cast<PatternAudioGraphicsObject *>(item(a0));
    }

    // a0 playing a two-second sine, loaded by the engine.
    void loadTwoSeconds(int channels = 1)
    {
        const QString path = sineFile("two.wav", 2.0, channels);
        ASSERT_FALSE(path.isEmpty());
        a0->setPath(path);
        ASSERT_TRUE(mirrorAndLoad(a, a0));
        ASSERT_TRUE(audioItem());
        ASSERT_TRUE(qovtest::waitUntil([this] { return audioItem()->getWaveform() != nullptr; }));
    }

    static bool anyAlpha(const QImage &image, int y0, int y1)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    return true;
        return false;
    }
};

TEST_F(PatternAudioGraphicsObjectEngineTest,
    TwoSecondsMoveFrom120To60BpmAndACancelledMoveLeavesNothing)
{
    loadTwoSeconds();
    PatternAudioGraphicsObject *it = audioItem();
    EXPECT_DOUBLE_EQ(it->audioDur(), 2.0);
    EXPECT_EQ(it->maxDuration(), 1920);
    // 60 bpm from bar 3 (tick 3840, 4 s) on.
    Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false),
        std::make_shared<TempoInfo>(3840, 60.0, false)});
    const QByteArray before = record();

    // A move that ends without a commit.
    it->doHMove(4800 - 960);
    EXPECT_EQ(it->viewPos(false), 4800);
    EXPECT_EQ(it->viewDur(false), 960) << "two seconds at 60 bpm";
    EXPECT_EQ(it->maxDuration(), 960);
    scene->discardPreviews();
    EXPECT_EQ(record(), before);
    EXPECT_EQ(a0->dur(), 1920);
    EXPECT_EQ(it->maxDuration(), 1920);

    // The same move committed: one step, the clip still two seconds long.
    it->doHMove(4800 - 960);
    ASSERT_TRUE(scene->commitPreviews());
    EXPECT_EQ(spans(a), "a0[4800,5760)");
    EXPECT_NEAR(a0->clipDurSec(), 2.0, 1e-9);
    EXPECT_EQ(it->maxDuration(), 960);
    EXPECT_EQ(RIRUndoStack::instance()->count(), 1);
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(record(), before);
}

TEST_F(PatternAudioGraphicsObjectEngineTest, AStereoWaveformDrawsTwoBandsFromTheLoadedAudio)
{
    loadTwoSeconds(2);
    PatternAudioGraphicsObject *it = audioItem();
    const QImage image = it->getWaveImage(QRect(0, 0, 200, 80), 1.0, Qt::black);
    // A 0.5 sine in each band: painted around each band's middle, clear at its edges.
    for (const int top : {0, 40}) {
        EXPECT_TRUE(anyAlpha(image, top + 12, top + 28));
        EXPECT_FALSE(anyAlpha(image, top, top + 8));
        EXPECT_FALSE(anyAlpha(image, top + 32, top + 40));
    }
}

TEST_F(PatternAudioGraphicsObjectEngineTest, ARelinkedFileLoadsAndDrawsInsteadOfTheMissingOne)
{
    mirrorStatePatternAnnouncements();
    a0->setPath(m_dir.filePath("missing.wav"));
    ASSERT_FALSE(mirrorAndLoad(a, a0));
    PatternAudioGraphicsObject *it = audioItem();
    ASSERT_TRUE(it->loadFailed());
    EXPECT_EQ(it->getWaveform(), nullptr);

    const QString path = sineFile("three.wav", 3.0);
    RIRUndoStack::instance()->setClean();
    QSignalSpy complete(m_model, &RIRAudioGraphModel::audioPatternLoadComplete);
    it->relinkAudio(path);
    EXPECT_EQ(a0->path(), path);
    ASSERT_TRUE(qovtest::waitForSignals(complete, 1, 20000));
    EXPECT_TRUE(complete.last().at(1).toBool());
    EXPECT_TRUE(it->loadSuccess());
    EXPECT_NEAR(it->audioDur(), 3.0, 1e-6);
    EXPECT_EQ(it->maxDuration(), 2880);
    EXPECT_EQ(a0->dur(), 2880);
    EXPECT_FALSE(RIRUndoStack::instance()->isClean());
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
    ASSERT_TRUE(it->getWaveform());
    EXPECT_EQ(it->getWaveform()->samplesPerChannel(), 3 * 48000);
}

TEST_F(PatternAudioGraphicsObjectEngineTest, ThePlaceholderReadsAnUnloadedSourceFromItsFile)
{
    a0->setPath(sineFile("source.wav", 1.5));
    auto *placeholder = new PatternAcapellaConvertPreviewGraphicsObject(state.get(), a0);
    scene->addPatternItem(placeholder);
    placeholder->setAcapellaConvertingPreviewGeometry(t, 960, 1440, -1.0);
    EXPECT_FALSE(placeholder->loaded());
    EXPECT_EQ(placeholder->getWaveform(), nullptr);
    ASSERT_TRUE(
        qovtest::waitUntil([placeholder] { return placeholder->getWaveform() != nullptr; }, 20000));
    EXPECT_EQ(placeholder->getWaveform()->samplesPerChannel(), 72000);
    scene->removePatternItem(placeholder);
    delete placeholder;
}

// Run under AddressSanitizer too: the read job must never touch a deleted placeholder.
TEST_F(PatternAudioGraphicsObjectEngineTest, ThePlaceholderMayBeDeletedWhileItsSourceIsRead)
{
    // A minute of stereo: the decode is still running when the item goes.
    a0->setPath(sineFile("long.wav", 60.0, 2));
    const struct
    {
        const char *name;
        bool readFinished;
    } cases[] = {
        {"deleted during the read", false},
        {"deleted before the queued repaint arrives", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *placeholder = new PatternAcapellaConvertPreviewGraphicsObject(state.get(), a0);
        scene->addPatternItem(placeholder);
        placeholder->setAcapellaConvertingPreviewGeometry(t, 960, 1440, -1.0);
        QPointer<PatternAcapellaConvertPreviewGraphicsObject> guard(placeholder);
        EXPECT_EQ(placeholder->getWaveform(), nullptr);
        if (c.readFinished)
            QThreadPool::globalInstance()->waitForDone();
        scene->removePatternItem(placeholder);
        delete placeholder;
        EXPECT_TRUE(guard.isNull());
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
}

} // namespace
} // namespace arrangement_test
