// The audio editor in the running program, on an X server of the test's own (the xvfb-run
// entry sets QOV_TEST_OWN_X_SERVER; elsewhere the test is skipped, so that no window opens on
// somebody's desktop), against the stand-in server: a right click below the last track,
// "导入音频", the path of a generated 5 s sine WAV typed into the file dialog. The imported
// pattern is selected, so the panel under the arrangement shows the audio editor: a grab of
// the window by ffmpeg's x11grab shows its left bar and, right of it, the waveform in the
// colour derived from the track's; a press a third along the gain slider then logs an
// AudioPatternGainCommand. Pointer and keys come from xdotool, as a user's would. The grabs
// are kept in QOV_AUDIOEDITOR_PROCESS_DIR when it is set.
#include <QDir>
#include <QHash>
#include <QImage>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <optional>

#include "Base/Utils/Math/MathUtils.h"
#include "Component/Application/StudioProcess.h"
#include "Component/Application/XdoTool.h"
#include "support/ColourProbe.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"
#include "support/WavWriter.h"

using studiotest::countIn;
using studiotest::isPaletteColour;
using studiotest::same;
using studiotest::Studio;
using studiotest::ToolRun;
using studiotest::windowsOf;
using studiotest::xdotool;

namespace {

// The left bar: 180 px wide, #292C32 with a #343740 line along its top and right edges; the
// gain slider 152 x 14 px at (14, 24) in it. The editor's ruler is 40 px high.
constexpr int kLeftBarWidth = 180;
constexpr int kSliderLeft = 14;
constexpr int kSliderTop = 24;
constexpr int kSliderWidth = 152;
constexpr int kSliderHeight = 14;
constexpr int kRulerHeight = 40;
constexpr int kMinLeftBarHeight = 150;
const QColor kLeftBarColour(0x29, 0x2C, 0x32);
const QColor kLineColour(0x34, 0x37, 0x40);
const QColor kWaveTint(0, 0, 0, 221);

// The left bar's rectangle: a column of #292C32 kLeftBarWidth - 1 wide with its #343740 right
// edge, at least kMinLeftBarHeight high, its top the #343740 line above the fill.
std::optional<QRect> findLeftBar(const QImage &image)
{
    const int right = kLeftBarWidth - 1;
    for (int y = 0; y + kMinLeftBarHeight < image.height(); y += 8) {
        for (int x = 0; x + right < image.width(); ++x) {
            if (!same(image, x, y, kLeftBarColour) || !same(image, x + right, y, kLineColour)
                || !same(image, x + right - 1, y, kLeftBarColour)
                || (x > 0 && same(image, x - 1, y, kLeftBarColour)))
                continue;
            // Up to the top line, then down to the bottom of the right edge.
            int top = y;
            while (top > 0 && same(image, x, top - 1, kLeftBarColour))
                --top;
            if (!same(image, x + 2, top - 1, kLineColour))
                continue;
            int bottom = y;
            while (bottom + 1 < image.height() && same(image, x + right, bottom + 1, kLineColour))
                ++bottom;
            if (bottom - (top - 1) + 1 < kMinLeftBarHeight)
                continue;
            return QRect(x, top - 1, kLeftBarWidth, bottom - top + 2);
        }
    }
    return std::nullopt;
}

// The most common track colour of the rectangle (the wave may cover more of it); black when
// there is none.
QColor mostCommonTrackColour(const QImage &image, const QRect &rect)
{
    QHash<QRgb, int> counts;
    countIn(image, rect, [&](QColor c) {
        if (isPaletteColour(c))
            ++counts[c.rgb()];
        return false;
    });
    QRgb best = 0;
    int bestCount = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    return QColor(best);
}

class AudioEditorProcessTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("QOV_TEST_OWN_X_SERVER"))
            GTEST_SKIP() << "needs the X server of the xvfb-run entry";
        for (const char *tool : {"xdotool", "ffmpeg"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                << tool << " is missing (Debian packages xdotool and ffmpeg)";
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));
    }

    // The screen's pixels under the window's rectangle, grabbed by ffmpeg from the X server;
    // a null image when ffmpeg could not.
    QImage grab(const QRect &frame, const QString &name)
    {
        const QString path = QDir::homePath() + QStringLiteral("/grab-%1.png").arg(++m_grabs);
        const ToolRun run = studiotest::runTool(QStringLiteral("ffmpeg"),
            {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("x11grab"),
                QStringLiteral("-video_size"),
                QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height()),
                QStringLiteral("-i"),
                QStringLiteral("%1+%2,%3")
                    .arg(qEnvironmentVariable("DISPLAY"))
                    .arg(frame.left())
                    .arg(frame.top()),
                QStringLiteral("-frames:v"), QStringLiteral("1"), path});
        if (run.exitCode != 0) {
            m_lastGrabError = run.output;
            return {};
        }
        const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
        const QString folder = qEnvironmentVariable("QOV_AUDIOEDITOR_PROCESS_DIR");
        if (!image.isNull() && !folder.isEmpty() && QDir().mkpath(folder))
            image.save(QDir(folder).filePath(name), "PNG");
        return image;
    }

    int m_grabs = 0;
    QString m_lastGrabError;
};

