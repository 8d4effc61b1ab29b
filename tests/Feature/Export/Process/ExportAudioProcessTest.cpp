// The audio export in the running program, on an X server of the test's own (the xvfb-run
// entry sets QOV_TEST_OWN_X_SERVER; elsewhere the test is skipped), against the stand-in
// server: a fresh home with the stored stand-in login, a project the test wrote with a 3 s
// WAV on its audio track and two sung notes on its sing track. The top bar's export button
// waits for the notes to be sung, then offers the options; "导出" asks for the file, whose
// path is typed into the save dialog. ffprobe then finds the default export: a mono 44100 Hz
// 16-bit WAV as long as the content plus the 2 s tail. Pointer and keys come from xdotool, as
// a user's would. The grabs are kept in QOV_EXPORT_PROCESS_DIR when it is set.
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "Component/Application/StudioProcess.h"
#include "Component/Application/XdoTool.h"
#include "Component/Application/XdoToolTest.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/ProjectInfo.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "support/ColourProbe.h"
#include "support/QtWaiters.h"
#include "support/WavWriter.h"

using studiotest::geometryOf;
using studiotest::Studio;
using studiotest::ToolRun;
using studiotest::clickUntil;
using studiotest::windowTitled;
using studiotest::windowsOf;
using studiotest::xdotool;

namespace {

constexpr int kSampleRate = 44100;
constexpr double kAudioSeconds = 3.0;
constexpr double kTailSeconds = 2.0;
// 120 bpm, 480 ticks a beat.
constexpr int kTicksPerSecond = 960;
const QColor kAccent(0x90, 0x87, 0xF6);

// The centre of the pixels of the rectangle that pass the test; none when fewer than
// minCount do.
std::optional<QPoint> centreOf(
    const QImage &image, const QRect &rect, const std::function<bool(QColor)> &test, int minCount)
{
    QPoint sum;
    int count = 0;
    const QRect clipped = rect & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (test(image.pixelColor(x, y))) {
                sum += QPoint(x, y);
                ++count;
            }
    if (count < minCount)
        return std::nullopt;
    return sum / count;
}

// The export button's picture: the first bright one left of the window buttons (the right
// 290 px of the top bar) in the bar's right half.
std::optional<QPoint> exportButtonIn(const QImage &grab)
{
    const auto bright = [](QColor c) { return c.lightness() > 200; };
    const int barTop = 8;
    const int barHeight = 40;
    for (int x = grab.width() - 290; x > grab.width() / 2; --x) {
        if (studiotest::countIn(grab, QRect(x, barTop, 1, barHeight), bright) == 0)
            continue;
        return centreOf(grab, QRect(x - 30, barTop, 31, barHeight), bright, 20);
    }
    return std::nullopt;
}

// A sing track of the stand-in's first official singer (its first seed, on its first
// router) holding two sung notes in its first two seconds.
void addSungNotes(SingTrackInfo &track)
{
    SingerMixInfo singer;
    singer.group = QStringLiteral("official");
    singer.id = 101;
    singer.name = QStringLiteral("Aurora Vale");
    singer.router = 7;
    singer.composition = {SingerCompositionInfo(1001, 1.0, 1.0, false)};
    track.singer = singer;
    track.language = LanguageNS::Language::CHN;
    QList<std::shared_ptr<SingNoteInfo>> notes;
    for (const auto &[pos, pitch] : {std::pair {240, 60}, std::pair {960, 64}})
        notes.append(std::make_shared<SingNoteInfo>(pos, 480, pitch, QStringLiteral("la"),
            Syllable(), LanguageNS::Language::CHN, QList<int>(), QList<int>(), nullptr, 0));
    track.patterns = {std::make_shared<SingPatternInfo>(QStringLiteral("sung"), 0,
        2 * kTicksPerSecond, 0, 2 * kTicksPerSecond, true, notes, ParametersInfo())};
}

struct Probed
{
    QString codec;
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    qint64 frames = -1;
    QString output;
};

Probed probe(const QString &path)
{
    const ToolRun run = studiotest::runTool(QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
            QStringLiteral("a:0"), QStringLiteral("-show_entries"),
            QStringLiteral("stream=codec_name,sample_rate,channels,bits_per_sample,duration_ts"),
            QStringLiteral("-of"), QStringLiteral("json"), path});
    Probed out;
    out.output = run.output;
    const QJsonObject stream = QJsonDocument::fromJson(run.output.toUtf8())
                                   .object()
                                   .value(QStringLiteral("streams"))
                                   .toArray()
                                   .first()
                                   .toObject();
    if (run.exitCode != 0 || stream.isEmpty())
        return out;
    out.codec = stream.value(QStringLiteral("codec_name")).toString();
    out.sampleRate = stream.value(QStringLiteral("sample_rate")).toString().toInt();
    out.channels = stream.value(QStringLiteral("channels")).toInt();
    out.bitsPerSample = stream.value(QStringLiteral("bits_per_sample")).toInt();
    out.frames = stream.value(QStringLiteral("duration_ts")).toVariant().toLongLong();
    return out;
}

