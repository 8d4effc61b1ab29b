// A new user's first runs and a problem report in the running program, on an X server of the
// test's own (the xvfb-run entry sets QOV_TEST_OWN_X_SERVER; elsewhere the test is skipped),
// against the stand-in server, driven with xdotool as a user's pointer and keys would. A fresh
// home with a stored login meets the intro, then the studio with the tip, its plug-in question
// and the tour offer, one after the other; once dismissed they stay away. A report sent from
// 帮助 → 问题反馈 with one picture reaches the stand-in with its archive. Clicks never land on
// a frameless window's title strip: a press there starts a system move under a window manager.
// The grabs are kept in QOV_GUIDES_PROCESS_DIR when it is set.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/Application/StudioProcess.h"
#include "Component/Application/XdoTool.h"
#include "Component/Application/XdoToolTest.h"
#include "Component/DataManagement/FileManager.h"
#include "support/ColourProbe.h"
#include "support/QtWaiters.h"
#include "support/ScopedEnv.h"
#include "support/StandinServer.h"

using studiotest::boxOf;
using studiotest::clickUntil;
using studiotest::geometryOf;
using studiotest::Guides;
using studiotest::menuTitlesIn;
using studiotest::Studio;
using studiotest::windowsOf;
using studiotest::windowTitled;
using studiotest::xdotool;

namespace {

constexpr int kTopBarHeight = 54;
const QSize kIntroSize(440, 600);
const QSize kFeedbackSize(640, 600);
const QString kOfferTitle = QStringLiteral("还是新手？");
// The window title of the kit's alerts, the install question among them.
const QString kAlertTitle = QStringLiteral("提示");
const QString kFeedbackTitle = QStringLiteral("问题反馈");
const QString kPictureDialogTitle = QStringLiteral("选择图片");
// Typed key by key, so plain ASCII.
const QString kDescription = QStringLiteral("The export hangs at 99 percent. me@example.com");

bool guideConfirmed(const char *name)
{
    const QString file = QString::fromLatin1(name);
    return UserDefaults::getBool(
        PathHelper::appendComponent(FileManager::getUserDefaultsFolderPath(), file),
        file + QStringLiteral("_ini"), QStringLiteral("has_been_confirmed"));
}

// The intro's page: a window of its size (frameless, no frame of a window manager around it)
// with the accent 继续 at the bottom centre, which the launch window of the same size lacks.
// Empty when none shows.
QString introWindow(qint64 pid)
{
    for (const QString &window : windowsOf(pid)) {
        const QRect frame = geometryOf(window);
        if (frame.size() != kIntroSize)
            continue;
        const QImage grab = studiotest::grabXWindow(window);
        const QPoint button(frame.width() / 2 - 80, frame.height() - 40 - 17);
        if (!grab.isNull()
            && qovtest::channelDistance(grab.pixelColor(button), QColor(0x90, 0x87, 0xF6)) <= 12)
            return window;
    }
    return {};
}

// The process's windows with their titles and geometries, for failure messages.
std::string windowList(qint64 pid)
{
    QStringList lines;
    for (const QString &window : windowsOf(pid)) {
        const QRect frame = geometryOf(window);
        lines << QStringLiteral("%1 \"%2\" (%3, %4) %5x%6")
                     .arg(window,
                         xdotool({QStringLiteral("getwindowname"), window}).output.trimmed())
                     .arg(frame.x())
                     .arg(frame.y())
                     .arg(frame.width())
                     .arg(frame.height());
    }
    return QStringLiteral("windows: %1\n").arg(lines.join(QStringLiteral("; "))).toStdString();
}

bool isBlack(QColor c)
{
    return c.red() < 4 && c.green() < 4 && c.blue() < 4;
}

// The body of the video tip in a grab of the studio window: the rows of the upper half that
// hold a black run as wide as the balloon (400 px, less its rounded corners at the ends).
std::optional<QRect> balloonIn(const QImage &studio)
{
    QRect body;
    for (int y = 0; y < studio.height() / 2; ++y) {
        int runStart = 0;
        for (int x = 0; x <= studio.width(); ++x) {
            if (x < studio.width() && isBlack(studio.pixelColor(x, y)))
                continue;
            if (x - runStart >= 380 && x - runStart <= 400)
                body |= QRect(runStart, y, x - runStart, 1);
            runStart = x + 1;
        }
    }
    if (body.width() < 395 || body.width() > 400 || body.height() < 100)
        return std::nullopt;
    return body;
}

class GuidesProcessTest : public studiotest::XdoToolTest
{
protected:
    GuidesProcessTest()
        : XdoToolTest("QOV_GUIDES_PROCESS_DIR")
    { }

