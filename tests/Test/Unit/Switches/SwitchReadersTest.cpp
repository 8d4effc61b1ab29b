// The developer switches as the real views read them while they paint: each switch moved
// from its default changes its own part of its view.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcessEnvironment>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

#include "Base/Core/Animation/AnimationManager.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/AudioModel/Waveform.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioTrackPatternPair.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/Scene/AudioPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Paint/PianoRollRenderFixture.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAudioGraphicsObject.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/MainWindow/StudioWindowFixture.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestManager.h"
#include "support/FakeEngine.h"
#include "support/QtWaiters.h"
#include "support/TimelineLeastEditor.h"

namespace {

TestConfigs *configs()
{
    return TestManager::instance()->configs();
}

int differingPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return count;
}

int colourCount(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}

// One note with its pitch curve in a real piano roll, the roll's own ruler, and an audio
// editor over a loaded square wave beside it.
class SwitchViewsTest : public PianoRollRenderFixture
{
protected:
    enum class View { PianoRoll, Ruler, AudioEditor };

    void SetUp() override
    {
        PianoRollRenderFixture::SetUp();
        build({note(480, 960, 60)});
        // A rising curve over the note: its slope is where antialiasing shows.
        const auto seconds = [](int patternTick) { return float((1920 + patternTick) / 960.0); };
        scene().pattern()->setDefaultPitch(
            {QPointF(seconds(480), 58.5), QPointF(seconds(1440), 62.5)}, seconds(480), seconds(1440));
        m_view->centerOn(itemAt(0));
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        TestManager::instance()->resetConfigs();
        m_audioView.reset();
        m_audioState.reset();
        if (m_audioTrack)
            RIRAudioGraphModel::instance()->clear();
        PianoRollRenderFixture::TearDown();
    }

    QImage renderOf(View view)
    {
        switch (view) {
        case View::PianoRoll:
            return render();
        case View::Ruler: {
            TimelineRulerWidget *ruler = m_view->tlWidget();
            QImage image(ruler->size(), QImage::Format_RGB32);
            ruler->render(&image);
            return image;
        }
        case View::AudioEditor:
            return renderAudioEditor();
        }
        return {};
    }

    QImage renderAudioEditor()
    {
        if (!m_audioView)
            buildAudioEditor();
        if (!m_audioView)
            return {};
        QCoreApplication::processEvents();
        m_audioView->resetCachedContent();
        QImage image(m_audioView->viewport()->size(), QImage::Format_RGB32);
        m_audioView->viewport()->render(&image);
        return image;
    }

    // A second's pattern at the project's start over two seconds of a square wave, loaded
    // by the audio model on the fake engine and edited in a plain timeline view.
    void buildAudioEditor()
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("square.wav"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        std::vector<float> square(2 * 48000);
        for (size_t i = 0; i < square.size(); ++i)
            square[i] = (i / 240) % 2 == 0 ? 0.8f : -0.8f;
        FakeEngine::configure([&](FakeEngine::Script &s) {
            s.fileDurations[path.toStdString()] = 2.0;
            s.files[path.toStdString()] = FakeEngine::Audio {{square}, 48000.0};
        });

        m_audioTrack = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>("#4EA2F0"));
        auto info = std::make_shared<AudioPatternInfo>(path, 0, 960, 0.0f);
        info->clipDur = 960;
        auto pattern = std::make_shared<AudioPattern>(info);
        m_audioTrack->appendPattern(pattern);
        Project::instance()->addTrack(m_audioTrack);
        RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
        model->createAudioContext();
        QSignalSpy loaded(model, &RIRAudioGraphModel::audioPatternLoadComplete);
        ASSERT_TRUE(model->addTrack(m_audioTrack));
        ASSERT_TRUE(model->addPattern(m_audioTrack, pattern));
        ASSERT_TRUE(!loaded.isEmpty() || qovtest::waitForSignals(loaded, 1));
        ASSERT_TRUE(pattern->loadSuccess());

