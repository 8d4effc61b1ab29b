/*
 * Tests the guide page and its parts against the one shared guide manager: the step dots, the
 * navigator, the leave dialog, link handling and the picture card. Tests set the step on the
 * manager and check how the widgets follow it, while clicks are observed as signals. Since the
 * manager and its model outlive a single test, the fixture puts the step back to 0 and deletes the
 * model after each one. Pages that close themselves are held by QPointer, and deferred deletions
 * are flushed by hand before the pointer is checked.
 */
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Feature/Guide/Rookie/RookieGuideDataModel.h"
#include "Feature/Guide/Rookie/RookieGuideManager.h"
#include "Feature/Guide/Rookie/RookieGuidePage.h"
#include "Feature/Guide/Rookie/RookieGuidePageIndicator.h"
#include "Feature/Guide/Rookie/RookieGuidePageNavigator.h"
#include "Feature/Guide/Rookie/RookieGuidePageTopCard.h"
#include "Platform/LaunchServices/UrlOpener.h"
#include "support/AlertClicker.h"
#include "support/AnimatedGif.h"
#include "support/ColourProbe.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace rookiepage_test {
namespace {

// Expected dot colours for steps before, at and after the current one.
const QColor kDone(0xC7, 0xC3, 0xFB);
const QColor kCurrent(0x90, 0x87, 0xF6);
const QColor kAhead(0xD0, 0xD2, 0xD6);

class RookieGuidePageTest : public TempHomeTest
{
protected:
    void SetUp() override { guide()->setCurrentPageIndex(0); }

    // The order matters: the host goes first and takes a page still open with it, then leftover
    // dialogs, then objects waiting in deleteLater(). The model goes only after them, so that no
    // widget of the test is left using its movies.
    void TearDown() override
    {
        m_host.reset();
        // topLevelWidgets() returns a list of its own, so deleting a dialog does not upset the
        // loop.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<CommonAlertDialog *>(widget))
                delete widget;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Each test builds the steps afresh; movies changed by a test go with the model.
        delete guide()->dataModel();
        guide()->setCurrentPageIndex(0);
    }

    static RookieGuideManager *guide() { return RookieGuideManager::instance(); }

    // A page over a plain host window, as the manager lays it over the studio.
    QPointer<RookieGuidePage> openPage()
    {
        // Assigning a new host destroys the previous one together with any page that is still its
        // child.
        m_host = std::make_unique<QWidget>();
        m_host->resize(800, 600);
        m_host->show();
        auto *page = new RookieGuidePage(m_host.get());
        page->show();
        // Returned as a QPointer because the page can delete itself; callers then see null instead
        // of a dangling pointer.
        return page;
    }

