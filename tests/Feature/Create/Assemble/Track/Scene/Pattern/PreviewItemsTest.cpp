// The two items of patterns that do not exist yet: the dry-vocal conversion placeholder (its
// geometry, waiting and running looks, its target track leaving and coming back, the source
// read off the GUI thread) and the recording item growing with the take; and the audio item
// released over a sing track, which asks for a conversion, on the fake engine front.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGraphicsSceneHoverEvent>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUuid>

#include <cmath>
#include <limits>
#include <memory>

#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/AudioModel/Waveform.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskAcapellaConvertScheduler.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskRequestDialogQueue.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskAcapellaConvertAttempt.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAcapellaConvertPreviewGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternRecordPreviewGraphicsObject.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "Feature/Create/UndoStack/TrackCommands.h"
#include "support/ColourProbe.h"
#include "support/FakeEngine.h"
#include "support/QtWaiters.h"

namespace arrangement_test {
namespace {

class PreviewItemsTest : public ArrangementFixture
{
protected:
    void TearDown() override
    {
        delete m_placeholder.data();
        AiPluginTaskRequestDialogQueue *queue = AiPluginTaskRequestDialogQueue::instance();
        queue->cancelAll();
        while (QDialog *dialog = queue->openDialog()) {
            if (!dialog->isVisible())
                break;
            dialog->reject();
        }
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<CommonAlertDialog *>(widget))
                widget->deleteLater();
        }
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        flushDeletes();
        ArrangementFixture::TearDown();
    }

    // A placeholder for a0 in the scene, aimed at track t (row 2) from tick 960 on.
    PatternAcapellaConvertPreviewGraphicsObject *placeholder()
    {
        auto *item = new PatternAcapellaConvertPreviewGraphicsObject(state.get(), a0);
        m_placeholder = item;
        scene->addPatternItem(item);
        item->setAcapellaConvertingPreviewGeometry(t, 960, 1920, -1.0);
        return item;
    }

    void hover(PatternBaseGraphicsObject *it, QEvent::Type type, const QPointF &itemPos)
    {
        QGraphicsSceneHoverEvent event(type);
        event.setPos(itemPos);
        event.setScenePos(it->mapToScene(itemPos));
        scene->sendEvent(it, &event);
    }

    // The placeholders and recording items in the scene.
    QList<PatternBaseGraphicsObject *> transparentItems(int id) const
    {
        QList<PatternBaseGraphicsObject *> items;
        for (PatternBaseGraphicsObject *it : scene->patternItems()) {
            if (it->shouldBeActionTransparent() && it->actionTransparentId() == id)
                items.append(it);
        }
        return items;
    }

    QPointer<PatternAcapellaConvertPreviewGraphicsObject> m_placeholder;
};

TEST_F(PreviewItemsTest, ThePlaceholderStandsOnItsTargetAboveEveryPatternAndTakesNoPart)
{
    PatternAcapellaConvertPreviewGraphicsObject *it = placeholder();
    EXPECT_TRUE(it->isAcapellaConvertPreview());
    EXPECT_TRUE(it->shouldBeActionTransparent());
    EXPECT_EQ(it->actionTransparentId(), 0);
    EXPECT_EQ(it->zValue(), 2147483646);
    EXPECT_EQ(it->track(), nullptr);
    EXPECT_EQ(it->pattern(), a0);
    EXPECT_EQ(it->vocalTranscriptPreviewTargetTrackIdx(), 2);
    for (const bool forPaint : {false, true}) {
        EXPECT_EQ(it->viewPos(forPaint), 960);
        EXPECT_EQ(it->viewDur(forPaint), 1920);
        EXPECT_EQ(it->viewTrackIndex(forPaint), 2);
    }
    EXPECT_EQ(it->pos(), QPointF(widthOf(960), scene->scaleCalcY()->getPaintYForTrackIndex(2)));

    // Selected all over, it is still no part of the selection, the commit or the cursor.
    state->setHorizontalSelectionRange(0, 100 * 1920);
    state->setVerticalSelection({0, 2});
    EXPECT_FALSE(it->isFullySelected());
    EXPECT_FALSE(it->isPartiallySelected(true));
    EXPECT_FALSE(scene->fullySelectedPatternItems().contains(it));
    hover(it, QEvent::GraphicsSceneHoverMove, it->clientAreaRect().center());
    EXPECT_EQ(state->rememberedCustomCursor(), CursorFactory::QovCustomCursors::Forbidden);
    hover(it, QEvent::GraphicsSceneHoverLeave, QPointF(-50, -50));
    EXPECT_NE(state->rememberedCustomCursor(), CursorFactory::QovCustomCursors::Forbidden);
}

