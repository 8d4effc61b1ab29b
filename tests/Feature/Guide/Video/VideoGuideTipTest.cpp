/*
 * Tests the balloon tip that introduces the video guide, and the stored flag that decides whether
 * it is still due. Tests that depend on the studio are run alone in child processes: a visible
 * test starts a DISABLED_ partner by name, which an ordinary run skips. The child fixture builds
 * and shows the studio with the flag cleared, and the tests then drive the shared manager. They
 * check when a tip appears, where it sits under the user control, and what its button sets off.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QTest>

#include <cstdlib>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Component/DataManagement/FileManager.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRUserControl.h"
#include "Feature/Create/MainWindow/StudioWindowFixture.h"
#include "Feature/Guide/Video/VideoGuideBalloonTip.h"
#include "Feature/Guide/Video/VideoGuideManager.h"
#include "support/AlertClicker.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

using studiowindowtest::buildStudio;
using studiowindowtest::runAlone;

namespace {

// Object name by which the plugin question is told apart from other alert dialogs.
const QString kInstallQuestion = QStringLiteral("QOVBridgeInstallAskDialog");
const QString kSecondShowLine
    = QStringLiteral("showBallonTip called when m_balloonTip is not null.");

// Searches the whole tree below the studio, so a second tip is found even if the manager does not
// point to it.
QList<VideoGuideBalloonTip *> tipsOf(MainStudioWidget *studio)
{
    return studio->findChildren<VideoGuideBalloonTip *>();
}

// Only dialogs on screen count; one that was closed but not yet deleted is left out.
int visibleInstallQuestions()
{
    int n = 0;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<CommonAlertDialog *>(widget) && widget->isVisible()
            && widget->objectName() == kInstallQuestion) {
            ++n;
        }
    }
    return n;
}

// The button would also confirm: the next table row starts without a tip and with its own
// flag.
void dropTip(VideoGuideManager *manager)
{
    // Deleting null does nothing, so this also works for rows where no tip was shown.
    delete manager->balloonTip();
}

// Each child test gets the studio shown, as the prepare pipeline finds it.
class VideoGuideTipChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_studio = buildStudio();
        ASSERT_NE(m_studio, nullptr);
        // A new user, whose tip is still due (the studio is built as for one who has met it).
        m_manager->setHasBeenConfirmed(false);
        // A fixed size gives every test the same start; the events are then processed so that the
        // layout has settled.
        m_studio->resize(1440, 900);
        m_studio->show();
        QCoreApplication::processEvents();
    }

    MainStudioWidget *m_studio = nullptr;
    VideoGuideManager *m_manager = VideoGuideManager::instance();
};

} // namespace

TEST(VideoGuideManagerTest, FlagLivesInItsOwnUserDefaultsFile)
{
    // An instance of its own, apart from the shared one, is enough here because the flag lives in
    // the file.
    VideoGuideManager manager;
    EXPECT_EQ(VideoGuideManager::configPath(),
        FileManager::getUserDefaultsFolderPath() + QStringLiteral("/video_guide"));
    // A missing key reads as not confirmed.
    UserDefaults::remove(VideoGuideManager::configPath(), QStringLiteral("video_guide_ini"),
        QStringLiteral("has_been_confirmed"));
    EXPECT_FALSE(manager.hasBeenConfirmed());
    EXPECT_TRUE(manager.needToShow());

    manager.setHasBeenConfirmed(true);
    // Reads the stored value directly, so a flag kept only in the manager's memory would fail
    // here.
    EXPECT_TRUE(UserDefaults::getBool(VideoGuideManager::configPath(),
        QStringLiteral("video_guide_ini"), QStringLiteral("has_been_confirmed")));
    // A new manager sees the flag as well, so it outlives the object that set it.
    EXPECT_FALSE(VideoGuideManager().needToShow());

    manager.setHasBeenConfirmed(false);
    EXPECT_TRUE(manager.needToShow());
}

TEST(VideoGuideTipTest, WithoutAStudioNothingShows)
{
    runAlone("VideoGuideNoStudioChild.DISABLED_NoStudio");
}

TEST(VideoGuideNoStudioChild, DISABLED_NoStudio)
{
    // The test makes sense only while no studio has been built in this process, hence the separate
    // child.
    ASSERT_EQ(CreateManager::instance()->getMainStudioWidget(), nullptr);
    LogCapture log;
    VideoGuideManager::instance()->showBalloonTip();
    EXPECT_EQ(VideoGuideManager::instance()->balloonTip(), nullptr);
    // Exactly one warning: the failed show is reported, and reported once.
    EXPECT_EQ(log.count(QtWarningMsg), 1) << log.messages().join('\n').toStdString();
}

TEST(VideoGuideTipTest, FlagDecidesWhetherTheTipShows)
{
    runAlone("VideoGuideTipChild.DISABLED_FlagTable");
}

TEST_F(VideoGuideTipChild, DISABLED_FlagTable)
{
    // showBalloonTip() ignores the flag, while showBalloonTipIfNeeded() respects it. So the only
    // row without a tip is the confirmed one that asks whether it is needed.
    const struct
    {
        bool confirmed;
        bool ifNeeded;
        bool shows;
    } rows[] = {
        {false, true, true},
        {true, true, false},
        {true, false, true},
        {false, false, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << "confirmed " << row.confirmed << ", ifNeeded "
                                        << row.ifNeeded);
        m_manager->setHasBeenConfirmed(row.confirmed);
        if (row.ifNeeded)
            m_manager->showBalloonTipIfNeeded();
        else
            m_manager->showBalloonTip();
        // A QPointer, because the tip is deleted at the end of the row.
        QPointer<VideoGuideBalloonTip> tip = m_manager->balloonTip();
        EXPECT_EQ(tip != nullptr, row.shows);
        EXPECT_EQ(tipsOf(m_studio).size(), row.shows ? 1 : 0);
        if (tip) {
            EXPECT_TRUE(tip->isVisible());
            EXPECT_EQ(tip->parentWidget(), m_studio);
        }
        // Showing never touches the flag.
        EXPECT_EQ(m_manager->hasBeenConfirmed(), row.confirmed);
        dropTip(m_manager);
        EXPECT_EQ(m_manager->balloonTip(), nullptr);
    }
}

TEST(VideoGuideTipTest, SecondShowOnlyLogs)
{
    runAlone("VideoGuideTipChild.DISABLED_SecondShow");
}

TEST_F(VideoGuideTipChild, DISABLED_SecondShow)
{
    // Capturing starts before the first show, to prove that this one does not log the line.
    LogCapture log;
    m_manager->showBalloonTipIfNeeded();
    VideoGuideBalloonTip *first = m_manager->balloonTip();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(log.contains(kSecondShowLine));

    m_manager->showBalloonTipIfNeeded();
    m_manager->showBalloonTip();
    // The same pointer and a count of one mean that the existing tip was neither replaced nor
    // doubled.
    EXPECT_EQ(m_manager->balloonTip(), first);
    EXPECT_EQ(tipsOf(m_studio).size(), 1);
    // One debug line for each of the two repeated calls, whichever way the tip was asked for.
    EXPECT_EQ(log.messages(QtDebugMsg).filter(kSecondShowLine).size(), 2);
}

TEST(VideoGuideTipTest, ArrowFollowsTheUserControlAsTheStudioResizes)
{
    runAlone("VideoGuideTipChild.DISABLED_FollowsUserControl");
}

TEST_F(VideoGuideTipChild, DISABLED_FollowsUserControl)
{
    QWidget *control = m_studio->userControl();
    ASSERT_NE(control, nullptr);
    m_manager->showBalloonTip();
    VideoGuideBalloonTip *tip = m_manager->balloonTip();
    ASSERT_NE(tip, nullptr);

    // The texts and the button fit below the arrow's band and inside the balloon.
    EXPECT_EQ(tip->width(), 400);
    const QRect button = tip->okButton()->geometry();
    EXPECT_EQ(button.size(), QSize(116, 34));
    // At least about 14 pixels of balloon stay free below the button.
    EXPECT_LE(button.bottom(), tip->height() - 14);
    EXPECT_GE(tip->titleLabel()->y(), VideoGuideBalloonTip::kArrowHeight);
    EXPECT_GE(tip->titleLabel()->height(), tip->titleLabel()->fontMetrics().height());
    // The description needs room for two lines of text, the title for one.
    EXPECT_GE(tip->descriptionLabel()->height(),
        2 * tip->descriptionLabel()->fontMetrics().height());

    // The width grows once and then shrinks twice, while the height also changes both ways, so the
    // tip has to follow in every direction.
    for (const QSize size : {QSize(1200, 760), QSize(1600, 900), QSize(1366, 1000),
             QSize(1280, 720)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        m_studio->resize(size);
        QCoreApplication::processEvents();
        // If the window did not take the size, the round would not test what its trace says.
        ASSERT_EQ(m_studio->size(), size);

        // The control may sit deep inside other widgets, so its corner is mapped to studio
        // coordinates. The tip is a direct child of the studio, so its x() and y() are in those
        // already.
        const QPoint controlTop = control->mapTo(m_studio, QPoint(0, 0));
        const int centreX = controlTop.x() + control->width() / 2;
        const int bottom = controlTop.y() + control->height();
        // Halves are cut off: a control at x 1000 and 85 wide has its centre at 1042, not 1042.5.
        // One pixel of difference is therefore allowed.
        EXPECT_LE(std::abs(tip->x() + tip->width() / 2 - centreX), 1);
        EXPECT_EQ(tip->y(), bottom);

        // A few rows down the arrow is solid; beside it the studio shows through.
        const QImage grab = m_studio->grab().toImage();
        // On a scaled screen the grab has more pixels than the window has units: at ratio 2, point
        // (100, 50) is image pixel (200, 100).
        const qreal ratio = grab.devicePixelRatio();
        auto pixel = [&](int x, int y) {
            return QColor(grab.pixel(qRound(x * ratio), qRound(y * ratio)));
        };
        EXPECT_EQ(pixel(centreX, bottom + 3), QColor(Qt::black));
        // Three rows down the arrow is still narrow, so 12 pixels to either side must lie outside
        // it. Forty rows down the sample falls on the black balloon itself.
        EXPECT_NE(pixel(centreX - 12, bottom + 3), QColor(Qt::black));
        EXPECT_NE(pixel(centreX + 12, bottom + 3), QColor(Qt::black));
        EXPECT_EQ(pixel(centreX, bottom + 40), QColor(Qt::black));
    }
}

TEST(VideoGuideTipTest, GotItConfirmsAsksForThePluginOnceAndCloses)
{
    runAlone("VideoGuideTipChild.DISABLED_GotIt");
}

TEST_F(VideoGuideTipChild, DISABLED_GotIt)
{
    // The fixture has cleared the flag, so the tip is due.
    ASSERT_TRUE(m_manager->needToShow());
    m_manager->showBalloonTipIfNeeded();
    QPointer<VideoGuideBalloonTip> tip = m_manager->balloonTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->okButton()->text(), QStringLiteral("知道了"));

    LogCapture log;
    QTest::mouseClick(tip->okButton(), Qt::LeftButton);
    EXPECT_TRUE(m_manager->hasBeenConfirmed());
    // The question does not block: it is up before the tip is gone.
    EXPECT_EQ(visibleInstallQuestions(), 1);
    // The tip disappears only while events are processed, so the test waits until the QPointer
    // turns null.
    ASSERT_TRUE(qovtest::waitUntil([&] { return tip.isNull(); }));
    EXPECT_EQ(m_manager->balloonTip(), nullptr);
    EXPECT_TRUE(tipsOf(m_studio).isEmpty());
    // Closing the tip neither took the question away nor asked it again.
    EXPECT_EQ(visibleInstallQuestions(), 1);

    // Button 0 puts the question off, as the log line below confirms.
    AlertClicker later(kInstallQuestion, 0);
    ASSERT_TRUE(later.waitClicked());
    EXPECT_TRUE(log.contains(QStringLiteral("User has chosen to be asked next time.")));

    // The flag is set now, so asking again brings up no tip, and the file that keeps the flag
    // exists on disk.
    m_manager->showBalloonTipIfNeeded();
    EXPECT_EQ(m_manager->balloonTip(), nullptr);
    EXPECT_TRUE(QFileInfo(VideoGuideManager::configPath()).exists());
}