TEST_F(AudioEditorProcessTest, ImportedWavShowsItsWaveformBesideTheLeftBarAndTheSliderSetsGain)
{
    const QString folder = QDir::homePath() + QStringLiteral("/import");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString wav = folder + QStringLiteral("/sine.wav");
    SineSpec sine;
    sine.frequency = 220.0;
    sine.amplitude = 0.6;
    sine.seconds = 5.0;
    ASSERT_TRUE(writeSineWav(wav, sine));

    studiotest::StandinStudio running;
    const QString problem = running.start();
    ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
    Studio &studio = running.studio();
    const QString window = running.window();
    const QRect frame = studiotest::geometryOf(window);

    ASSERT_TRUE(studiotest::openMenuBelowTracks(studio.pid(), window))
        << "no context menu; " << qPrintable(studio.describe());
    // "导入 MIDI", "导入 UtaFormatix 数据格式", a separator, "导入音频".
    xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Down"),
        QStringLiteral("Down"), QStringLiteral("Return")});

    const auto dialogs = [&] { return studiotest::dialogsOf(studio.pid(), window); };
    ASSERT_TRUE(qovtest::waitUntil([&] { return !dialogs().isEmpty(); }, 10000))
        << "no file dialog; " << qPrintable(studio.describe());
    studiotest::typeAndReturn(dialogs().first(), wav);
    ASSERT_TRUE(qovtest::waitUntil([&] { return windowsOf(studio.pid()).size() == 1; }, 20000))
        << "a dialog stays open; " << qPrintable(studio.describe());

    // The pattern comes in selected; its audio loads, then the editor draws its waveform.
    QImage image;
    std::optional<QRect> bar;
    QColor background;
    QColor wave;
    int wavePixels = 0;
    const bool shown = qovtest::waitUntil(
        [&] {
            image = grab(frame, QStringLiteral("editor.png"));
            bar = image.isNull() ? std::nullopt : findLeftBar(image);
            if (!bar)
                return false;
            // Right of the left bar, under the ruler: the track colour with the wave in it.
            const QRect sight(bar->right() + 2, bar->top() + kRulerHeight + 2, 400,
                bar->height() - kRulerHeight - 24);
            background = mostCommonTrackColour(image, sight);
            wave = MathUtils::MixColor(background, kWaveTint);
            wavePixels = countIn(
                image, sight, [&](QColor c) { return qovtest::channelDistance(c, wave) <= 3; });
            return isPaletteColour(background) && wavePixels > sight.width() * 20;
        },
        30000);
    ASSERT_FALSE(image.isNull()) << "ffmpeg could not grab the screen: "
                                 << qPrintable(m_lastGrabError);
    ASSERT_TRUE(bar) << "no left bar in the window; " << qPrintable(studio.describe());
    ASSERT_TRUE(shown) << "no waveform right of the left bar at (" << bar->x() << ", " << bar->y()
                       << "): background " << qPrintable(background.name()) << ", " << wavePixels
                       << " pixels of " << qPrintable(wave.name());

    // The gain slider: its dark track inside a #343740 border.
    const QRect slider(
        bar->left() + kSliderLeft, bar->top() + kSliderTop, kSliderWidth, kSliderHeight);
    EXPECT_GT(countIn(image, QRect(slider.left(), slider.top(), kSliderWidth, 2),
                  [](QColor c) { return c.rgb() == kLineColour.rgb(); }),
        kSliderWidth)
        << "no slider border at (" << slider.x() << ", " << slider.y() << ")";

    ASSERT_FALSE(studio.logContains("AudioPatternGainCommand")) << "a gain step before the press";
    const QPoint press(frame.left() + slider.left() + kSliderWidth / 3,
        frame.top() + slider.top() + kSliderHeight / 2);
    xdotool({QStringLiteral("mousemove"), QString::number(press.x()), QString::number(press.y()),
        QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(studio.waitForLog("AudioPatternGainCommand")) << qPrintable(studio.describe());
    grab(frame, QStringLiteral("after-gain.png"));
}

} // namespace