    void SetUp() override
    {
        XdoToolTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_scratch.isValid());
        // The texts the windows are found by are the Chinese ones.
        m_language = std::make_unique<ScopedEnv>("LANGUAGE", "zh_CN");
    }

    void keepWindow(const QString &window, const QString &name) const
    {
        const QImage grab = studiotest::grabXWindow(window);
        if (!grab.isNull())
            keep(grab, name);
    }

    // The intro's 继续, bottom centre of its page, until the page shows another picture and
    // title (or, after the last page, the window has gone). The band above the button is
    // compared, where the pointer's hover changes nothing.
    void pressContinue(const Studio &studio, const QString &intro, int page)
    {
        const QRect band(0, 0, kIntroSize.width(), 400);
        const QImage before = studiotest::grabXWindow(intro).copy(band);
        const QRect frame = geometryOf(intro);
        const QPoint button(frame.center().x(), frame.bottom() - 40 - 17);
        ASSERT_TRUE(clickUntil([&] { return button; },
            [&] {
                if (!windowsOf(studio.pid()).contains(intro))
                    return true;
                const QImage now = studiotest::grabXWindow(intro).copy(band);
                return !now.isNull() && now != before;
            }))
            << "继续 on page " << page << " did not turn it; " << qPrintable(studio.describe());
    }

    QTemporaryDir m_scratch;
    std::unique_ptr<ScopedEnv> m_language;
};

