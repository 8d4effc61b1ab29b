/*
 * Checks which widget a toast lands on and how its duration in seconds becomes milliseconds. The
 * page tests open navigator pages, wait until activation has arrived, then compare findParent()
 * with the expected page and look for DynamicToast children. They share the Navigator singleton
 * and need it empty, with no studio built. The cases with a studio therefore run in a process of
 * their own, started by the QOVRouterToastScenario tests.
 */
#include "Component/Router/QOVRouterToast.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/UIKit/Navigator/Widget/NavigatorWidget.h"
#include "Base/UIKit/Toast/DynamicToast.h"
#include "Component/Router/internal/ToastDuration.h"
#include "Feature/Create/CreateManager.h"
#include "support/QtWaiters.h"
#include "support/ScenarioChild.h"

namespace {

// A null widget counts as having no toast. findChild() searches the whole subtree, so a toast
// nested deeper is found too.
bool hasToast(QWidget *widget)
{
    return widget && widget->findChild<DynamicToast *>() != nullptr;
}

// Looks at every widget of the process, hidden or without a parent, so a toast that went somewhere
// unexpected is counted as well.
int toastCount()
{
    int count = 0;
    for (QWidget *widget : QApplication::allWidgets())
        count += qobject_cast<DynamicToast *>(widget) ? 1 : 0;
    return count;
}

// The caller owns the page, and letting the pointer go destroys it, which is how a test takes a
// page away.
std::unique_ptr<NavigatorWidget> showPage(bool routerToasts = true)
{
    auto page = std::make_unique<NavigatorWidget>();
    page->setRouterToastEnabled(routerToasts);
    page->resize(400, 300);
    page->show();
    return page;
}

// Activation comes from the window system some time after show(), so it has to be waited for;
// false means that it never came.
bool becomesActivePage(QWidget *page)
{
    return qovtest::waitUntil([page] { return Navigator::instance()->activeWidget() == page; });
}

} // namespace

TEST(QOVRouterToastTest, DurationIsSecondsTimesAThousandTruncated)
{
    // The product is cut toward zero: 0.0019 s is 1.9 ms and gives 1, and -0.0019 s gives -1. NaN
    // becomes 0 and values beyond int stop at its limits, since C++ leaves a plain cast of such
    // doubles undefined.
    const struct
    {
        double seconds;
        int ms;
    } cases[] = {
        {3.0, 3000},
        {2.5, 2500},
        {0.0005, 0},
        {0.0019, 1},
        {-0.0019, -1},
        {std::nan(""), 0},
        {1e300, std::numeric_limits<int>::max()},
        {-1e300, std::numeric_limits<int>::min()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(qov::router::toastDurationMs(c.seconds), c.ms) << c.seconds;
}

// Guards the starting state that the page tests rely on; a failed assertion in SetUp keeps the
// test body from running.
class QOVRouterToastPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Pages of earlier tests are gone, and no studio is built in this process.
        Navigator::instance()->cleanUpNull();
        ASSERT_TRUE(Navigator::instance()->widgets().isEmpty());
        ASSERT_EQ(CreateManager::instance()->getMainStudioWidget(), nullptr);
    }
};

TEST_F(QOVRouterToastPagesTest, WithoutAnyPageAParentlessToastIsDropped)
{
    QWidget window;
    window.show();
    window.activateWindow();
    // A plain window is active here, which shows that an active window alone is not enough to
    // receive a toast.
    ASSERT_TRUE(qovtest::waitUntil([&] { return QApplication::activeWindow() == &window; }));

    EXPECT_EQ(QOVRouterToast::findParent(), nullptr);
    QOVRouterToast::show(QStringLiteral("nowhere"));
    QOVRouterToast::showOnMainWidget(QStringLiteral("nowhere either"));
    EXPECT_EQ(toastCount(), 0);

    // Given a parent, it shows there all the same.
    QOVRouterToast::show(QStringLiteral("here"), QOVRouterToast::Error, 3.0, &window);
    EXPECT_TRUE(hasToast(&window));
}