TEST_F(PreviewItemsTest, TheSourceOffsetPutsThePlaceholdersOriginThatManySecondsEarlier)
{
    PatternAcapellaConvertPreviewGraphicsObject *it = placeholder();
    a0->setClipPos(240);
    const struct
    {
        const char *name;
        double sourceBeginSec;
        int clipPos;
    } cases[] = {
        {"the source's own clip", -1.0, 240},
        {"half a second at 120 bpm", 0.5, 480},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 240},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        it->setAcapellaConvertingPreviewGeometry(t, 960, 1920, c.sourceBeginSec);
        EXPECT_EQ(it->viewClipPos(false), c.clipPos);
        EXPECT_EQ(it->viewBegin(false), 960 - c.clipPos);
        EXPECT_EQ(it->viewPos(false), 960);
    }
}

TEST_F(PreviewItemsTest, ThePlaceholderLeavesWithItsTargetTrackAndComesBackWithTheUndo)
{
    PatternAcapellaConvertPreviewGraphicsObject *it = placeholder();
    ASSERT_TRUE(it->isVisible());
    RIRUndoStack::instance()->push(new TrackDeleteCommand(state.get(), t));
    EXPECT_FALSE(it->isVisible());
    EXPECT_EQ(it->vocalTranscriptPreviewTargetTrackIdx(), -1);
    RIRUndoStack::instance()->undo();
    EXPECT_TRUE(it->isVisible());
    EXPECT_EQ(it->viewTrackIndex(false), 2);
    EXPECT_EQ(it->pos(), QPointF(widthOf(960), scene->scaleCalcY()->getPaintYForTrackIndex(2)));
    // Aimed at a track the project does not hold, it never shows.
    it->setAcapellaConvertingPreviewGeometry(singTrack("elsewhere"), 960, 1920, -1.0);
    EXPECT_FALSE(it->isVisible());
    EXPECT_EQ(it->baseColor(), QColor(0x90, 0x87, 0xF6));
    EXPECT_EQ(it->subColor(), QColor(0x3E, 0x3E, 0x59));
}

TEST_F(PreviewItemsTest, WaitingIsGreyWithoutSweepAndTheJobsStateNamesItAfterwards)
{
    PatternAcapellaConvertPreviewGraphicsObject *it = placeholder();
    QPropertyAnimation *sweep = it->sweepAnimation();
    EXPECT_EQ(sweep->duration(), 5000);
    EXPECT_EQ(sweep->loopCount(), -1);
    EXPECT_EQ(sweep->state(), QAbstractAnimation::Running) << "running from the start";

    it->setAcapellaConvertingAnimationEntity(0.25);
    it->setIsWaitingAcapellaConvertConfirm(true);
    EXPECT_EQ(sweep->state(), QAbstractAnimation::Stopped);
    EXPECT_DOUBLE_EQ(it->vocalTranscriptingAnimationEntity(), 0.0);
    const QColor grey(0x64, 0x68, 0x76);
    EXPECT_EQ(it->baseColor(), grey);
    EXPECT_EQ(it->subColor(), grey);
    EXPECT_EQ(it->getViewName(1000), QStringLiteral("a0"));

    it->setIsWaitingAcapellaConvertConfirm(false);
    EXPECT_EQ(sweep->state(), QAbstractAnimation::Running);
    EXPECT_EQ(it->baseColor(), t->color());
    EXPECT_EQ(it->subColor(), t->subColor());
    EXPECT_EQ(it->getViewName(1000), QStringLiteral("[分析中...] a0")) << "no job";
    auto attempt
        = std::make_shared<AiPluginTaskAcapellaConvertAttempt>(QUuid::createUuid(), state.get());
    attempt->setPendingVtObj(it);
    EXPECT_EQ(it->getViewName(1000), QStringLiteral("[排队中...] a0"));
    attempt->setStatus(AiPluginTaskBaseAttempt::Running);
    EXPECT_EQ(it->getViewName(1000), QStringLiteral("[分析中...] a0"));
    attempt->setStatus(AiPluginTaskBaseAttempt::Scheduled);
    attempt.reset();
    EXPECT_EQ(it->getViewName(1000), QStringLiteral("[分析中...] a0")) << "the job is gone";
}

