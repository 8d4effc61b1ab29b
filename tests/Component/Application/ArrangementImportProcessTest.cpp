// The arrangement in the running program, on an X server of the test's own (the xvfb-run
// entry sets QOV_TEST_OWN_X_SERVER; elsewhere the test is skipped, so that no window opens on
// somebody's desktop), against the stand-in server: a right click below the last track, "导入
// MIDI", the path of a three-voice tune that abc2midi wrote typed into the file dialog; the
// log then shows three PatternAddCommands, and Ctrl+Z undoes. The pointer and keys come from
// xdotool, as a user's would.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "Component/Application/StudioProcess.h"
#include "Component/Application/XdoTool.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

using studiotest::geometryOf;
using studiotest::Studio;
using studiotest::ToolRun;
using studiotest::windowsOf;
using studiotest::xdotool;

namespace {

// Three voices of two bars each: abc2midi writes them as three tracks of one SMF.
const char kTune[] = "X:1\n"
                     "T:Three voices\n"
                     "M:4/4\n"
                     "L:1/4\n"
                     "Q:1/4=90\n"
                     "K:C\n"
                     "V:1\n"
                     "C D E F | G A B c |\n"
                     "V:2\n"
                     "E F G A | B c d e |\n"
                     "V:3\n"
                     "G, A, B, C | D E F G |\n";

int countInRecords(const QList<QByteArray> &records, const QByteArray &text)
{
    int count = 0;
    for (const QByteArray &record : records)
        count += int(record.count(text));
    return count;
}

class ArrangementImportProcessTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("QOV_TEST_OWN_X_SERVER"))
            GTEST_SKIP() << "needs the X server of the xvfb-run entry";
        for (const char *tool : {"xdotool", "abc2midi"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                << tool << " is missing (Debian packages xdotool and abcmidi)";
    }
};

TEST_F(ArrangementImportProcessTest, ImportedMidiMakesThreePatternsAndCtrlZUndoes)
{
    const QString folder = QDir::homePath() + QStringLiteral("/import");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString abc = folder + QStringLiteral("/tune.abc");
    const QString midi = folder + QStringLiteral("/tune.mid");
    {
        QFile file(abc);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kTune);
    }
    const ToolRun written
        = studiotest::runTool(QStringLiteral("abc2midi"), {abc, QStringLiteral("-o"), midi});
    ASSERT_EQ(written.exitCode, 0) << qPrintable(written.output);
    ASSERT_TRUE(QFile::exists(midi)) << qPrintable(written.output);

    studiotest::StandinStudio running;
    const QString problem = running.start();
    ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
    Studio &studio = running.studio();
    const QString window = running.window();

    ASSERT_TRUE(studiotest::openMenuBelowTracks(studio.pid(), window))
        << "no context menu; " << qPrintable(studio.describe());
    // The menu's first entry is "导入 MIDI".
    xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")});

    // The file dialog opens with its name field focused.
    const auto dialogs = [&] { return studiotest::dialogsOf(studio.pid(), window); };
    ASSERT_TRUE(qovtest::waitUntil([&] { return !dialogs().isEmpty(); }, 10000))
        << "no file dialog; " << qPrintable(studio.describe());
    studiotest::typeAndReturn(dialogs().first(), midi);

    ASSERT_TRUE(qovtest::waitUntil(
        [&] { return countInRecords(studio.records(), "PatternAddCommand") >= 3; }, 20000))
        << countInRecords(studio.records(), "PatternAddCommand") << " PatternAddCommands; "
        << qPrintable(studio.describe());
    EXPECT_EQ(countInRecords(studio.records(), "PatternAddCommand"), 3);

    // The tune's 90 bpm is no project's default, so the question whether to take it always
    // comes (on a busy machine, late); it is declined with its "取消" button, bottom left.
    // The question is the short one: the file dialog may still be closing beside it.
    const auto questions = [&] {
        QStringList found;
        for (const QString &w : dialogs()) {
            if (geometryOf(w).height() < 320)
                found.append(w);
        }
        return found;
    };
    ASSERT_TRUE(qovtest::waitUntil([&] { return !questions().isEmpty(); }, 20000))
        << "no tempo question; " << qPrintable(studio.describe());
    // A click that comes while the question is still being mapped is lost: click again
    // until it has gone.
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            for (const QString &w : questions()) {
                const QRect question = geometryOf(w);
                xdotool({QStringLiteral("mousemove"), QString::number(question.left() + 80),
                    QString::number(question.bottom() - 38), QStringLiteral("click"),
                    QStringLiteral("1")});
            }
            return qovtest::waitUntil([&] { return windowsOf(studio.pid()).size() == 1; }, 2000);
        },
        20000))
        << "a dialog stays open; " << qPrintable(studio.describe());

    ASSERT_FALSE(studio.logContains("undo triggered")) << "an undo before the key";
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+z")});
    EXPECT_TRUE(studio.waitForLog("undo triggered")) << qPrintable(studio.describe());
}

} // namespace
