// The audio editor's waveform over audio the real engine has loaded: lanes, amplitude and
// gain, the style chosen per column by the zoom, the sample dots, and when nothing is drawn.

#include <gtest/gtest.h>

#include <QFile>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "Component/AudioModel/Engine/LoadedModelFixture.h"
#include "Component/AudioModel/PatternWaveform.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/AudioModel/Waveform.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/Scene/AudioSceneFixture.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestManager.h"
#include "support/ColourProbe.h"
#include "support/EngineRender.h"
#include "support/QtWaiters.h"
#include "support/WavWriter.h"

namespace audio_scene_test {
namespace {

// What a recording device saw, in device coordinates.
struct Recording
{
    struct Image
    {
        QRectF target;
        QSize size;
    };

    QList<QRectF> ellipses;
    QList<Image> images;
    // Polylines with their pen's colour.
    QList<std::pair<QPolygonF, QColor>> polylines;

    // Where the images landed together (the area comes in strips of rows).
    QRectF imageBounds() const
    {
        QRectF bounds;
        for (const Image &image : images)
            bounds = bounds.united(image.target);
        return bounds;
    }

    // The wave's curves: polylines of more than two points in the colour (the lane centre
    // lines are two-point lines).
    QList<QPolygonF> curvesIn(const QColor &color) const
    {
        QList<QPolygonF> found;
        for (const auto &[line, pen] : polylines) {
            if (pen == color && line.size() > 2)
                found.append(line);
        }
        return found;
    }
};

// A paint device that keeps what is drawn on it, in device coordinates: ellipses, images
// and polylines. Pixels are not produced.
class RecordingDevice : public QPaintDevice
{
public:
    RecordingDevice(QSize size, double dpr)
        : m_size(size)
        , m_dpr(dpr)
        , m_engine(this)
    { }

    QPaintEngine *paintEngine() const override { return &m_engine; }

    Recording recording;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return int(m_dpr);
        case PdmDevicePixelRatioScaled:
            return int(m_dpr * devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(RecordingDevice *device)
            : QPaintEngine(AllFeatures)
            , m_device(device)
        { }

        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & DirtyTransform)
                m_transform = state.transform();
            if (state.state() & DirtyPen)
                m_pen = state.pen().color();
        }
        void drawEllipse(const QRectF &rect) override
        {
            m_device->recording.ellipses.append(m_transform.mapRect(rect));
        }
        void drawImage(
            const QRectF &r, const QImage &image, const QRectF &, Qt::ImageConversionFlags) override
        {
            m_device->recording.images.append({m_transform.mapRect(r), image.size()});
        }
        void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
        {
            if (mode == PolylineMode)
                m_device->recording.polylines.append(
                    {m_transform.map(QPolygonF(QList<QPointF>(points, points + count))), m_pen});
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
        void drawPath(const QPainterPath &) override { }

    private:
        RecordingDevice *m_device;
        QTransform m_transform;
        QColor m_pen;
    };

    QSize m_size;
    double m_dpr;
    mutable Engine m_engine;
};

// The scene fixture over the real engine in plug-in render mode; the pattern plays a file
// of the temporary folder once loaded.
class AudioWaveformDrawingTest : public LoadedEngineFixture<AudioSceneFixture>
{
protected:
    // Every file is as long as the pattern: the engine refuses a shorter one.
    static constexpr double kSeconds = kPatternDur / 960.0;
    static constexpr int kFrames = int(kSeconds * 48000);

    void TearDown() override
    {
        TestManager::instance()->configs()->setDrawWaveform(true);
        TestManager::instance()->configs()->setCalculateWaveform(true);
        LoadedEngineFixture::TearDown();
    }

    QString wav(const QString &name, const std::vector<std::vector<float>> &channels, int rate)
    {
        const QString path = m_dir.filePath(name);
        return writeWav(path, channels, rate, WavFormat::Float32) ? path : QString();
    }