TEST_F(PreviewItemsTest, TheSweepIsAWhiteLineTrailedByTheTargetsColour)
{
    PatternAcapellaConvertPreviewGraphicsObject *it = placeholder();
    it->setAcapellaConvertingPreviewGeometry(t, 960, 20 * 1920, -1.0);
    it->sweepAnimation()->stop();
    it->setAcapellaConvertingAnimationEntity(0.75);
    const QImage image = render(it);
    const QRectF body = it->clientAreaRect();
    ASSERT_GT(body.width(), 200.0);
    const int y = int(body.top() + body.height() / 4) + 2;
    const double lineX = body.width() * 0.75 + 2;
    const int line = int(lineX);
    const auto brightness = [&](int x) {
        const QColor c = image.pixelColor(x, y);
        return std::min({c.red(), c.green(), c.blue()});
    };
    // The trail, drawn after the line, covers the line's left half.
    EXPECT_GT(std::max(brightness(line), brightness(line + 1)), brightness(line + 5) + 40)
        << "the white line";
    // Just left of the line the trail is nearly the target's secondary colour; far left of
    // it there is no trail.
    EXPECT_LE(qovtest::channelDistance(image.pixelColor(line - 3, y), t->subColor()), 30);
    EXPECT_GT(qovtest::channelDistance(image.pixelColor(line - 100, y), t->subColor()), 30);

    // Waiting: the confirmation text instead of line and trail.
    it->setIsWaitingAcapellaConvertConfirm(true);
    const QImage waiting = render(it);
    EXPECT_GT(qovtest::channelDistance(waiting.pixelColor(line - 3, y), t->subColor()), 30);
    int white = 0;
    for (int row = int(body.top()) + 2; row < int(body.bottom()) + 2; ++row) {
        for (int x = 16; x < std::min(220, waiting.width()); ++x) {
            const QColor pixel = waiting.pixelColor(x, row);
            white += pixel.red() > 200 && pixel.green() > 200 && pixel.blue() > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 20) << "the confirmation text";
}

TEST_F(PreviewItemsTest, TheSweepValueSignalsOnlyChanges)
{
    PatternAcapellaConvertPreviewGraphicsObject *it = placeholder();
    it->sweepAnimation()->stop();
    it->resetAcapellaConvertingAnimationEntity();
    QSignalSpy changed(
        it, &PatternAcapellaConvertPreviewGraphicsObject::vocalTranscriptingAnimationEntityChanged);
    it->setAcapellaConvertingAnimationEntity(0.5);
    it->setAcapellaConvertingAnimationEntity(0.5 * (1 + 1e-14));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(it->property("vocalTranscriptingAnimationEntity").toDouble(), 0.5);
    it->resetAcapellaConvertingAnimationEntity();
    it->resetAcapellaConvertingAnimationEntity();
    EXPECT_EQ(changed.count(), 2);
}

class PlaceholderSourceTest : public PreviewItemsTest
{
protected:
    void SetUp() override
    {
        PreviewItemsTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath("source.wav");
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        FakeEngine::Audio audio;
        audio.channels = {std::vector<float>(4800, 0.5f)};
        FakeEngine::configure(
            [&](FakeEngine::Script &s) { s.files[m_path.toStdString()] = audio; });
    }

    static int reads() { return FakeEngine::count(QStringLiteral("AudioTool::setInputAudioFile")); }

    QTemporaryDir m_dir;
    QString m_path;
};

TEST_F(PlaceholderSourceTest, AnUnloadedSourceIsReadOnceOffTheGuiThread)
{
    a0->setPath(m_path);
    PatternAcapellaConvertPreviewGraphicsObject *it = placeholder();
    EXPECT_EQ(it->getWaveform(), nullptr) << "not read yet";
    ASSERT_TRUE(qovtest::waitUntil([it] { return it->getWaveform() != nullptr; }));
    EXPECT_EQ(it->getWaveform()->samplesPerChannel(), 4800);
    EXPECT_EQ(reads(), 1);
    EXPECT_NE(FakeEngine::lastCall(QStringLiteral("AudioTool::setInputAudioFile"))->thread,
        std::this_thread::get_id());
    EXPECT_DOUBLE_EQ(it->waveformOpacity(), 0.1);
}

TEST_F(PlaceholderSourceTest, AnUnreadableSourceIsNeverReadAgain)
{
    a0->setPath(m_dir.filePath("missing.wav"));
    PatternAcapellaConvertPreviewGraphicsObject *it = placeholder();
    EXPECT_EQ(it->getWaveform(), nullptr);
    ASSERT_TRUE(qovtest::waitUntil([] { return reads() == 1; }));
    QThreadPool::globalInstance()->waitForDone();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        EXPECT_EQ(it->getWaveform(), nullptr);
    }
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(reads(), 1);
}