class ExportAudioProcessTest : public studiotest::XdoToolTest
{
protected:
    ExportAudioProcessTest()
        : XdoToolTest("QOV_EXPORT_PROCESS_DIR")
    { }

    void SetUp() override
    {
        XdoToolTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
            << "ffprobe is missing (Debian package ffmpeg)";
    }
};

TEST_F(ExportAudioProcessTest, TheTopBarsExportWritesTheDefaultWavOfTheContentAndItsTail)
{
    const QString wav = QDir::homePath() + QStringLiteral("/audio/tone.wav");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(wav).absolutePath()));
    SineSpec tone;
    tone.seconds = kAudioSeconds;
    tone.sampleRate = kSampleRate;
    ASSERT_TRUE(writeSineWav(wav, tone));
    ProjectInfo info = defaultProjectInfo();
    const auto sing = std::dynamic_pointer_cast<SingTrackInfo>(info.tracks.value(0));
    const auto audio = std::dynamic_pointer_cast<AudioTrackInfo>(info.tracks.value(1));
    ASSERT_TRUE(sing && audio);
    addSungNotes(*sing);
    audio->patterns.append(
        std::make_shared<AudioPatternInfo>(wav, 0, int(kAudioSeconds * kTicksPerSecond), 0.0f));
    const QString project = QDir::homePath() + QStringLiteral("/song.qovp");
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    ASSERT_TRUE(ProjectFileIO::saveProject(info, project, &error));
    const QString target = QDir::homePath() + QStringLiteral("/out/mix.wav");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));

    studiotest::StandinStudio running({project});
    const QString problem = running.start();
    ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
    Studio &studio = running.studio();
    const QString window = running.window();
    ASSERT_TRUE(studio.waitForLog("change path: " + project.toUtf8()))
        << qPrintable(studio.describe());

    QImage grab;
    std::optional<QPoint> button;
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            grab = studiotest::grabXWindow(window);
            button = grab.isNull() ? std::nullopt : exportButtonIn(grab);
            return button.has_value();
        },
        20000))
        << "no export button in the top bar; " << qPrintable(studio.describe());
    keep(grab, QStringLiteral("studio.png"));
    const QPoint onButton = geometryOf(window).topLeft() + *button;

    const QString optionsTitle = QStringLiteral("导出音频");
    QString options;
    ASSERT_TRUE(clickUntil([&] { return onButton; }, [&] { return studio.logContains("export operator."); }))
        << "the export button did not answer; " << qPrintable(studio.describe());
    // The notes are sung first (the wait dialog), then the options come.
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            options = windowTitled(studio.pid(), optionsTitle);
            return !options.isEmpty();
        },
        90000))
        << "no options dialog; " << qPrintable(studio.describe());
    EXPECT_TRUE(studio.logContains("[SVSManager:startSynthesis:"))
        << "nothing was sung before the export; " << qPrintable(studio.describe());
    EXPECT_TRUE(studio.logContains("[SVSManager:stopSynthesis:")) << qPrintable(studio.describe());

    // "导出" is the accent-coloured button at the bottom.
    QImage dialogGrab;
    std::optional<QPoint> confirm;
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            dialogGrab = studiotest::grabXWindow(options);
            confirm = centreOf(
                dialogGrab,
                QRect(0, dialogGrab.height() / 2, dialogGrab.width(), dialogGrab.height() / 2),
                [](QColor c) { return qovtest::channelDistance(c, kAccent) <= 8; }, 200);
            return confirm.has_value();
        },
        10000))
        << "no confirm button in the options dialog; " << qPrintable(studio.describe());
    keep(dialogGrab, QStringLiteral("options.png"));
    const QPoint onConfirm = geometryOf(options).topLeft() + *confirm;

    const QString saveTitle = QStringLiteral("保存至");
    QString save;
    ASSERT_TRUE(clickUntil([&] { return onConfirm; },
        [&] {
            save = windowTitled(studio.pid(), saveTitle);
            return !save.isEmpty();
        }))
        << "no save dialog; " << qPrintable(studio.describe());
    // The name field holds the suggestion: replaced by the typed path.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), save});
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    studiotest::typeAndReturn(save, target);

    const qint64 expectedFrames = qRound64((kAudioSeconds + kTailSeconds) * double(kSampleRate));
    Probed found;
    // The header's length is right once the file has been written whole.
    EXPECT_TRUE(qovtest::waitUntil(
        [&] {
            found = QFileInfo::exists(target) ? probe(target) : Probed();
            return found.frames >= expectedFrames - 1 && found.frames <= expectedFrames + 1;
        },
        60000))
        << "ffprobe: " << qPrintable(found.output) << qPrintable(studio.describe());
    EXPECT_EQ(found.codec, QStringLiteral("pcm_s16le"));
    EXPECT_EQ(found.sampleRate, kSampleRate);
    EXPECT_EQ(found.channels, 1);
    EXPECT_EQ(found.bitsPerSample, 16);
    EXPECT_TRUE(windowTitled(studio.pid(), saveTitle).isEmpty());
}

} // namespace