    // A stereo 440 Hz sine of amplitude 0.5, as long as the pattern.
    QString stereoSine(int rate = 48000)
    {
        SineSpec spec;
        spec.seconds = kSeconds;
        spec.sampleRate = rate;
        const std::vector<float> one = sineSamples(spec);
        return wav("sine.wav", {one, one}, rate);
    }

    // Loads the file into the pattern through the engine; whether the load succeeded.
    bool load(const QString &path)
    {
        pattern->setPath(path);
        if (!m_model->hasTrackNode(track) && !m_model->addTrack(track))
            return false;
        QSignalSpy complete(m_model, &RIRAudioGraphModel::audioPatternLoadComplete);
        if (!m_model->addPattern(track, pattern))
            return false;
        if (!qovtest::waitForSignals(complete, 1, 20000) || !complete.last().at(1).toBool())
            return false;
        return qovtest::waitUntil([this] { return waveform() != nullptr; });
    }

    std::shared_ptr<Waveform> waveform() const { return m_model->getAudioPatternWaveform(pattern); }

    // Ticks per pixel from samples per pixel (120 bpm: 960 ticks a second).
    void zoomToSamplesPerPixel(double samplesPerPixel)
    {
        const double ticksPerPixel = samplesPerPixel / waveform()->sampleRate() * 960.0;
        view->scaleCalcX()->setScaleFactor(960.0 / view->scaleCalcX()->scaleBase() / ticksPerPixel);
        scene->syncSceneRect();
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
    }

    Recording record(double dpr = 1.0) const
    {
        RecordingDevice device(view->viewport()->size() * dpr, dpr);
        QPainter painter(&device);
        view->render(&painter, QRectF(0, 0, width(), height()), view->viewport()->rect());
        painter.end();
        return device.recording;
    }

    // Lane k's centre row and half height, in logical pixels.
    double laneCentre(int k, int channels = 2) const { return (k + 0.5) * height() / channels; }
    double halfLane(int channels = 2) const { return height() / channels / 2.0; }

    // Paints at device pixel ratios 1 and 2 and hands each of the two lanes of each paint to
    // probe.
    void probeLanesAtBothRatios(
        const std::function<void(const QImage &image, double dpr, int lane)> &probe) const
    {
        for (double dpr : {1.0, 2.0}) {
            SCOPED_TRACE(dpr);
            const QImage image = paint(dpr);
            for (int k = 0; k < 2; ++k) {
                SCOPED_TRACE(k);
                probe(image, dpr, k);
            }
        }
    }