TEST_F(PlaceholderSourceTest, ThePlaceholderMayGoWhileItsSourceIsBeingRead)
{
    a0->setPath(m_path);
    PatternAcapellaConvertPreviewGraphicsObject *it = placeholder();
    FakeEngine::holdNext(QStringLiteral("AudioTool::setInputAudioFile"));
    EXPECT_EQ(it->getWaveform(), nullptr);
    ASSERT_TRUE(FakeEngine::waitUntilHeld());
    // Gone in the middle of the read: the job finishes on its own state and its queued
    // repaint finds nothing.
    scene->removePatternItem(it);
    delete it;
    FakeEngine::release();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(reads(), 1);
}

TEST_F(PreviewItemsTest, TheRecordingItemGrowsWithTheTakeAndLengthensTheProject)
{
    a->setRecord(true);
    const int beats = Project::instance()->beatsPerBar();
    Project::instance()->setBeatsPerBar(4);
    Project::instance()->setDuration(4 * 1920);
    FakeEngine::setContextExists(true);
    // Playing already: the take needs no transport start.
    RIRAudioEngine::instance()->setPlayingForTests(true);
    state->startRecording(3840);
    PatternRecordPreviewGraphicsObject *it = state->recordPreviewItem();
    ASSERT_TRUE(it);
    EXPECT_EQ(transparentItems(1), (QList<PatternBaseGraphicsObject *> {it}));
    EXPECT_EQ(it->zValue(), 2147483647);
    EXPECT_EQ(it->recordingPreviewTargetTrack(), a);
    EXPECT_EQ(it->viewTrackIndex(false), 1);
    EXPECT_EQ(it->viewPos(false), 3840);
    EXPECT_EQ(it->viewDur(false), 0);
    EXPECT_EQ(it->maxDuration(), 0);
    EXPECT_EQ(it->baseColor(), a->color());

    // Five seconds at 48 kHz: 4800 ticks at 120 bpm, past the project's end at 7680.
    std::vector<float> take(5 * 48000);
    for (size_t i = 0; i < take.size(); ++i)
        take[i] = i % 2 == 0 ? 0.25f : -0.25f;
    FakeEngine::configure([&take](FakeEngine::Script &s) { s.recordData = take; });
    emit RIRAudioEngine::instance()->recordProgressUpdated(5.0);
    EXPECT_EQ(it->viewDur(false), 4800);
    EXPECT_GE(Project::instance()->duration(), 3840 + 4800);
    EXPECT_EQ(it->pos(), QPointF(widthOf(3840), scene->scaleCalcY()->getPaintYForTrackIndex(1)));

    hover(it, QEvent::GraphicsSceneHoverMove, it->headerRect().center());
    EXPECT_EQ(state->rememberedCustomCursor(), CursorFactory::QovCustomCursors::Forbidden);
    hover(it, QEvent::GraphicsSceneHoverLeave, QPointF(-50, -50));

    it->setPreviewName(QStringLiteral("take 1"));
    EXPECT_EQ(it->getViewName(1000), QStringLiteral("take 1"));
    Project::instance()->setBeatsPerBar(beats);
    // The live waveform: a quarter of full scale around its centre line.
    const QImage image = render(it);
    const QRectF body = it->clientAreaRect();
    const int height = int(body.height());
    const int x = int(body.center().x()) + 2;
    const QColor wave(0x1A, 0x1E, 0x27);
    const int centre = int(body.top()) + 2 + int(height / 2.0 - 0.5);
    const int quarter = int(body.top()) + 2 + int(std::lround(height * 0.4));
    EXPECT_LE(qovtest::channelDistance(image.pixelColor(x, centre), wave), 2);
    EXPECT_LE(qovtest::channelDistance(image.pixelColor(x, quarter), wave), 60);
    EXPECT_GT(qovtest::channelDistance(image.pixelColor(x, int(body.top()) + 4), wave), 20);

    // The take ends: the item goes.
    QPointer<PatternRecordPreviewGraphicsObject> guard(it);
    // The fake keeps no handler of the process-wide front: the engine's report is sent here.
    state->stopRecording();
    emit RIRAudioEngine::instance()->recordStopped();
    RIRAudioEngine::instance()->setPlayingForTests(false);
    EXPECT_EQ(state->recordPreviewItem(), nullptr);
    EXPECT_TRUE(transparentItems(1).isEmpty());
    flushDeletes();
    EXPECT_TRUE(guard.isNull());
}