        m_audioState = std::make_unique<AudioPatternEditState>();
        m_audioView = std::make_unique<LeastTimelineView>(
            m_audioState.get(), RIRTimelineScaleXAxisCalculator::kNoQuantizeCells, 1e6);
        auto *scene = new AudioPatternEditGraphicsScene(
            m_audioView->scaleCalcX(), m_audioState.get(), m_audioView.get());
        m_audioView->setScene(scene);
        m_audioView->resize(800, 300);
        m_audioView->show();
        m_audioState->setSelectedPatterns({AudioTrackPatternPair(m_audioTrack, pattern)});
        scene->rebuild();
        scene->syncSceneRect();
        m_audioView->horizontalScrollBar()->setValue(m_audioView->horizontalScrollBar()->minimum());
    }

    QTemporaryDir m_dir;
    std::shared_ptr<AudioTrack> m_audioTrack;
    std::unique_ptr<AudioPatternEditState> m_audioState;
    std::unique_ptr<LeastTimelineView> m_audioView;
};

} // namespace

TEST_F(SwitchViewsTest, EachSwitchChangesItsOwnPartOfItsView)
{
    using Check = std::function<void(const QImage &before, const QImage &after)>;
    const auto gone = [](const QImage &before, const QImage &after) {
        EXPECT_GT(differingPixels(before, after), 100);
    };
    const struct
    {
        const char *name;
        View view;
        void (TestConfigs::*set)(bool);
        bool changed; // the value away from the default
        // Hidden in both renders, so that only the switched layer shows.
        void (TestConfigs::*hide)(bool);
        Check check;
    } cases[] = {
        {"showNote", View::PianoRoll, &TestConfigs::setShowNote, false, &TestConfigs::setShowPitch,
            [this](const QImage &before, const QImage &after) {
                // The block itself goes, not only its texts: its row looks like the next one.
                const int tick = 480 + 800;
                const QPoint inBlock = rowCentre(60, tick);
                const QPoint emptyRow = rowCentre(62, tick);
                EXPECT_NE(before.pixel(inBlock), before.pixel(emptyRow));
                EXPECT_EQ(after.pixel(inBlock), after.pixel(emptyRow));
            }},
        {"showPitch", View::PianoRoll, &TestConfigs::setShowPitch, false, &TestConfigs::setShowNote,
            gone},
        {"antiAliasing", View::PianoRoll, &TestConfigs::setAntiAliasing, false,
            &TestConfigs::setShowNote,
            [](const QImage &before, const QImage &after) {
                // The curve stays, without the blended pixels along its edges.
                EXPECT_GT(differingPixels(before, after), 20);
                EXPECT_LT(colourCount(after) + 10, colourCount(before));
            }},
        {"showSecOnTimeline", View::Ruler, &TestConfigs::setShowSecOnTimeline, true, nullptr,
            [](const QImage &before, const QImage &after) {
                EXPECT_GT(differingPixels(before, after), 20) << "seconds beside the labels";
            }},
        {"drawWaveform", View::AudioEditor, &TestConfigs::setDrawWaveform, false, nullptr, gone},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestManager::instance()->resetConfigs();
        if (c.hide)
            (configs()->*c.hide)(false);
        const QImage before = renderOf(c.view);
        ASSERT_FALSE(before.isNull());
        EXPECT_EQ(differingPixels(before, renderOf(c.view)), 0) << "a repaint alone changes nothing";
        (configs()->*c.set)(c.changed);
        c.check(before, renderOf(c.view));
    }
}

namespace {

class BufferWaveform : public Waveform
{
public:
    explicit BufferWaveform(std::vector<float> samples)
        : m_samples(std::move(samples))
    {
        initPeak(64);
    }
    int channelCount() const override { return 1; }
    int sampleRate() const override { return 48000; }
    int samplesPerChannel() const override { return int(m_samples.size()); }
    bool readSafely(float *const *dst, int start, int count) const override
    {
        std::copy_n(m_samples.begin() + start, count, dst[0]);
        return true;
    }

private:
    std::vector<float> m_samples;
};

} // namespace