    std::unique_ptr<QWidget> m_host;
};

// The first dot column of each run of painted pixels along the dots' middle row.
QList<int> dotStarts(const QImage &image)
{
    QList<int> starts;
    bool inside = false;
    for (int x = 0; x < image.width(); ++x) {
        // Row 5 is the middle of a 10 pixel high indicator. Pixels at or below half opacity count
        // as gap, so the soft edge of a dot neither starts a run early nor joins two dots.
        const bool painted = qAlpha(image.pixel(x, 5)) > 128;
        if (painted && !inside)
            starts.append(x);
        // Remembering the previous column makes a run count once: paint at columns 0 to 9 and
        // again from 17 gives 0 and 17.
        inside = painted;
    }
    return starts;
}

TEST_F(RookieGuidePageTest, IndicatorColoursTheStepsAroundTheCurrentOne)
{
    // With index 2, dots 0 and 1 are done, dot 2 is current and dots 3 to 5 lie ahead.
    guide()->setCurrentPageIndex(2);
    RookieGuidePageIndicator indicator;
    ASSERT_EQ(indicator.sizeHint(), QSize(110, 10));
    indicator.resize(indicator.sizeHint());
    QImage image(indicator.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    indicator.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());

    // The starts match multiples of 16 2/3 rounded to whole pixels: 2 x 16.67 = 33.3 gives 33, and
    // 4 x 16.67 = 66.7 gives 67.
    const QList<int> expectedStarts {0, 17, 33, 50, 67, 83};
    EXPECT_EQ(dotStarts(image), expectedStarts);
    const QColor expected[] = {kDone, kDone, kCurrent, kAhead, kAhead, kAhead};
    for (int i = 0; i < 6; ++i) {
        // Five columns into the dot is clear of its blended edge, so the colour can be compared
        // with a tolerance of only 2 per channel.
        const QColor centre = image.pixelColor(expectedStarts[i] + 5, 5);
        EXPECT_LE(qovtest::channelDistance(centre, expected[i]), 2)
            << "dot " << i << " is " << centre.name().toStdString();
    }
}

TEST_F(RookieGuidePageTest, NavigatorButtonsFollowTheStep)
{
    struct Case
    {
        int step;
        bool prevShown;
        const char *nextText;
        bool finishes;
    };
    // The first step has no way back, a middle step has both ways, and step 5, the last of six,
    // turns the next button into the finish button.
    const Case cases[] = {
        {0, false, "下一步", false},
        {2, true, "下一步", false},
        {5, true, "完成引导", true},
    };
    RookieGuidePageNavigator navigator;
    QSignalSpy next(&navigator, &RookieGuidePageNavigator::nextAsked);
    QSignalSpy finish(&navigator, &RookieGuidePageNavigator::finishAsked);
    QSignalSpy prev(&navigator, &RookieGuidePageNavigator::prevAsked);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        guide()->setCurrentPageIndex(c.step);
        // isHidden() tells whether the button itself was hidden. isVisible() would be false in
        // every row, because the navigator has not been shown yet.
        EXPECT_EQ(!navigator.prevButton()->isHidden(), c.prevShown);
        EXPECT_EQ(navigator.nextButton()->text(), QString::fromUtf8(c.nextText));
        // The same spies serve every row, so they are emptied to count just the click that
        // follows. The prev spy needs no clearing, as that button is first clicked after the loop.
        next.clear();
        finish.clear();
        navigator.nextButton()->click();
        EXPECT_EQ(next.count(), c.finishes ? 0 : 1);
        EXPECT_EQ(finish.count(), c.finishes ? 1 : 0);
    }
    navigator.prevButton()->click();
    EXPECT_EQ(prev.count(), 1);
    // The step never moves by itself: only the manager's answer changes it.
    EXPECT_EQ(guide()->currentPageIndex(), 5);

    // Wider than needed: back at the left, the dots centred, next at the right, all at the bottom.
    navigator.resize(navigator.sizeHint() + QSize(60, 6));
    // Qt holds back the resize event of a hidden widget until it is shown, so the geometry is read
    // only after this.
    navigator.show();
    const QRect area = navigator.rect();
    EXPECT_EQ(navigator.prevButton()->geometry().bottomLeft(), QPoint(0, area.bottom()));
    EXPECT_EQ(navigator.nextButton()->geometry().bottomRight(), area.bottomRight());
    EXPECT_EQ(navigator.indicator()->geometry().center(), area.center());
    // The 110 is the width of the dots, as the indicator's own test expects it; the hint leaves no
    // extra space between the three parts.
    EXPECT_EQ(navigator.sizeHint().width(),
        navigator.prevButton()->sizeHint().width() + navigator.nextButton()->sizeHint().width()
            + 110);
}

