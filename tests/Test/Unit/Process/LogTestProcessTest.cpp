// The developer test dialog in the running program, on an X server of the test's own (the
// xvfb-run entry sets QOV_TEST_OWN_X_SERVER; elsewhere the test is skipped), against the
// stand-in, driven with xdotool as a developer's keys and pointer would: Ctrl+Alt+Shift+T
// opens it, the filter narrows it and a click on "Log Test" writes its four lines into this
// run's log. The grabs are kept in QOV_DEVTOOLS_PROCESS_DIR when it is set.
#include <QImage>
#include <QList>
#include <QPair>

#include <gtest/gtest.h>

#include <cstdlib>

#include "Component/Application/StudioProcess.h"
#include "Component/Application/XdoTool.h"
#include "Component/Application/XdoToolTest.h"
#include "support/QtWaiters.h"

using studiotest::geometryOf;
using studiotest::xdotool;

namespace {

const QString kDialogTitle = QStringLiteral("Internal Test Dialog");
const QString kFilter = QStringLiteral("Log Test");
// The rows that hold the filter, in list order: "Log Test" is the fourth of them.
constexpr int kShownRows = 6;
constexpr int kLogTestRow = 3;

// The y ranges of the lines of text in a grab, top to bottom: rows of pixels whose colour
// changes often along the row (glyph strokes do; fills, frames and borders do not), a gap
// of a pixel or two inside one line allowed.
QList<QPair<int, int>> textLinesIn(const QImage &grab)
{
    const auto changes = [&grab](int y) {
        int count = 0;
        for (int x = 13; x < grab.width() - 24; ++x) {
            const QColor a = grab.pixelColor(x - 1, y);
            const QColor b = grab.pixelColor(x, y);
            const int distance = std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
                + std::abs(a.blue() - b.blue());
            count += distance > 90 ? 1 : 0;
        }
        return count;
    };
    QList<QPair<int, int>> lines;
    for (int y = 0; y < grab.height(); ++y) {
        if (changes(y) < 6)
            continue;
        if (!lines.isEmpty() && y - lines.last().second <= 3)
            lines.last().second = y;
        else
            lines.append({y, y});
    }
    // Lines lower than a small glyph are frame details, not text.
    QList<QPair<int, int>> text;
    for (const auto &line : lines) {
        if (line.second - line.first >= 4)
            text.append(line);
    }
    return text;
}

class LogTestProcessTest : public studiotest::XdoToolTest
{
protected:
    LogTestProcessTest()
        : XdoToolTest("QOV_DEVTOOLS_PROCESS_DIR")
    { }

    void SetUp() override
    {
        XdoToolTest::SetUp();
        if (IsSkipped())
            return;
        const QString problem = m_running.start();
        ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
    }

    studiotest::StandinStudio m_running;
};

TEST_F(LogTestProcessTest, TheShortcutFilterAndAClickWriteTheFourLogTestLinesInOrder)
{
    studiotest::Studio &studio = m_running.studio();
    const QString window = m_running.window();

    // A key sent before the window takes the keyboard is lost: sent again until it acts.
    QString dialog;
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
            xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+shift+t")});
            return qovtest::waitUntil(
                [&] {
                    dialog = studiotest::windowTitled(studio.pid(), kDialogTitle);
                    return !dialog.isEmpty();
                },
                3000);
        },
        30000))
        << "Ctrl+Alt+Shift+T opened no test dialog; " << qPrintable(studio.describe());

    // The filter field has the keyboard in the new dialog.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), kFilter});
    // The typed filter, then the rows it leaves.
    QImage grab;
    QList<QPair<int, int>> lines;
    const bool filtered = qovtest::waitUntil(
        [&] {
            grab = studiotest::grabXWindow(dialog);
            lines = grab.isNull() ? QList<QPair<int, int>>() : textLinesIn(grab);
            return lines.size() == 1 + kShownRows;
        },
        15000);
    keep(grab, QStringLiteral("filtered_dialog.png"));
    ASSERT_TRUE(filtered) << "the filter did not leave " << kShownRows << " rows: " << lines.size()
                          << " lines of text; " << qPrintable(studio.describe());

    const QPair<int, int> row = lines.at(1 + kLogTestRow);
    const QPoint target
        = geometryOf(dialog).topLeft() + QPoint(grab.width() / 3, (row.first + row.second) / 2);
    ASSERT_TRUE(studiotest::clickUntil(
        [&] { return target; }, [&] { return studio.logContains("test log error 4"); }))
        << "the click on the row wrote no Log Test lines; " << qPrintable(studio.describe());

    // The first run's four lines, each at its own level.
    QList<QByteArray> tagged;
    for (const QByteArray &record : studio.records()) {
        if (record.contains("[TestLogTAG]"))
            tagged << record;
    }
    ASSERT_GE(tagged.size(), 4);
    const struct
    {
        const char *level;
        const char *text;
    } expected[] = {
        {"[DEBUG]", "[TestLogTAG] test log debug 1"},
        {"[INFO ]", "[TestLogTAG] test log info 2"},
        {"[WARN ]", "[TestLogTAG] test log warning 3"},
        {"[ERROR]", "[TestLogTAG] test log error 4"},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(tagged.at(i).startsWith(expected[i].level)) << tagged.at(i).constData();
        EXPECT_TRUE(tagged.at(i).contains(expected[i].text)) << tagged.at(i).constData();
    }
}

} // namespace
