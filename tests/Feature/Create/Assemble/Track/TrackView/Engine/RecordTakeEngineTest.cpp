// One real take: the virtual sound device's input recorded by the engine into the project's
// "Samples/Record" folder, turned into an audio pattern whose file reads back.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "Component/AudioModel/AudioDeviceWrapper.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternRecordPreviewGraphicsObject.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "support/QtWaiters.h"

namespace arrangement_test {
namespace {

// Runs one take on the real engine, from arming to a readable file. Set-up points the project at a
// temporary folder and waits for a device with an input before the arrangement is built. The test
// then arms the audio track, lets input arrive, stops, and finds the new pattern by the path the
// state reports. The engine and the project path are process-wide, so tear-down puts the playing
// flag and the path back.
class RecordTakeEngineTest : public ArrangementFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_savedFilePath = RIRProjectIO::instance()->projectPath();
        RIRProjectIO::instance()->setProjectPathForTesting(m_dir.filePath("p.qovp"));
        AudioDeviceWrapper *device = AudioDeviceWrapper::instance();
        if (!device->hasAudioDeviceSetuped()) {
            // The spy exists before the set-up call, so a signal sent from inside that call is
            // counted too.
            QSignalSpy setuped(device, &AudioDeviceWrapper::deviceSetuped);
            device->setupAudioDevice();
            ASSERT_TRUE(device->hasAudioDeviceSetuped() || qovtest::waitForSignals(setuped, 1));
        }
        RIRAudioEngine *engine = RIRAudioEngine::instance();
        if (!engine->isInputDeviceAvailable()) {
            const QStringList inputs = engine->allInputAudioDeviceNames();
            ASSERT_FALSE(inputs.isEmpty());
            engine->setCurrentInputAudioDevice(inputs.first());
        }
        ASSERT_TRUE(qovtest::waitUntil([engine] { return engine->isInputDeviceAvailable(); }));
        // The take needs no transport: the front is told it plays already.
        engine->setPlayingForTests(true);
        ArrangementFixture::SetUp();
    }

    void TearDown() override
    {
        RIRAudioEngine *engine = RIRAudioEngine::instance();
        // A test that failed halfway can leave the take running; it is stopped before the
        // arrangement is torn down.
        if (engine->isRecording())
            engine->stopRecording();
        engine->setPlayingForTests(false);
        ArrangementFixture::TearDown();
        RIRProjectIO::instance()->setProjectPathForTesting(m_savedFilePath);
    }

    QTemporaryDir m_dir;
    QString m_savedFilePath;
};

TEST_F(RecordTakeEngineTest, TakeOnTheVirtualDeviceReadsBack)
{
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    state->setTrackRecordingState(a, true);
    state->startRecording(3840);
    ASSERT_TRUE(engine->isRecording());
    PatternRecordPreviewGraphicsObject *preview = state->recordPreviewItem();
    ASSERT_NE(preview, nullptr);
    // The item grows with what the input delivers.
    ASSERT_TRUE(qovtest::waitUntil([preview] { return preview->viewDur(false) >= 240; }, 10000));

    // The end may be reported during the stop call or later, so the spy is made first and its
    // count is read before any waiting.
    QSignalSpy stopped(engine, &RIRAudioEngine::recordStopped);
    state->stopRecording();
    ASSERT_TRUE(stopped.count() > 0 || qovtest::waitForSignals(stopped, 1));
    // Objects given to deleteLater go only when this event is delivered, so it is sent before the
    // preview is expected gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(state->recordPreviewItem(), nullptr);

    const QString path = state->recordFilePath();
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_EQ(
        QFileInfo(path).absolutePath(), QDir(m_dir.filePath("Samples/Record")).absolutePath());
    std::shared_ptr<AudioPattern> take;
    // The track already holds the fixture's a0, so the take is picked out by its file path.
    a->foreachPattern([&take, &path](std::shared_ptr<AudioPattern> p) {
        if (p->path() == path)
            take = p;
    });
    ASSERT_TRUE(take);
    // The visible start is the position plus the clip offset, so the sum is compared and not pos
    // alone.
    EXPECT_EQ(take->pos() + take->clipPos(), 3840);
    EXPECT_GT(take->clipDur(), 0);
    EXPECT_GT(RIRAudioGraphModel::instance()->glanceDurationForAudioPattern(take), 0.0);
}

} // namespace
} // namespace arrangement_test