TEST_F(GuidesProcessTest, AFreshUserMeetsTheIntroTheOfferAndTheTipOnce)
{
    StandinServer standin;
    ASSERT_TRUE(standin.start()) << qPrintable(standin.errorString());
    const studiotest::StandinPointedEnv pointed(standin);
    {
        Studio studio({}, QStringLiteral("xcb"), Studio::SignIn::Stored, Guides::Fresh);
        ASSERT_TRUE(studio.started()) << qPrintable(studio.describe());

        // The intro comes after the sign-in, before the studio window.
        QString intro;
        ASSERT_TRUE(qovtest::waitUntil(
            [&] { return !(intro = introWindow(studio.pid())).isEmpty(); }, 60000))
            << "no intro window; " << windowList(studio.pid()) << qPrintable(studio.describe());
        keepWindow(intro, QStringLiteral("intro_1.png"));
        EXPECT_FALSE(studio.waitForMark("AfterLoginEnd", 500)) << "the pipeline ran past the intro";
        for (int page = 0; page < 4; ++page) {
            ASSERT_NO_FATAL_FAILURE(pressContinue(studio, intro, page));
        }
        ASSERT_TRUE(qovtest::waitUntil([&] { return !windowsOf(studio.pid()).contains(intro); }))
            << "the intro stays open after its last page";
        EXPECT_TRUE(guideConfirmed("newbie_guide"));

        ASSERT_TRUE(studio.waitUntilReady(60000)) << qPrintable(studio.describe());
        // One guide at a time: the tip first; the offer waits for it and for the plug-in
        // install question its button brings up.
        QString window;
        std::optional<QRect> balloon;
        QImage studioGrab;
        // The studio's window may be mapped a moment after the program reports ready.
        const bool tipShown = qovtest::waitUntil(
            [&] {
                window = studiotest::mainWindowOf(studio.pid());
                return !window.isEmpty()
                    && (balloon = balloonIn(studioGrab = studiotest::grabXWindow(window)))
                           .has_value();
            },
            30000);
        keep(studioGrab, QStringLiteral("studio_with_tip.png"));
        ASSERT_TRUE(tipShown) << "no video tip in the studio window; " << windowList(studio.pid())
                              << qPrintable(studio.describe());
        ASSERT_TRUE(studio.waitForLog("showGuideEntranceDialogIfNeeded called.", 30000))
            << qPrintable(studio.describe());
        EXPECT_TRUE(windowTitled(studio.pid(), kOfferTitle).isEmpty())
            << "the tour offer came up beside the tip";
        EXPECT_FALSE(guideConfirmed("rookie_guide"));
        EXPECT_FALSE(guideConfirmed("video_guide"));

        // 知道了: centred at the bottom of the balloon, inside its 14 px margin.
        const QPoint origin = geometryOf(window).topLeft();
        const QPoint ok = origin + QPoint(balloon->center().x(), balloon->bottom() - 14 - 17);
        ASSERT_TRUE(clickUntil([&] { return ok; }, [&] { return guideConfirmed("video_guide"); }))
            << "知道了 did not confirm the tip; " << qPrintable(studio.describe());
        EXPECT_TRUE(qovtest::waitUntil([&] {
            return !balloonIn(studiotest::grabXWindow(window)).has_value();
        })) << "the tip stays after 知道了";

        // A fresh home has no bridge plug-in: the install question comes, still without the
        // offer. 下次再说 is its grey button at the bottom left.
        QString question;
        ASSERT_TRUE(qovtest::waitUntil(
            [&] { return !(question = windowTitled(studio.pid(), kAlertTitle)).isEmpty(); }, 10000))
            << "no install question; " << windowList(studio.pid()) << qPrintable(studio.describe());
        keepWindow(question, QStringLiteral("install_question.png"));
        EXPECT_TRUE(windowTitled(studio.pid(), kOfferTitle).isEmpty())
            << "the tour offer came up beside the install question";
        const QRect questionFrame = geometryOf(question);
        ASSERT_TRUE(clickUntil(
            [&] { return QPoint(questionFrame.left() + 8 + 58, questionFrame.bottom() - 8 - 17); },
            [&] { return windowTitled(studio.pid(), kAlertTitle).isEmpty(); }))
            << "下次再说 did not close the question; " << qPrintable(studio.describe());

        QString offer;
        ASSERT_TRUE(qovtest::waitUntil(
            [&] { return !(offer = windowTitled(studio.pid(), kOfferTitle)).isEmpty(); }, 30000))
            << "no tour offer after the tip; " << qPrintable(studio.describe());
        keepWindow(offer, QStringLiteral("offer.png"));
        EXPECT_FALSE(guideConfirmed("rookie_guide"));

        // 不用了: the grey button at the bottom left of the offer.
        const QRect offerFrame = geometryOf(offer);
        ASSERT_TRUE(clickUntil(
            [&] { return QPoint(offerFrame.left() + 8 + 58, offerFrame.bottom() - 8 - 17); },
            [&] { return guideConfirmed("rookie_guide"); }))
            << "不用了 did not decline the tour; " << qPrintable(studio.describe());
        EXPECT_TRUE(
            qovtest::waitUntil([&] { return windowTitled(studio.pid(), kOfferTitle).isEmpty(); }));
        // Declining hands over to the tip, which is confirmed already.
        EXPECT_FALSE(balloonIn(studiotest::grabXWindow(window)).has_value());
        EXPECT_TRUE(guideConfirmed("newbie_guide"));
        EXPECT_TRUE(guideConfirmed("rookie_guide"));
        EXPECT_TRUE(guideConfirmed("video_guide"));
    }

    // The next run in the same home: none of the three.
    Studio again({}, QStringLiteral("xcb"), Studio::SignIn::Stored, Guides::Kept);
    ASSERT_TRUE(again.waitUntilReady(60000))
        << "held up at start; " << qPrintable(again.describe());
    ASSERT_TRUE(again.waitForLog("showGuideEntranceDialogIfNeeded called.", 30000)
        && again.waitForLog("showGuideDialogIfNeeded called.", 30000))
        << qPrintable(again.describe());
    const QString window = studiotest::mainWindowOf(again.pid());
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            return studiotest::countIn(studiotest::grabXWindow(window),
                       QRect(0, 0, 400, kTopBarHeight),
                       [](QColor c) { return c.lightness() > 120; })
                > 0;
        },
        20000))
        << "the studio window does not paint; " << qPrintable(again.describe());
    keepWindow(window, QStringLiteral("studio_again.png"));
    EXPECT_TRUE(introWindow(again.pid()).isEmpty());
    EXPECT_TRUE(windowTitled(again.pid(), kOfferTitle).isEmpty());
    EXPECT_FALSE(balloonIn(studiotest::grabXWindow(window)).has_value());
}