TEST_F(RookieGuidePageTest, LeaveDialogConfirmsOrCancels)
{
    struct Case
    {
        // Index into the dialog's buttons, in the order of the texts checked below: 0 cancels, 1
        // confirms.
        int button;
        bool leaves;
    };
    for (const Case c : {Case {0, false}, Case {1, true}}) {
        SCOPED_TRACE(c.button);
        QPointer<RookieGuidePage> page = openPage();
        QSignalSpy exits(page.data(), &RookieGuidePage::exitAsked);
        // Set up before the close button is pressed, so that it is already there when the dialog
        // appears.
        AlertClicker clicker(QStringLiteral("rookieGuideExitAlert"), c.button);
        page->topCard()->closeButton()->click();
        ASSERT_TRUE(clicker.waitClicked());
        EXPECT_EQ(clicker.title(), QStringLiteral("您确定退出新手引导吗？"));
        EXPECT_EQ(
            clicker.buttonTexts(), (QStringList {QStringLiteral("取消"), QStringLiteral("确定")}));
        QCoreApplication::processEvents();
        // processEvents() can leave objects marked by deleteLater() alive, so they are flushed
        // here; otherwise the null check below could still find the page.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The spy is a separate object and keeps its count even when the page that sent the signal
        // is gone.
        EXPECT_EQ(exits.count(), c.leaves ? 1 : 0);
        EXPECT_EQ(page.isNull(), c.leaves);
        if (page) {
            EXPECT_TRUE(page->isVisible());
        }
        // After a cancel the page is still open; dropping the host removes it before the next
        // round.
        m_host.reset();
    }
}

TEST_F(RookieGuidePageTest, PageForwardsRequestsAndClosesBeforeFinishIsHandled)
{
    QPointer<RookieGuidePage> page = openPage();
    EXPECT_EQ(page->topCard()->size(), QSize(300, 260));
    QSignalSpy restart(page.data(), &RookieGuidePage::restartAsked);
    QSignalSpy prev(page.data(), &RookieGuidePage::prevAsked);
    QSignalSpy next(page.data(), &RookieGuidePage::nextAsked);
    // Step 3 lies in the middle, so the back button is available and the next button asks for the
    // next step, not for the finish.
    guide()->setCurrentPageIndex(3);
    page->topCard()->restartButton()->click();
    EXPECT_EQ(restart.count(), 1);
    page->navigator()->prevButton()->click();
    page->navigator()->nextButton()->click();
    EXPECT_EQ(prev.count(), 1);
    EXPECT_EQ(next.count(), 1);

    // Content follows the step.
    const RookieGuidePageData step = guide()->dataModel()->getData(3);
    EXPECT_EQ(page->titleLabel()->text(), step.title);
    EXPECT_EQ(page->descriptionLabel()->text(), step.styledDescription());

    guide()->setCurrentPageIndex(5);
    bool closedFirst = false;
    // The lambda runs directly while the signal is being emitted, so it records whether the page
    // was already hidden at that moment. Checking after the click could not tell the order.
    QObject::connect(page.data(), &RookieGuidePage::finishAsked, page.data(),
        [&] { closedFirst = !page->isVisible(); });
    // On the last step this same button sends finishAsked.
    page->navigator()->nextButton()->click();
    EXPECT_TRUE(closedFirst);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
}