TEST_F(PreviewItemsTest, AnAudioClipReleasedOverASingTrackAsksForAConversionAndStays)
{
    a0->setDur(2880);
    a0->setClipDur(2880);
    item(a0)->updatePosition();
    const QByteArray before = record();
    RIRUndoStack *stack = RIRUndoStack::instance();
    PatternBaseGraphicsObject *it = item(a0);
    it->beginPreview();
    it->setPreviewTrackIndex(2);
    it->setPreviewPos(4800);
    it->updatePosition();
    ASSERT_TRUE(scene->commitPreviews());

    EXPECT_EQ(record(), before) << "the audio stays where it was";
    EXPECT_EQ(stack->count(), 0);
    EXPECT_FALSE(it->isPreview());
    const QList<PatternBaseGraphicsObject *> placeholders = transparentItems(0);
    ASSERT_EQ(placeholders.size(), 1);
    auto *shown = dynamic_cast<PatternAcapellaConvertPreviewGraphicsObject *>(placeholders.first());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->viewTrackIndex(false), 2);
    EXPECT_EQ(shown->viewPos(false), 4800);
    EXPECT_EQ(shown->viewDur(false), 2880);
    EXPECT_TRUE(shown->isWaitingAcapellaConvertConfirm());
}

TEST_F(PreviewItemsTest, APastedAudioClipReleasedOverASingTrackLeavesNoItem)
{
    auto pasted = audioPattern("p0", 0);
    pasted->setClipDur(2880);
    pasted->setDur(2880);
    PatternBaseGraphicsObject *it = PatternGraphicsObjectFactory::create(
        scene->scaleCalcX(), scene->scaleCalcY(), state.get(), nullptr, pasted);
    QPointer<PatternBaseGraphicsObject> guard(it);
    scene->addPatternItem(it);
    it->beginPreview();
    it->setPreviewTrackIndex(0);
    it->setPreviewPos(9600);
    ASSERT_TRUE(scene->commitPreviews());
    EXPECT_FALSE(scene->patternItems().contains(it));
    flushDeletes();
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(patternNames(s), "s0 s1");
}

} // namespace
} // namespace arrangement_test
