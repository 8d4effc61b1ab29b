// The mixer's meters against the real engine (plug-in render mode, no sound card): a track
// playing a file reports its level on the engine's threads, the model keeps it and the
// meters draw it.
#include <gtest/gtest.h>

#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

#include "Component/AudioModel/Engine/LoadedModelFixture.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerLevelMeterWidget.h"
#include "support/WavWriter.h"

using RIRAudioGraphModelUtils::RMSLevel;

namespace {

constexpr int kWidth = 200; // scale length 189
const QColor kTrackColour(0xB1, 0x7E, 0xF3);
const QColor kMaster(0x90, 0x87, 0xF6);
const QColor kClip(0xEB, 0x57, 0x57);

double toDb(double level)
{
    return level > 0.00001 ? 20.0 * std::log10(level) : -100.0;
}

// The position of a level on the track-gain scale of length 189.
double scalePos(double db)
{
    const double length = kWidth - 11;
    if (db > 0)
        return 8.0 / 9.0 * length + db / 6.0 * length / 9.0;
    if (db == 0)
        return 8.0 / 9.0 * length;
    if (db > -24)
        return (db + 24.0) / 24.0 * 4.0 / 9.0 * length + 4.0 / 9.0 * length;
    return std::pow(4.0 / 9.0 * length, (db + 70.0) / 46.0);
}

class MixerLevelEngineTest : public LoadedModelTest
{
protected:
    void SetUp() override
    {
        LoadedModelTest::SetUp();
        if (HasFatalFailure())
            return;
        // Readings 10 ms apart: every report of the engine passes the model's throttle.
        m_model->setLevelClockForTest(
            [this] { return QDateTime::fromMSecsSinceEpoch(1'000'000 + 10 * m_ticks++, Qt::UTC); });
        m_track = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>("#B17EF3"));
        ASSERT_TRUE(m_model->addTrack(m_track));
        m_window = std::make_unique<QWidget>();
        m_window->resize(kWidth + 20, 70);
        m_meter = new MixerLevelMeterWidget(nullptr, m_track, m_window.get());
        m_meter->setGeometry(10, 10, kWidth, 20);
        m_master = new MixerLevelMeterWidget(nullptr, nullptr, m_window.get());
        m_master->setGeometry(10, 40, kWidth, 20);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void TearDown() override
    {
        m_window.reset();
        if (m_pattern)
            m_model->removePattern(m_pattern);
        if (m_track)
            m_model->removeTrack(m_track);
        m_model->setLevelClockForTest(nullptr);
        LoadedModelTest::TearDown();
    }

    // A stereo sine of the amplitude from 0 s, playing for two seconds.
    bool playSine(double amplitude)
    {
        const QString path = m_dir.filePath(QStringLiteral("sine%1.wav").arg(m_files++));
        return writeSineWav(path, SineSpec {440.0, amplitude, 2.0, 48000, 2, WavFormat::Pcm16})
            && play(path);
    }
    // A 100 Hz square wave.
    bool playLoudSquare(float amplitude)
    {
        const QString path = m_dir.filePath(QStringLiteral("square%1.wav").arg(m_files++));
        std::vector<float> samples(2 * 48000);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = (i / 240) % 2 ? amplitude : -amplitude;
        return writeWav(path, {samples, samples}, 48000, WavFormat::Float32) && play(path);
    }
    bool play(const QString &path)
    {
        const int length = int(Project::instance()->time2Pos(2.0));
        m_pattern = std::make_shared<AudioPattern>(
            std::make_shared<AudioPatternInfo>(path, 0, length, 0.0f));
        QSignalSpy complete(m_model, &RIRAudioGraphModel::audioPatternLoadComplete);
        return m_model->addPattern(m_track, m_pattern)
            && qovtest::waitForSignals(complete, 1, 20000) && complete.first().at(1).toBool();
    }

    // Renders on a thread of its own, as the audio callback runs, while this thread waits.
    RenderedAudio renderOffTheGuiThread(double fromSec, double lengthSec)
    {
        RenderedAudio audio;
        std::thread renderer([&] { audio = m_render->renderSeconds(fromSec, lengthSec); });
        renderer.join();
        return audio;
    }