    static QColor at(const QImage &image, double x, double y)
    {
        const double d = image.devicePixelRatio();
        return image.pixelColor(int(x * d), int(y * d));
    }
};

// Column 100 lies between grid lines at 400 samples a pixel (8 ticks).
constexpr double kProbeX = 100.0;

TEST_F(AudioWaveformDrawingTest, AreaFillsEachLaneToTheSineAtBothPixelRatios)
{
    ASSERT_TRUE(load(stereoSine()));
    zoomToSamplesPerPixel(400);
    const QColor wave = scene->waveColor();
    probeLanesAtBothRatios([&](const QImage &image, double, int k) {
        const double c = laneCentre(k);
        const double a = 0.5 * halfLane();
        EXPECT_EQ(at(image, kProbeX, c - 0.8 * a), wave);
        EXPECT_EQ(at(image, kProbeX, c + 0.8 * a), wave);
        EXPECT_EQ(at(image, kProbeX, c - 1.3 * a), kTrackColor);
        EXPECT_EQ(at(image, kProbeX, c + 1.3 * a), kTrackColor);
    });
    // The area comes at device resolution, in strips of rows across the whole run that do
    // not overlap.
    const Recording twice = record(2.0);
    ASSERT_FALSE(twice.images.isEmpty());
    const QRectF bounds = twice.imageBounds();
    int rows = 0;
    for (const Recording::Image &strip : twice.images) {
        EXPECT_EQ(strip.size.width(), 2 * width());
        EXPECT_EQ(strip.target.left(), bounds.left());
        EXPECT_EQ(strip.target.width(), bounds.width());
        EXPECT_DOUBLE_EQ(
            strip.target.height() / strip.size.height(), bounds.width() / strip.size.width());
        rows += strip.size.height();
    }
    EXPECT_LE(rows, 2 * height());
    for (qsizetype i = 1; i < twice.images.size(); ++i)
        EXPECT_GE(twice.images[i].target.top(), twice.images[i - 1].target.bottom());
}

TEST_F(AudioWaveformDrawingTest, PlusSixDecibelsDoublesTheAmplitude)
{
    ASSERT_TRUE(load(stereoSine()));
    zoomToSamplesPerPixel(400);
    const QColor wave = scene->waveColor();
    // 0.8 of the half lane: beyond the sine's 0.5, within its doubled 0.998.
    const double y = laneCentre(0) - 0.8 * halfLane();
    EXPECT_EQ(at(paint(), kProbeX, y), kTrackColor);
    pattern->setGain(6.0f);
    EXPECT_EQ(at(paint(), kProbeX, y), wave);
    EXPECT_EQ(at(paint(), kProbeX, laneCentre(1) - 0.8 * halfLane()), wave);
}

TEST_F(AudioWaveformDrawingTest, SilentLanesShowOnlyAThinCentreLine)
{
    const std::vector<float> silence(kFrames, 0.0f);
    ASSERT_TRUE(load(wav("silence.wav", {silence, silence}, 48000)));
    zoomToSamplesPerPixel(400);
    const QColor wave = scene->waveColor();
    probeLanesAtBothRatios([&](const QImage &image, double dpr, int k) {
        // Device rows tinted by the wave around the centre: one logical pixel, give or take
        // the half rows of coverage on either side.
        const int centre = int(laneCentre(k) * dpr);
        int tinted = 0;
        for (int y = centre - int(6 * dpr); y <= centre + int(6 * dpr); ++y) {
            if (image.pixelColor(int(kProbeX * dpr), y) != kTrackColor)
                ++tinted;
        }
        EXPECT_GE(tinted, int(dpr));
        EXPECT_LE(tinted, int(2 * dpr));
        bool solid = false;
        for (int y = centre - int(2 * dpr); y <= centre + int(2 * dpr); ++y)
            solid = solid || image.pixelColor(int(kProbeX * dpr), y) == wave;
        EXPECT_TRUE(solid);
    });
}

TEST_F(AudioWaveformDrawingTest, OneSamplePerPixelKeepsTheLineAndMoreSwitchesToTheArea)
{
    ASSERT_TRUE(load(stereoSine()));
    struct Case
    {
        double samplesPerPixel;
        bool line;
    };
    for (const Case &c : {Case {1.0, true}, Case {1.25, false}}) {
        SCOPED_TRACE(c.samplesPerPixel);
        zoomToSamplesPerPixel(c.samplesPerPixel);
        const Recording device = record();
        // One polyline per lane for the line, images for the area.
        EXPECT_EQ(device.curvesIn(scene->waveColor()).size(), c.line ? 2 : 0);
        EXPECT_EQ(device.images.isEmpty(), c.line);
    }
}

TEST_F(AudioWaveformDrawingTest, BothStylesShareTheColumnWhereTheDensityChanges)
{
    ASSERT_TRUE(load(stereoSine()));
    // 0.8 samples a pixel at 120 bpm; from about column 200 on the tempo halves, so 1.6.
    zoomToSamplesPerPixel(0.8);
    const int changeTick = int(std::lround(kPatternPos + scene->getTickForPaintX(200)));
    Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false),
        std::make_shared<TempoInfo>(changeTick, 60.0, false)});
    scene->syncSceneRect();
    // The pair of columns around the change is already dense.
    const double boundary = std::floor(xOf(changeTick - kPatternPos));
    const Recording device = record();

    ASSERT_FALSE(device.images.isEmpty());
    const QList<QPolygonF> lines = device.curvesIn(scene->waveColor());
    ASSERT_EQ(lines.size(), 2);
    const QRectF area = device.imageBounds();
    for (const QPolygonF &line : lines) {
        EXPECT_DOUBLE_EQ(line.first().x(), 0.0);
        EXPECT_NEAR(line.last().x(), area.left(), 1e-9);
    }
    EXPECT_NEAR(area.left(), boundary, 1.0);
    EXPECT_DOUBLE_EQ(area.right(), width());
}

