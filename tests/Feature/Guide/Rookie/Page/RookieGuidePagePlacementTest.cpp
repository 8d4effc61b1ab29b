/*
 * Checks that the guide card keeps its place while the real studio window changes size. The outer
 * test starts the DISABLED_ test by name in a child process and judges it by exit code and output.
 * The child builds the studio, lays a page over it and compares the page's geometry with the
 * studio's after each resize.
 */
#include <QPointer>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Guide/Rookie/RookieGuidePage.h"
#include "support/ChildTest.h"
#include "support/QtWaiters.h"

namespace rookiepage_test {
namespace {

// The studio window lives for the rest of its process: the test runs alone in a child.
TEST(RookieGuidePagePlacementTest, CardStaysAtTheStudiosTopRightUnderTheTransportBar)
{
    const qovtest::ChildRun child = qovtest::runTestInChild(
        QStringLiteral("RookieGuidePagePlacementChild.DISABLED_FollowsResizes"),
        QProcessEnvironment::systemEnvironment(), 120000, true);
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exitCode, 0) << child.standardOutput.toStdString();
    // GoogleTest also exits with 0 when a filter matches nothing, so the output must show that one
    // test really ran.
    EXPECT_TRUE(child.standardOutput.contains("[  PASSED  ] 1 test"))
        << child.standardOutput.toStdString();
}

TEST(RookieGuidePagePlacementChild, DISABLED_FollowsResizes)
{
    CreateManager::instance()->constructMainStudioWidget();
    MainStudioWidget *studio = CreateManager::instance()->getMainStudioWidget();
    ASSERT_NE(studio, nullptr);
    studio->showNormal();
    // Only wider and taller than the window's own minimum, whatever the screen gives it.
    const QSize base = studio->size().expandedTo(studio->minimumSizeHint());

    QPointer<RookieGuidePage> page = new RookieGuidePage(studio);
    page->show();
    ASSERT_GE(studio->getTopBarContainerBottom(), 0);
    // Growing, shrinking, then growing again: the card must follow in both directions.
    for (const QSize size : {base + QSize(300, 120), base + QSize(40, 10), base + QSize(500, 60)}) {
        SCOPED_TRACE(size.width());
        studio->resize(size);
        ASSERT_TRUE(qovtest::waitUntil([&] { return studio->size() == size; }));
        QCoreApplication::processEvents();
        const QRect placed = page->geometry();
        // QRect::right() is left + width - 1 on both sides, so a studio 1000 wide has right 999
        // and the card must end at 989.
        EXPECT_EQ(placed.right(), studio->rect().right() - 10);
        EXPECT_EQ(placed.top(), studio->getTopBarContainerBottom() + 10);
        EXPECT_EQ(placed.size(), page->sizeHint());
    }
    delete page;
}

} // namespace
} // namespace rookiepage_test