    // What the window shows of the widget, as flushed to the screen.
    static QImage onScreen(QWidget *widget)
    {
        QWidget *window = widget->window();
        const QImage all = window->windowHandle()->screen()->grabWindow(window->winId()).toImage();
        return all.copy(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()))
            .convertToFormat(QImage::Format_RGB32);
    }

    // Waits until the meter shows the model's stored level, which no longer changes while
    // it is looked at; that level.
    std::optional<RMSLevel> settledLevel(MixerLevelMeterWidget *meter, bool master)
    {
        std::optional<RMSLevel> settled;
        const auto stored
            = [&] { return master ? m_model->getMasterLevel() : m_model->getTrackLevel(m_track); };
        qovtest::waitUntil([&] {
            const RMSLevel before = stored();
            const bool shown
                = onScreen(meter) == meter->grab().toImage().convertToFormat(QImage::Format_RGB32);
            if (shown && before.left > 0.00001f && stored() == before)
                settled = before;
            return settled.has_value();
        });
        return settled;
    }

    // The bar of a channel ends at int(P(level dB)) + 1, give or take a pixel.
    static void expectBar(const QImage &image, float level, int y, const QColor &colour)
    {
        const int end = int(scalePos(toDb(level))) + 1;
        SCOPED_TRACE(end);
        EXPECT_EQ(image.pixelColor(end - 2, y), colour);
        if (end + 1 < kWidth - 10) {
            EXPECT_EQ(image.pixelColor(end + 1, y), QColor(0x1A, 0x1B, 0x1F));
        }
    }

    std::atomic<qint64> m_ticks {0};
    int m_files = 0;
    std::shared_ptr<AudioTrack> m_track;
    std::shared_ptr<AudioPattern> m_pattern;
    std::unique_ptr<QWidget> m_window;
    MixerLevelMeterWidget *m_meter = nullptr;
    MixerLevelMeterWidget *m_master = nullptr;
};

TEST_F(MixerLevelEngineTest, TheMetersDrawTheLevelsOfWhatTheEngineRenders)
{
    ASSERT_TRUE(playSine(0.5));
    const RenderedAudio audio = renderOffTheGuiThread(0.0, 1.0);
    const double rendered = audio.rms(0.1, 0.9);
    ASSERT_GT(rendered, 0.1);

    const std::optional<RMSLevel> track = settledLevel(m_meter, false);
    ASSERT_TRUE(track);
    // The model keeps what the track's meter measured: the rendered level.
    EXPECT_NEAR(toDb(track->left), toDb(rendered), 0.5);
    EXPECT_NEAR(toDb(track->right), toDb(rendered), 0.5);
    const QImage trackImage = onScreen(m_meter);
    expectBar(trackImage, track->left, 5, kTrackColour);
    expectBar(trackImage, track->right, 15, kTrackColour);
    EXPECT_NE(trackImage.pixelColor(kWidth - 5, 10), kClip);

    const std::optional<RMSLevel> master = settledLevel(m_master, true);
    ASSERT_TRUE(master);
    EXPECT_NEAR(toDb(master->left), toDb(rendered), 0.5);
    const QImage masterImage = onScreen(m_master);
    expectBar(masterImage, master->left, 5, kMaster);
    expectBar(masterImage, master->right, 15, kMaster);
}

TEST_F(MixerLevelEngineTest, ALevelAboveFullScaleLightsTheClipMark)
{
    // A full-scale square wave, 6 dB up in the track's gain.
    ASSERT_TRUE(playLoudSquare(1.0f));
    m_track->setGain(6.0f);
    m_model->applyVolumePanState(m_track);
    // Without an arrangement state no gain signal moves the handle.
    m_meter->update();
    renderOffTheGuiThread(0.0, 1.0);
    const std::optional<RMSLevel> track = settledLevel(m_meter, false);
    ASSERT_TRUE(track);
    ASSERT_GT(track->left, 1.0f);
    const QImage image = onScreen(m_meter);
    EXPECT_EQ(image.pixelColor(kWidth - 5, 10), kClip);
    EXPECT_EQ(image.pixelColor(kWidth - 5, 3), kClip);
}

} // namespace
