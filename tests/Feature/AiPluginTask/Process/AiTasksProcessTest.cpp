// A vocal-to-notes conversion in the running program, on an X server of the test's own (the
// xvfb-run entry sets QOV_TEST_OWN_X_SERVER; elsewhere the test is skipped), against the
// stand-in server: a fresh home with the stored stand-in login, a project the test wrote
// whose audio track holds a sung melody. A right click on the audio pattern, "AI 插件",
// "干声转换(Beta)" and the confirm dialog's start button send the job; the stand-in records
// it, and the project the studio saves next holds the pasted sing pattern's four notes.
// Pointer and keys come from xdotool, as a user's would. The grabs are kept in
// QOV_AITASKS_PROCESS_DIR when it is set.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>

#include "Component/Application/StudioProcess.h"
#include "Component/Application/XdoTool.h"
#include "Component/Application/XdoToolTest.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/ProjectInfo.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/SingTrackInfo.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Track/Head/Headers/TrackBaseHeader.h"
#include "support/ColourProbe.h"
#include "support/QtWaiters.h"
#include "support/StandinServer.h"
#include "support/WavWriter.h"

using studiotest::countIn;
using studiotest::Studio;
using studiotest::windowsOf;
using studiotest::xdotool;

namespace {

constexpr int kRulerHeight = 40;
constexpr int kSampleRate = 44100;
const std::vector<int> kMelody {57, 60, 64, 67};

// The centre of the accent-coloured (#9087F6) pixels of the rectangle; none when there are
// hardly any.
std::optional<QPoint> accentCentre(const QImage &image, const QRect &rect)
{
    const QColor accent(0x90, 0x87, 0xF6);
    QPoint sum;
    int count = 0;
    const QRect clipped = rect & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (qovtest::channelDistance(image.pixelColor(x, y), accent) <= 8) {
                sum += QPoint(x, y);
                ++count;
            }
    if (count < 200)
        return std::nullopt;
    return sum / count;
}

// The pitches of every note of every sing pattern of the saved project file.
QList<int> savedNotePitches(const QString &path)
{
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    const ProjectInfo info = ProjectFileIO::parseProject(path, &error);
    if (error != ProjectFileIO::NoError)
        return {};
    QList<int> pitches;
    for (const auto &track : info.tracks) {
        const auto sing = std::dynamic_pointer_cast<SingTrackInfo>(track);
        if (!sing)
            continue;
        for (const auto &pattern : sing->patterns)
            for (const auto &note : pattern->notes)
                pitches.append(note->pitch);
    }
    return pitches;
}

class AiTasksProcessTest : public studiotest::XdoToolTest
{
protected:
    AiTasksProcessTest()
        : XdoToolTest("QOV_AITASKS_PROCESS_DIR")
    { }
};

TEST_F(AiTasksProcessTest, ASungMelodyBecomesASingPatternOfItsNotesSavedWithTheProject)
{
    const QString wav = QDir::homePath() + QStringLiteral("/vocal/melody.wav");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(wav).absolutePath()));
    ASSERT_TRUE(writeWav(wav, {melodySamples(kMelody, 0.75, kSampleRate, 10.0)}, kSampleRate));
    // 3 s at 120 bpm, 480 ticks a beat.
    ProjectInfo info = defaultProjectInfo();
    const auto audio = std::dynamic_pointer_cast<AudioTrackInfo>(info.tracks.value(1));
    ASSERT_TRUE(audio);
    audio->patterns.append(std::make_shared<AudioPatternInfo>(wav, 0, 2880, 0.0f));
    const QString project = QDir::homePath() + QStringLiteral("/melody.qovp");
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    ASSERT_TRUE(ProjectFileIO::saveProject(info, project, &error));

    studiotest::StandinStudio running({project});
    const QString problem = running.start();
    ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
    Studio &studio = running.studio();
    const QString window = running.window();
    // The studio opens with a new project, then loads the one it was given.
    ASSERT_TRUE(studio.waitForLog("change path: " + project.toUtf8()))
        << qPrintable(studio.describe());

    // The audio pattern starts at the timeline's left edge in the second row.
    const int rowHeight = RIRTrackScaleYAxisCalculator().trackHeight();
    const int headerWidth = TrackBaseHeader::kWidth;
    QImage grab;
    std::optional<QPoint> origin;
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            grab = studiotest::grabXWindow(window);
            origin = grab.isNull() ? std::nullopt : studiotest::findArrangement(grab, headerWidth);
            // The pattern is painted over the empty row's dark grid.
            return origin
                && countIn(grab,
                       QRect(*origin + QPoint(headerWidth + 30, kRulerHeight + rowHeight + 10),
                           QSize(20, rowHeight - 20)),
                       [](QColor c) { return c.lightness() > 90; })
                > 100;
        },
        30000))
        << "no arrangement in the window; " << qPrintable(studio.describe());
    keep(grab, QStringLiteral("arrangement.png"));
    const QRect frame = studiotest::geometryOf(window);
    // On the pattern's name strip: a click there selects the pattern's range.
    const QPoint onPattern
        = frame.topLeft() + *origin + QPoint(headerWidth + 40, kRulerHeight + rowHeight + 12);

    const int windowsBefore = int(windowsOf(studio.pid()).size());
    xdotool({QStringLiteral("mousemove"), QString::number(onPattern.x()),
        QString::number(onPattern.y())});
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    xdotool({QStringLiteral("click"), QStringLiteral("3")});
    ASSERT_TRUE(qovtest::waitUntil(
        [&] { return int(windowsOf(studio.pid()).size()) > windowsBefore; }, 10000))
        << "no context menu on the pattern; " << qPrintable(studio.describe());
    // "AI 插件" is the menu's first entry, "干声转换(Beta)" its submenu's: the submenu opens
    // with nothing chosen in it.
    const int withMenu = int(windowsOf(studio.pid()).size());
    xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Right")});
    ASSERT_TRUE(qovtest::waitUntil(
        [&] { return int(windowsOf(studio.pid()).size()) > withMenu; }, 10000))
        << "no submenu; " << qPrintable(studio.describe());
    xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")});

    QStringList dialogs;
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            dialogs = studiotest::dialogsOf(studio.pid(), window);
            return !dialogs.isEmpty();
        },
        15000))
        << "no confirm dialog; " << qPrintable(studio.describe());
    // The start button, bottom right in the accent colour, is enabled once the queue state
    // has arrived.
    ASSERT_TRUE(studio.waitForLog("AcapellaConvertConfigTask Success"))
        << qPrintable(studio.describe());
    const QString dialog = dialogs.first();
    QImage dialogGrab;
    std::optional<QPoint> start;
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            dialogGrab = studiotest::grabXWindow(dialog);
            start = accentCentre(dialogGrab,
                QRect(dialogGrab.width() / 2, dialogGrab.height() - 90, dialogGrab.width() / 2, 90));
            return start.has_value();
        },
        10000))
        << "no start button in the confirm dialog; " << qPrintable(studio.describe());
    keep(dialogGrab, QStringLiteral("confirm.png"));
    const QPoint onStart = studiotest::geometryOf(dialog).topLeft() + *start;
    xdotool({QStringLiteral("mousemove"), QString::number(onStart.x()),
        QString::number(onStart.y())});
    xdotool({QStringLiteral("click"), QStringLiteral("1")});

    // The stand-in takes the job; the pattern is pasted when its result has come.
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            for (const StandinRequest &request : running.standin().requests())
                if (request.method == "POST" && request.path.startsWith(QStringLiteral("/ai/")))
                    return true;
            return false;
        },
        30000))
        << "the stand-in saw no conversion job; " << qPrintable(studio.describe());
    ASSERT_TRUE(studio.waitForLog("[melody] 转换完成。", 60000))
        << qPrintable(studio.describe());

    // The studio has no save command of its own yet: its periodic save of the session
    // writes the project with the pasted pattern.
    const QString autosave = QDir::homePath() + QStringLiteral("/QOV_Studio/project/临时工程文件.qovp");
    QList<int> pitches;
    EXPECT_TRUE(qovtest::waitUntil(
        [&] {
            pitches = savedNotePitches(autosave);
            return pitches.size() == 4;
        },
        40000))
        << "the saved project holds " << pitches.size() << " notes; the stand-in's jobs: " << [&] {
               QByteArray jobs;
               running.standin().control("GET", QStringLiteral("/__standin/ai/jobs"), {}, 200, &jobs);
               return jobs.toStdString();
           }()
        << qPrintable(studio.describe());
    EXPECT_EQ(pitches, QList<int>({57, 60, 64, 67}));
}

} // namespace