TEST_F(RookieGuidePageTest, LinksGoToTheOneOpener)
{
    QList<QUrl> opened;
    // Collects the links in a local list instead of passing them on; returning true reports the
    // link as handled.
    UrlOpener::setUrlHandler([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    QPointer<RookieGuidePage> page = openPage();
    // With this off, QLabel does not open a link itself but emits linkActivated, which is how the
    // page gets to route it.
    EXPECT_FALSE(page->descriptionLabel()->openExternalLinks());
    emit page->descriptionLabel()->linkActivated(QStringLiteral("https://example.org/community"));
    // The handler refers to the local list, so it has to be removed before the list goes out of
    // scope.
    UrlOpener::setUrlHandler({});
    EXPECT_EQ(opened, QList<QUrl> {QUrl(QStringLiteral("https://example.org/community"))});
}

TEST_F(RookieGuidePageTest, CardWithoutAPictureIsWhite)
{
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("broken.webp"));
    {
        // The inner block closes the file, which writes its content to disk before a movie tries
        // to read it.
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF but not a picture");
    }
    struct Case
    {
        const char *what;
        bool dropModel;
        bool logs;
    };
    // Two ways to have no picture: the movie disappears with the model, which is logged while
    // painting, or it exists but cannot be decoded, which is not. The second round uses
    // targetMovie(), so it relies on the guide having a model again after the first round deleted
    // it.
    for (const Case c : {Case {"model gone", true, true}, Case {"undecodable", false, false}}) {
        SCOPED_TRACE(c.what);
        RookieGuidePageTopCard card;
        card.resize(card.sizeHint());
        if (c.dropModel) {
            delete guide()->dataModel();
        } else {
            card.targetMovie()->stop();
            card.targetMovie()->setFileName(garbage);
            // The file was changed behind the card's back, so the card is told to look at its
            // movie again.
            card.sync();
        }
        // Capturing starts after the preparation, so only messages from painting are checked.
        LogCapture log;
        const QImage image = card.grab().toImage();
        EXPECT_EQ(log.contains(QStringLiteral("m_targetMovie")), c.logs);
        // Both samples must be pure white, so the shade may not reach as far down as row 150.
        EXPECT_EQ(image.pixelColor(150, 150), QColor(Qt::white));
        EXPECT_EQ(image.pixelColor(20, 250), QColor(Qt::white));
        // The shade darkens the top band, fading out downwards.
        EXPECT_LT(image.pixelColor(150, 3).red(), 170);
        EXPECT_GT(image.pixelColor(150, 40).red(), image.pixelColor(150, 3).red());
    }
}

TEST_F(RookieGuidePageTest, CardPaintsTheMovieFrameStretchedAndCachesIt)
{
    // 60 x 52 frames, left half one colour and right half another, per frame.
    const QList<QPair<QColor, QColor>> colours {
        {Qt::red, Qt::blue}, {Qt::green, Qt::red}, {Qt::blue, Qt::green}};
    QList<QImage> frames;
    // The frame is filled with the right colour first, then columns 0 to 29 are painted over with
    // the left one. On either side the three frames all differ, so a stale cached frame would be
    // noticed.
    for (const auto &[left, right] : colours) {
        QImage frame(60, 52, QImage::Format_RGB32);
        frame.fill(right);
        for (int y = 0; y < 52; ++y)
            for (int x = 0; x < 30; ++x)
                frame.setPixelColor(x, y, left);
        frames.append(frame);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("steps.gif"));
    ASSERT_TRUE(qovtest::writeAnimatedGif(path, frames, 2));

    QMovie *movie = guide()->dataModel()->getMovie(0);
    ASSERT_NE(movie, nullptr);
    // The file is set before the card is built, so the card sizes its cache by these three frames.
    movie->setFileName(path);
    RookieGuidePageTopCard card;
    card.resize(card.sizeHint());
    ASSERT_EQ(card.targetMovie(), movie);
    ASSERT_EQ(movie->frameCount(), 3);
    EXPECT_EQ(card.frameCacheCapacity(), 3);

    // A paused movie changes frame only through jumpToFrame(), so each grab shows the frame asked
    // for.
    movie->setPaused(true);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(movie->jumpToFrame(frame));
        const QImage image = card.grab().toImage();
        const auto &[left, right] = colours[frame];
        // On a card of 300 x 260 the frame is stretched five times each way: column 75 comes from
        // source column 15 and 225 from 45. The last sample, (295, 255), comes from the frame's
        // last column and row, which shows that the picture reaches the corner.
        EXPECT_LE(qovtest::channelDistance(image.pixelColor(75, 150), left), 8);
        EXPECT_LE(qovtest::channelDistance(image.pixelColor(225, 150), right), 8);
        EXPECT_LE(qovtest::channelDistance(image.pixelColor(295, 255), right), 8);
    }
    EXPECT_EQ(card.cachedFrameCount(), 3);

    // Another step's movie: the cache follows its frame count and the old movie rests.
    guide()->setCurrentPageIndex(1);
    EXPECT_NE(card.targetMovie(), movie);
    EXPECT_EQ(movie->state(), QMovie::NotRunning);
    // A movie may report a negative count when its frames cannot be counted; the capacity expected
    // then is 0.
    EXPECT_EQ(card.frameCacheCapacity(), std::max(0, card.targetMovie()->frameCount()));
}

} // namespace
} // namespace rookiepage_test