namespace {

// An arrangement item whose loaded audio is a given waveform.
class BufferAudioItem : public PatternAudioGraphicsObject
{
public:
    using PatternAudioGraphicsObject::PatternAudioGraphicsObject;
    std::shared_ptr<Waveform> getWaveform() const override { return wave; }
    std::shared_ptr<Waveform> wave;
};

using ArrangementSwitchTest = arrangement_test::ArrangementFixture;

} // namespace

TEST_F(ArrangementSwitchTest, DrawWaveformOffGivesATransparentWaveImageOfTheAskedSize)
{
    auto info = std::make_shared<AudioPatternInfo>("/buffer.wav", 0, 1920, 0.0f);
    info->clipDur = 1920;
    auto *item = new BufferAudioItem(scene->scaleCalcX(), scene->scaleCalcY(), state.get(), a,
        std::make_shared<AudioPattern>(info));
    std::vector<float> square(48000);
    for (size_t i = 0; i < square.size(); ++i)
        square[i] = i % 2 == 0 ? 0.5f : -0.5f;
    item->wave = std::make_shared<BufferWaveform>(std::move(square));
    scene->addPatternItem(item);
    item->updatePosition();

    const QRect rect(0, 0, 100, 60);
    const auto opaquePixels = [](const QImage &image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
        return count;
    };
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        configs()->setDrawWaveform(on);
        const QImage image = item->getWaveImage(rect, 1.0, Qt::black);
        EXPECT_EQ(image.size(), rect.size());
        if (on)
            EXPECT_GT(opaquePixels(image), 100);
        else
            EXPECT_EQ(opaquePixels(image), 0);
    }
    TestManager::instance()->resetConfigs();
}

TEST(WaveformSwitchTest, ReadWithCalculationOffSucceedsAndLeavesTheBuffersAlone)
{
    const BufferWaveform wave(std::vector<float>(64, 0.5f));
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        TestManager::instance()->resetConfigs();
        configs()->setCalculateWaveform(on);
        std::vector<float> buffer(8, 9.0f);
        float *dst[] = {buffer.data()};
        EXPECT_TRUE(wave.read(dst, 0, 8));
        EXPECT_EQ(buffer, std::vector<float>(8, on ? 0.5f : 9.0f));
    }
    TestManager::instance()->resetConfigs();
}

// The studio window stays for the rest of its process: the slide runs in a child.
TEST(MixAnimationTimeTest, TheSingerPaneSlidesForTheSwitchsDuration)
{
    studiowindowtest::runAlone("MixAnimationTimeChild.DISABLED_Slide");
}

TEST(MixAnimationTimeChild, DISABLED_Slide)
{
    MainStudioWidget *studio = studiowindowtest::buildStudio();
    ASSERT_NE(studio, nullptr);
    ASSERT_EQ(studio->singerPanelWidth(), 214);
    configs()->setMixAnimationTime(250);

    double now = 100.0;
    AnimationManager::setTimeSource([&now] { return now; });
    const auto tickAt = [&now](double seconds) {
        now = 100.0 + seconds;
        AnimationManager::Tick();
    };
    tickAt(0);
    studio->switchSingerListPane();
    tickAt(0.14);
    const int atDefaultEnd = studio->singerPanelWidth();
    EXPECT_GT(atDefaultEnd, 0) << "still sliding where the default 140 ms would have ended";
    EXPECT_LT(atDefaultEnd, 214);
    tickAt(0.24);
    EXPECT_GT(studio->singerPanelWidth(), 0);
    EXPECT_LT(studio->singerPanelWidth(), atDefaultEnd);
    tickAt(0.25);
    EXPECT_EQ(studio->singerPanelWidth(), 0);
    AnimationManager::setTimeSource({});
}
