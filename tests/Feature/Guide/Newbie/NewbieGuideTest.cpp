/*
 * Runs the first-start guide through its shared manager and the real page widget, then checks the
 * flag, signals, log lines and pixels that result. A test shows the guide, finds the page among
 * the application's top-level windows and reaches its children by object name. The manager's page
 * index carries over between tests, so the fixture sets it to 0 first and afterwards closes any
 * page still open. Analytics events are counted from the log, so the capture has to exist before
 * the step that records them.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/WindowControl/WindowsWindowControlButtons.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSStagedAnalytics.h"
#include "Feature/Guide/Newbie/NewbieGuideDataModel.h"
#include "Feature/Guide/Newbie/NewbieGuideDescriptionEntry.h"
#include "Feature/Guide/Newbie/NewbieGuideDescriptionWidget.h"
#include "Feature/Guide/Newbie/NewbieGuideManager.h"
#include "Feature/Guide/Newbie/NewbieGuidePage.h"
#include "support/ColourProbe.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

class NewbieGuideTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // Events stay in this home's staging file and are logged as they are recorded.
        m_analytics = std::make_unique<SVSStagedAnalytics>();
        // The event counts are read from log lines, so a switched-off recorder should stop the
        // test here instead of showing up later as a wrong count.
        ASSERT_TRUE(m_analytics->isOn());
        guide()->setCurrentPageIndex(0);
    }

    void TearDown() override
    {
        // Closing only schedules the deletion. Without the wait, the next test could still find
        // this page among the top-level windows.
        if (QPointer<NewbieGuidePage> open = page()) {
            open->close();
            EXPECT_TRUE(qovtest::waitUntil([&] { return open.isNull(); }));
        }
        m_analytics.reset();
    }

    static NewbieGuideManager *guide() { return NewbieGuideManager::instance(); }

    // Gives null when no page exists. A page that was closed but not yet deleted is still listed,
    // so wait for its deletion before looking for a new one.
    static NewbieGuidePage *page()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<NewbieGuidePage *>(window))
                return found;
        }
        return nullptr;
    }

    // Matches by substring: an event whose name merely begins with the given one is counted too.
    static int eventCount(const LogCapture &log, const QString &name)
    {
        return int(log.messages().filter(QStringLiteral("sensors event data: ") + name).size());
    }

    // The rows that are left once the replaced ones have really gone.
    static QStringList rowTexts(NewbieGuidePage *open)
    {
        // Replaced rows stay children of the widget until their deferred deletion is delivered,
        // and no event loop runs here to do it. The null receiver delivers it for every object, a
        // closed page included, so call this only while the page is open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList texts;
        const auto *rows = open->findChild<NewbieGuideDescriptionWidget *>("descriptionWidget");
        for (const auto *entry : rows->findChildren<NewbieGuideDescriptionEntry *>())
            texts << entry->content();
        return texts;
    }

    // The click is delivered before the call returns, so callers check the new page index without
    // waiting.
    static void clickNext(NewbieGuidePage *open)
    {
        QTest::mouseClick(open->findChild<CommonButton *>("nextButton"), Qt::LeftButton);
    }

    std::unique_ptr<SVSStagedAnalytics> m_analytics;
};

// Four clicks make a full run: those at index 0, 1 and 2 turn the page, the one at index 3
// confirms and closes. The finished signal must therefore still be at zero before each click.
TEST_F(NewbieGuideTest, ReadToTheEndTheRowsFollowEachPageAndTheGuideEndsOnce)
{
    LogCapture log;
    ASSERT_TRUE(guide()->needToShow());
    QSignalSpy finished(guide(), &NewbieGuideManager::finished);

    guide()->showGuide();

    QPointer<NewbieGuidePage> open = page();
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->isVisible());
    EXPECT_TRUE(guide()->isNewbieGuideRunning());
    const auto *title = open->findChild<QLabel *>("titleLabel");
    const NewbieGuideDataModel *pages = guide()->dataModel();
    // Fatal because the loop indexes the four-entry array below by page.
    ASSERT_EQ(pages->count(), 4);
    const int rowCounts[] = {3, 2, 2, 2};
    for (qsizetype index = 0; index < pages->count(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(guide()->currentPageIndex(), index);
        EXPECT_EQ(title->text(), pages->getData(index).title);
        EXPECT_EQ(rowTexts(open), pages->getData(index).descriptions);
        EXPECT_EQ(rowTexts(open).size(), rowCounts[index]) << "replaced, never appended";
        EXPECT_EQ(finished.count(), 0);
        clickNext(open);
    }

    EXPECT_EQ(eventCount(log, "IntroStart"), 1);
    EXPECT_EQ(eventCount(log, "IntroEnd"), 1);
    EXPECT_TRUE(guide()->hasBeenConfirmed());
    EXPECT_FALSE(guide()->needToShow());
    EXPECT_EQ(finished.count(), 1);
    ASSERT_TRUE(qovtest::waitUntil([&] { return open.isNull(); })) << "deletes itself";
    EXPECT_FALSE(guide()->isNewbieGuideRunning());
    // Counted again after the deletion, to show that destroying the page does not emit the signal
    // a second time.
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(NewbieGuideTest, ClosingOnTheFirstPageConfirmsTheGuideWithoutTheEndEvent)
{
    const struct
    {
        const char *how;
        std::function<void(NewbieGuidePage *)> close;
    } cases[] = {
        {"the window's close button",
            [](NewbieGuidePage *open) {
                auto *buttons
                    = open->findChild<WindowsWindowControlButtons *>("winWindowControlButtons");
                // A fatal check inside a lambda leaves only the lambda. The test goes on, and the
                // counts after the call then fail as well.
                ASSERT_NE(buttons, nullptr);
                auto *close = qobject_cast<QAbstractButton *>(
                    buttons->getButton(BaseWindowControlButtons::CloseButton));
                ASSERT_NE(close, nullptr);
                EXPECT_TRUE(close->isVisible());
                QTest::mouseClick(close, Qt::LeftButton);
            }},
        {"a system close", [](NewbieGuidePage *open) { open->close(); }},
        {"closed twice before it is gone",
            [](NewbieGuidePage *open) {
                open->close();
                // The page still exists here, as its deletion is deferred, so this second close
                // reaches a live window and must not finish the guide again.
                open->close();
            }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        // The previous case left the flag set. Clearing it lets the later check prove that this
        // way of closing sets it.
        guide()->setHasBeenConfirmed(false);
        LogCapture log;
        QSignalSpy finished(guide(), &NewbieGuideManager::finished);
        guide()->showGuide();
        QPointer<NewbieGuidePage> open = page();
        ASSERT_NE(open, nullptr);

        c.close(open);

        EXPECT_EQ(finished.count(), 1);
        EXPECT_TRUE(guide()->hasBeenConfirmed());
        EXPECT_EQ(eventCount(log, "IntroStart"), 1);
        EXPECT_EQ(eventCount(log, "IntroEnd"), 0);
        ASSERT_TRUE(qovtest::waitUntil([&] { return open.isNull(); }));
        EXPECT_EQ(finished.count(), 1);
    }
}

TEST_F(NewbieGuideTest, ShowingIfNeededFinishesAtOnceWhenConfirmedAndShowsOtherwise)
{
    // Spelled out: the flag's place is what stored homes and the process tests rely on.
    EXPECT_EQ(NewbieGuideManager::configPath(),
        FileManager::getUserDefaultsFolderPath() + QStringLiteral("/newbie_guide"));
    // Written straight to the store instead of through the manager's setter, which proves that the
    // manager reads this very place.
    UserDefaults::setBool(NewbieGuideManager::configPath(), QStringLiteral("newbie_guide_ini"),
        QStringLiteral("has_been_confirmed"), true);
    ASSERT_TRUE(guide()->hasBeenConfirmed());
    QSignalSpy finished(guide(), &NewbieGuideManager::finished);
    guide()->showGuideIfNeeded();
    EXPECT_EQ(finished.count(), 1) << "synchronously";
    EXPECT_FALSE(guide()->isNewbieGuideRunning());
    EXPECT_EQ(page(), nullptr);

    guide()->setHasBeenConfirmed(false);
    guide()->showGuideIfNeeded();
    // Still 1 from the first call: showing the page does not count as finishing.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(guide()->isNewbieGuideRunning());
    EXPECT_NE(page(), nullptr);
}

TEST_F(NewbieGuideTest, ShowingAgainAfterARunStartsOnTheFirstPage)
{
    guide()->showGuide();
    QPointer<NewbieGuidePage> first = page();
    ASSERT_NE(first, nullptr);
    clickNext(first);
    clickNext(first);
    ASSERT_EQ(guide()->currentPageIndex(), 2);
    first->close();
    // The guide counts as running while its page exists, and showing it then is refused.
    ASSERT_TRUE(qovtest::waitUntil([&] { return first.isNull(); }));
    ASSERT_TRUE(guide()->hasBeenConfirmed());

    // Attached after the first run, so it sees only the step from index 2 back to 0, which is one
    // change.
    QSignalSpy indexChanged(guide(), &NewbieGuideManager::currentPageIndexChanged);
    guide()->showGuide();

    NewbieGuidePage *second = page();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(guide()->currentPageIndex(), 0);
    EXPECT_EQ(indexChanged.count(), 1);
    EXPECT_EQ(
        second->findChild<QLabel *>("titleLabel")->text(), guide()->dataModel()->getData(0).title);
    EXPECT_EQ(rowTexts(second).size(), 3);
    EXPECT_TRUE(guide()->hasBeenConfirmed()) << "the flag is never taken back";
}

TEST_F(NewbieGuideTest, MisuseIsLoggedAndChangesNothing)
{
    guide()->showGuide();
    NewbieGuidePage *open = page();
    ASSERT_NE(open, nullptr);

    LogCapture log;
    guide()->showGuide();
    EXPECT_TRUE(log.contains("!isNewbieGuideRunning()"));
    int pages = 0;
    // Counted by hand because the page() helper stops at the first match and would hide a second
    // window.
    for (QWidget *window : QApplication::topLevelWidgets())
        pages += qobject_cast<NewbieGuidePage *>(window) ? 1 : 0;
    EXPECT_EQ(pages, 1);

    guide()->setCurrentPageIndex(3);
    // Emitted directly, since a click on the last page would end the guide. With four pages the
    // condition reads 3 < 3, so the request is refused and the index stays.
    emit open->nextAsked();
    EXPECT_TRUE(log.contains("currentPageIndex() < dataModel()->count() - 1"));
    EXPECT_EQ(guide()->currentPageIndex(), 3);

    // The nearest values outside the valid range 0 to 3. Each must log the failed condition and
    // yield an empty page.
    for (const qsizetype index : {qsizetype(-1), qsizetype(4)}) {
        log.clear();
        const NewbieGuidePageData &blank = guide()->dataModel()->getData(index);
        EXPECT_TRUE(log.contains("index >= 0 && index < count()")) << index;
        EXPECT_TRUE(blank.title.isEmpty());
        EXPECT_TRUE(blank.descriptions.isEmpty());
    }
}

TEST_F(NewbieGuideTest, ThePageIsAFixedModalFramelessWindow)
{
    guide()->showGuide();
    NewbieGuidePage *open = page();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->size(), QSize(440, 600));
    EXPECT_EQ(open->minimumSize(), open->maximumSize());
    EXPECT_EQ(open->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(open->windowFlags().testFlag(Qt::FramelessWindowHint));
    // The waits for a page to disappear after closing depend on this attribute.
    EXPECT_TRUE(open->testAttribute(Qt::WA_DeleteOnClose));
    const auto *next = open->findChild<CommonButton *>("nextButton");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->text(), QStringLiteral("继续"));
    EXPECT_EQ(next->size(), QSize(200, 34));
    auto *buttons = open->findChild<WindowsWindowControlButtons *>("winWindowControlButtons");
    ASSERT_NE(buttons, nullptr);
    // Compares the whole set, so an added minimise or maximise button would fail too.
    EXPECT_EQ(buttons->buttons(),
        BaseWindowControlButtons::WindowButtons(BaseWindowControlButtons::CloseButton));
}

TEST_F(NewbieGuideTest, TheContentFrameShowsThePagePictureElseTheRootColour)
{
    guide()->showGuide();
    NewbieGuidePage *open = page();
    ASSERT_NE(open, nullptr);
    for (qsizetype index = 0; index < guide()->dataModel()->count(); ++index) {
        SCOPED_TRACE(index);
        // Set on the manager, not by clicks: the open page has to follow the index by itself.
        guide()->setCurrentPageIndex(index);
        const QImage grab = open->grab().toImage();
        const auto *frame = open->findChild<QWidget *>("contentFrame");
        ASSERT_NE(frame, nullptr);
        // In the frame's left margin, clear of every child and of the corners.
        const QPoint probe(8, frame->height() / 2);
        const QImage art(guide()->dataModel()->getData(index).backgroundImage);
        // The probe is scaled from frame to picture coordinates. If the picture is twice as wide
        // as the frame, x = 8 reads its column 16.
        const QColor expected = art.isNull()
            ? QColor(0x20, 0x22, 0x26)
            : art.pixelColor(probe.x() * art.width() / frame->width(),
                probe.y() * art.height() / frame->height());
        // The grab is in device pixels while widget positions are logical, so at a ratio of 2 the
        // point (8, 300) is read at (16, 600).
        const QPoint onPage = frame->mapTo(open, probe) * grab.devicePixelRatio();
        // The drawn picture is resampled but the expected pixel comes from the source, so the
        // colours need only be close.
        EXPECT_LE(qovtest::channelDistance(grab.pixelColor(onPage), expected), 24)
            << (art.isNull() ? "no picture: the root frame shows" : "the stretched picture");
    }
}

// Setting the same text again must stay silent. Only a real change emits the signal, once, and
// updates the label.
TEST(NewbieGuideDescriptionEntryTest, TheContentChangesOnlyWhenItDiffers)
{
    NewbieGuideDescriptionEntry entry(QStringLiteral("一"));
    EXPECT_EQ(entry.content(), QStringLiteral("一"));
    EXPECT_EQ(entry.findChild<QLabel *>("contentLabel")->text(), QStringLiteral("一"));
    QSignalSpy changed(&entry, &NewbieGuideDescriptionEntry::contentChanged);
    entry.setContent(QStringLiteral("一"));
    EXPECT_EQ(changed.count(), 0);
    entry.setContent(QStringLiteral("二"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(entry.findChild<QLabel *>("contentLabel")->text(), QStringLiteral("二"));
}

} // namespace