TEST_F(AudioWaveformDrawingTest, DotRadiusFollowsTheSampleSpacing)
{
    // Ramps of 100 samples, so that neighbouring dots have their own heights.
    std::vector<float> ramp(kFrames);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = float(i % 100) / 100.0f - 0.5f;
    ASSERT_TRUE(load(wav("ramp.wav", {ramp}, 48000)));
    struct Case
    {
        double pixelsPerSample;
        double radius; // 0: no dots
    };
    for (const Case &c :
        {Case {3.9, 0.0}, Case {4.0, 0.5}, Case {10.0, 1.25}, Case {16.0, 2.0}, Case {24.0, 2.0}}) {
        SCOPED_TRACE(c.pixelsPerSample);
        zoomToSamplesPerPixel(1.0 / c.pixelsPerSample);
        const Recording device = record();
        if (c.radius == 0.0) {
            EXPECT_TRUE(device.ellipses.isEmpty());
            continue;
        }
        ASSERT_FALSE(device.ellipses.isEmpty());
        for (const QRectF &dot : device.ellipses)
            EXPECT_NEAR(dot.width() / 2, c.radius, 1e-3);
        // One dot per real sample the viewport shows, a pixel spacing apart.
        ASSERT_GE(device.ellipses.size(), 2);
        EXPECT_NEAR(device.ellipses.at(1).center().x() - device.ellipses.at(0).center().x(),
            c.pixelsPerSample, 1e-3);
        // The ramp rises, so the dots climb.
        EXPECT_LT(device.ellipses.at(1).center().y(), device.ellipses.at(0).center().y());
    }
}

TEST_F(AudioWaveformDrawingTest, DotsSitAtTheCentreWhileWaveformCalculationIsOff)
{
    std::vector<float> loud(kFrames, 0.75f);
    ASSERT_TRUE(load(wav("loud.wav", {loud}, 48000)));
    zoomToSamplesPerPixel(1.0 / 16.0);
    TestManager::instance()->configs()->setCalculateWaveform(false);
    const Recording device = record();
    ASSERT_FALSE(device.ellipses.isEmpty());
    for (const QRectF &dot : device.ellipses)
        EXPECT_NEAR(dot.center().y(), laneCentre(0, 1), 1e-6);
}

TEST_F(AudioWaveformDrawingTest, NoWaveformWhileLoadingFailedTwoSelectedOrSwitchedOff)
{
    const auto noWave = [this] {
        const QImage image = paint();
        for (int k = 0; k < 2; ++k) {
            if (at(image, kProbeX, laneCentre(k)) != kTrackColor)
                return false;
        }
        return true;
    };

    // Loading: the file is set but the engine has not finished with it.
    pattern->setPath(stereoSine());
    EXPECT_TRUE(noWave()) << "loading";

    QFile bad(m_dir.filePath("bad.wav"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not audio at all");
    bad.close();
    EXPECT_FALSE(load(bad.fileName()));
    EXPECT_TRUE(pattern->loadFailed());
    EXPECT_TRUE(noWave()) << "failed";
    m_model->removePattern(pattern);

    ASSERT_TRUE(load(stereoSine()));
    zoomToSamplesPerPixel(400);
    EXPECT_FALSE(noWave()) << "loaded";

    TestManager::instance()->configs()->setDrawWaveform(false);
    EXPECT_TRUE(noWave()) << "switched off";
    TestManager::instance()->configs()->setDrawWaveform(true);

    auto info = std::make_shared<AudioPatternInfo>("/none.wav", 20000, 1920, 0.0f);
    info->clipDur = 1920;
    auto other = std::make_shared<AudioPattern>(info);
    track->appendPattern(other);
    state->setSelectedPatterns(
        {AudioTrackPatternPair(track, pattern), AudioTrackPatternPair(track, other)});
    EXPECT_TRUE(noWave()) << "two selected";
}

} // namespace
} // namespace audio_scene_test