class FeedbackProcessTest : public GuidesProcessTest
{
protected:
    QJsonArray recordedFeedback()
    {
        QByteArray body;
        if (!m_running.standin().control(
                "GET", QStringLiteral("/__standin/user/feedback"), {}, 200, &body))
            return {};
        return QJsonDocument::fromJson(body).object().value(QStringLiteral("feedback")).toArray();
    }

    studiotest::StandinStudio m_running;
};

TEST_F(FeedbackProcessTest, AReportWithOnePictureReachesTheStandinWithThisRunsLog)
{
    const QString picture = m_scratch.filePath(QStringLiteral("screen.png"));
    QImage shot(120, 80, QImage::Format_RGB32);
    shot.fill(QColor(0x40, 0x80, 0xC0));
    ASSERT_TRUE(shot.save(picture, "PNG"));

    const QString problem = m_running.start();
    ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
    Studio &studio = m_running.studio();
    const QString window = m_running.window();

    // 帮助 is the fourth title of the top bar.
    QList<QRect> titles;
    ASSERT_TRUE(qovtest::waitUntil(
        [&] { return (titles = menuTitlesIn(studiotest::grabXWindow(window))).size() == 4; },
        20000))
        << "no four menu titles in the top bar; " << qPrintable(studio.describe());
    const QPoint help = geometryOf(window).topLeft() + titles.at(3).center();
    // The menu: the window that opens below the title.
    QString menu;
    const auto menuOpen = [&] {
        menu.clear();
        for (const QString &w : windowsOf(studio.pid())) {
            const QRect frame = geometryOf(w);
            if (w != window && frame.left() <= help.x() && frame.right() >= help.x()
                && frame.top() > help.y())
                menu = w;
        }
        return !menu.isEmpty();
    };
    ASSERT_TRUE(clickUntil([&] { return help; }, menuOpen))
        << "帮助 did not open its menu; " << qPrintable(studio.describe());
    // Its first entry is 问题反馈; the keys go again only while the menu still shows.
    QString dialog;
    const auto dialogShown = [&] {
        dialog = windowTitled(studio.pid(), kFeedbackTitle);
        return !dialog.isEmpty() && geometryOf(dialog).size() == kFeedbackSize;
    };
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            if (dialogShown())
                return true;
            if (menuOpen())
                xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")});
            return qovtest::waitUntil(dialogShown, 3000);
        },
        30000))
        << "问题反馈 did not open the dialog; " << windowList(studio.pid())
        << qPrintable(studio.describe());

    // The screenshot frame is the #343740 field below the description; the title strip, in the
    // same colour, lies above the searched band.
    const QRect frame = geometryOf(dialog);
    QImage grab;
    QRect screenshots;
    QRect description;
    ASSERT_TRUE(qovtest::waitUntil([&] {
        grab = studiotest::grabXWindow(dialog);
        if (grab.isNull())
            return false;
        screenshots = boxOf(grab, QRect(0, 300, frame.width() / 2, 220),
            [](QColor c) { return qovtest::channelDistance(c, QColor(0x34, 0x37, 0x40)) <= 3; });
        description = boxOf(grab, QRect(0, 60, frame.width(), 260),
            [](QColor c) { return qovtest::channelDistance(c, QColor(0x20, 0x22, 0x26)) <= 3; });
        return screenshots.width() > 200 && description.width() > 400;
    })) << "the dialog shows no screenshot field or description box";
    keep(grab, QStringLiteral("feedback_empty.png"));

    const QString staging = FileManager::getFeedbackFolderPath();
    const auto stagedFiles
        = [&] { return QDir(staging).entryList(QDir::Files | QDir::NoDotAndDotDot); };
    QString chooser;
    ASSERT_TRUE(clickUntil([&] { return frame.topLeft() + screenshots.center(); },
        [&] { return !(chooser = windowTitled(studio.pid(), kPictureDialogTitle)).isEmpty(); }))
        << "the screenshot field opened no file dialog; " << qPrintable(studio.describe());
    studiotest::typeAndReturn(chooser, picture);
    ASSERT_TRUE(qovtest::waitUntil([&] { return stagedFiles().size() == 1; }, 10000))
        << "the picture was not taken: staged " << qPrintable(stagedFiles().join(", "));
    const QString pictureCopy = QStringLiteral("Feedback/") + stagedFiles().value(0);

    xdotool({QStringLiteral("mousemove"), QString::number(frame.left() + description.center().x()),
        QString::number(frame.top() + description.center().y()), QStringLiteral("click"),
        QStringLiteral("1")});
    xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), kDescription});
    keepWindow(dialog, QStringLiteral("feedback_filled.png"));

    // 提交, at the right of the bottom bar.
    const QPoint submit(frame.right() - 14 - 58, frame.bottom() - 14 - 17);
    // Taken once the chosen log is staged (it stays there after the send); clicked no more
    // after that, so no second report goes.
    const auto logStaged = [&] {
        return !QDir(staging).entryList({QStringLiteral("*.qovlog")}, QDir::Files).isEmpty();
    };
    ASSERT_TRUE(clickUntil([&] { return submit; }, logStaged))
        << "提交 did not start a submission; " << qPrintable(studio.describe());
    ASSERT_TRUE(qovtest::waitUntil([&] { return !recordedFeedback().isEmpty(); }, 60000))
        << "no feedback reached the stand-in; " << qPrintable(studio.describe());

    const QJsonArray recorded = recordedFeedback();
    ASSERT_EQ(recorded.size(), 1);
    const QJsonObject body = recorded.at(0).toObject().value(QStringLiteral("body")).toObject();
    EXPECT_EQ(body.value(QStringLiteral("kind")).toInt(), 1);
    EXPECT_EQ(body.value(QStringLiteral("desc")).toString(), kDescription);
    const QJsonArray resource = body.value(QStringLiteral("resource")).toArray();
    ASSERT_EQ(resource.size(), 1);

    const QByteArray archive = m_running.standin().fetchStored(resource.at(0).toString());
    ASSERT_FALSE(archive.isEmpty()) << "the archive is not in the storage";
    const QString zipPath = m_scratch.filePath(QStringLiteral("feedback.zip"));
    QFile zip(zipPath);
    ASSERT_TRUE(zip.open(QIODevice::WriteOnly) && zip.write(archive) == archive.size());
    zip.close();
    const studiotest::ToolRun listing
        = studiotest::runTool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zipPath});
    ASSERT_EQ(listing.exitCode, 0) << qPrintable(listing.output);
    QStringList entries = listing.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    entries.sort();
    const QString log = QStringLiteral("Feedback/") + QFileInfo(studio.logFile()).fileName();
    ASSERT_EQ(entries.size(), 3) << qPrintable(entries.join(", "));
    EXPECT_EQ(entries.at(0), QStringLiteral("Feedback/"));
    EXPECT_TRUE(entries.contains(log))
        << qPrintable(entries.join(", ")) << " lacks " << qPrintable(log);
    EXPECT_TRUE(entries.contains(pictureCopy)) << qPrintable(entries.join(", "));
}

} // namespace
