// The real program on an X server of the test's own (the xvfb-run entry sets
// QOV_TEST_OWN_X_SERVER; elsewhere the test is skipped), against the stand-in, with a short
// auto-save interval: a saved song is opened, one of its clips clicked with xdotool and the
// window closed as a window manager closes it. The program ends without asking whether to
// save, and the song's folder holds what it held before the click.
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <optional>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/Application/StudioProcess.h"
#include "Component/Application/X11WindowCloser.h"
#include "Component/Application/XdoTool.h"
#include "Component/Application/XdoToolTest.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/ProjectInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Feature/Create/Assemble/Track/Head/Headers/TrackBaseHeader.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "support/QtWaiters.h"
#include "support/ScopedEnv.h"
#include "support/TestFiles.h"

using qovtest::asStrings;
using qovtest::filesUnder;
using studiotest::Studio;

namespace {

constexpr int kRulerHeight = 40;

QString recordNow()
{
    return UserDefaults::getString(
        RIRProjectIO::recordFilePath(), RIRProjectIO::kRecordGroup, RIRProjectIO::kRecordKey);
}

int selectionSteps(const Studio &studio)
{
    int count = 0;
    for (const QByteArray &record : studio.records())
        count += record.contains("pushing command") && record.contains("PatternSelectCommand");
    return count;
}

class SelectionQuitProcessTest : public studiotest::XdoToolTest
{
protected:
    SelectionQuitProcessTest()
        : XdoToolTest("QOV_SELECTION_PROCESS_DIR")
    { }
};

TEST_F(SelectionQuitProcessTest, OpenClickQuitAsksNothingAndLeavesNoNewFile)
{
    const ScopedEnv interval(RIRProjectIO::kAutoSaveIntervalVar, "100");
    const QString folder = m_home.home() + QStringLiteral("/Song");
    const QString song = folder + QStringLiteral("/Song.qovp");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/autosave")));
    ProjectInfo info = defaultProjectInfo();
    const auto track = std::dynamic_pointer_cast<SingTrackInfo>(info.tracks.value(0));
    ASSERT_TRUE(track);
    // Sixteen bars from the start: wide at any zoom.
    track->patterns.append(std::make_shared<SingPatternInfo>(QStringLiteral("verse"), 0, 30720, 0,
        30720, true, QList<std::shared_ptr<SingNoteInfo>>(), ParametersInfo()));
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    ASSERT_TRUE(ProjectFileIO::saveProject(info, song, &error)) << error;
    const QByteArray songBytes = qovtest::readFile(song);

    studiotest::StandinStudio running({song});
    const QString problem = running.start();
    ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
    Studio &studio = running.studio();
    const QString window = running.window();
    ASSERT_TRUE(studio.waitForLog("change path: " + song.toUtf8()))
        << qPrintable(studio.describe());

    // The clip's header: the first track-coloured pixel right of the header column in the
    // first row, at the height of the clip's name.
    const int headerWidth = TrackBaseHeader::kWidth;
    QImage grab;
    std::optional<QPoint> clip;
    const bool shown = qovtest::waitUntil(
        [&] {
            grab = studiotest::grabXWindow(window);
            const std::optional<QPoint> origin
                = grab.isNull() ? std::nullopt : studiotest::findArrangement(grab, headerWidth);
            if (!origin)
                return false;
            const int y = origin->y() + kRulerHeight + 12;
            for (int x = origin->x() + headerWidth + 1; x < grab.width() - 40; ++x) {
                if (studiotest::isPaletteColour(grab.pixelColor(x, y))
                    && studiotest::isPaletteColour(grab.pixelColor(x + 40, y))) {
                    clip = QPoint(x + 40, y);
                    return true;
                }
            }
            return false;
        },
        30000);
    keep(grab, QStringLiteral("song.png"));
    ASSERT_TRUE(shown) << "no clip in the first row; " << qPrintable(studio.describe());

    const QStringList filesBefore = filesUnder(folder);
    const QString recordBefore = recordNow();
    const int stepsBefore = selectionSteps(studio);
    ASSERT_TRUE(studiotest::clickUntil(
        [&] { return *clip; }, [&] { return selectionSteps(studio) > stepsBefore; }))
        << "the click selected nothing; " << qPrintable(studio.describe());

    // Closed as a window manager closes it; a question would keep the program running.
    bool asked = false;
    const bool ended = qovtest::waitUntil(
        [&] {
            if (!studiotest::dialogsOf(studio.pid(), window).isEmpty()) {
                asked = true;
                return true;
            }
            studiotest::askWindowsOfProcessToClose(studio.pid());
            return studio.waitForExit(500);
        },
        30000);
    if (asked)
        keep(studiotest::grabXWindow(studiotest::dialogsOf(studio.pid(), window).value(0)),
            QStringLiteral("question.png"));
    EXPECT_FALSE(asked) << "a question came on closing";
    EXPECT_TRUE(ended && !studio.isRunning()) << qPrintable(studio.describe());
    if (studio.isRunning())
        studio.kill();
    EXPECT_EQ(asStrings(filesUnder(folder)), asStrings(filesBefore));
    EXPECT_EQ(recordNow().toStdString(), recordBefore.toStdString());
    EXPECT_EQ(qovtest::readFile(song), songBytes);
}

} // namespace