TEST_F(QOVRouterToastPagesTest, ToastGoesOverTheActivePage)
{
    auto first = showPage();
    auto second = showPage();
    ASSERT_TRUE(becomesActivePage(second.get()));

    // The parent is asked for only after activation has settled, or the answer could still be the
    // first page.
    EXPECT_EQ(QOVRouterToast::findParent(), second.get());
    QOVRouterToast::show(QStringLiteral("saved"));
    EXPECT_TRUE(hasToast(second.get()));
    EXPECT_FALSE(hasToast(first.get()));

    // Activating the older page sends the next toast there.
    first->activateWindow();
    ASSERT_TRUE(becomesActivePage(first.get()));
    EXPECT_EQ(QOVRouterToast::findParent(), first.get());
}

TEST_F(QOVRouterToastPagesTest, WithoutALiveActivePageTheNewestPageTakingToastsWins)
{
    // The order of creation matters. The newest page is destroyed below and the next one refuses
    // router toasts, so only the oldest is left to win.
    auto oldest = showPage();
    auto noToasts = showPage(false);
    auto active = showPage();
    ASSERT_TRUE(becomesActivePage(active.get()));
    // Destroys the page while it is the active one, leaving the navigator without a live active
    // page.
    active.reset();
    // The platform may hand activation to another window; only a page without one counts.
    if (Navigator::instance()->activeWidget())
        GTEST_SKIP() << "the platform activated another page";

    EXPECT_EQ(QOVRouterToast::findParent(), oldest.get());
}

TEST_F(QOVRouterToastPagesTest, HiddenActivePageWithoutStudioSendsToastsToTheActiveWindow)
{
    auto older = showPage();
    auto page = showPage();
    ASSERT_TRUE(becomesActivePage(page.get()));
    // The page stays alive and known as a page, but a toast on a hidden widget would not be seen.
    page->hide();

    // Which window is active now is up to the platform, possibly the other page or none, so the
    // two answers are compared with each other.
    EXPECT_EQ(QOVRouterToast::findParent(), QApplication::activeWindow());
    EXPECT_NE(QOVRouterToast::findParent(), page.get());
}

// Scenarios with a studio window: each in a run of its own.

TEST(QOVRouterToastScenario, HiddenActivePageSendsToastsToTheStudio)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("QOVRouterToastChild.DISABLED_HiddenActivePage"));
}

TEST(QOVRouterToastChild, DISABLED_HiddenActivePage)
{
    CreateManager::instance()->constructMainStudioWidget();
    QWidget *studio = CreateManager::instance()->getMainStudioWidget();
    ASSERT_NE(studio, nullptr);
    auto page = showPage();
    // The page must have become active before it is hidden, or the studio could be chosen for
    // another reason.
    ASSERT_TRUE(becomesActivePage(page.get()));
    page->hide();

    EXPECT_EQ(QOVRouterToast::findParent(), studio);
    QOVRouterToast::show(QStringLiteral("to the studio"));
    EXPECT_TRUE(hasToast(studio));
    // The hidden page is still alive here, so this shows that it was passed over.
    EXPECT_FALSE(hasToast(page.get()));
}

TEST(QOVRouterToastScenario, StudioOffTheNavigatorTakesOnlyItsOwnToasts)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("QOVRouterToastChild.DISABLED_StudioOffTheNavigator"));
}

TEST(QOVRouterToastChild, DISABLED_StudioOffTheNavigator)
{
    CreateManager::instance()->constructMainStudioWidget();
    QWidget *studio = CreateManager::instance()->getMainStudioWidget();
    ASSERT_NE(studio, nullptr);
    // As if the studio had been closed without going away.
    Navigator::instance()->onCloseEvent(studio);
    ASSERT_TRUE(Navigator::instance()->widgets().isEmpty());

    // Without a given parent the toast is dropped although the studio widget exists, because the
    // navigator lists no page.
    QOVRouterToast::show(QStringLiteral("dropped"));
    EXPECT_EQ(toastCount(), 0);
    // The direct call still reaches the studio, which shows that it does not depend on the
    // navigator's list.
    QOVRouterToast::showOnMainWidget(QStringLiteral("over the studio"), QOVRouterToast::Error);
    EXPECT_TRUE(hasToast(studio));
}
