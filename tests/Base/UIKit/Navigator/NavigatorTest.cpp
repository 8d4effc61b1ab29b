/*
 * Checks how the navigator keeps its stack of pages and which page it brings up when another goes
 * away. The navigator is a single shared object, so the fixture clears dead entries before each
 * test and several checks look only at the top of the stack. Pages enter the stack when shown and
 * leave it when closed, while hiding leaves them in place. Small helper classes count bring-ups,
 * refuse to close, or record close events. The last tests follow the active page, which changes
 * with window activation and not with the stack.
 */
#include <gtest/gtest.h>

#include <QEvent>
#include <QPointer>
#include <QTest>

#include <initializer_list>
#include <memory>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"
#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/UIKit/Navigator/Widget/NavigatorWidget.h"
#include "support/QtWaiters.h"

namespace {

// Counts how often the navigator brings it up.
class ProbeDialog : public NavigatorDialog
{
public:
    void chainedBringUp() override
    {
        ++m_bringUps;
        // The base call stays in place, so counting does not alter what the navigator's call does.
        NavigatorDialog::chainedBringUp();
    }
    int m_bringUps = 0;
};

// Refuses to be closed, as a dialog with unsaved input might.
class StubbornDialog : public NavigatorDialog
{
public:
    // QDialog's close handling calls reject() and ignores the close event if the dialog is still
    // visible afterwards. Doing nothing here is therefore enough to refuse.
    void reject() override { }
};

// Records the order in which watched pages receive their close events.
class CloseRecorder : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            m_closed.append(static_cast<QWidget *>(watched));
        // Returning false lets the page handle its close event as usual; the recorder only
        // watches.
        return false;
    }
    QList<QWidget *> m_closed;
};

class NavigatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_navigator = Navigator::instance();
        ASSERT_NE(m_navigator, nullptr);
        // Pages of earlier tests are gone by now; their entries go with the next clean-up.
        m_navigator->cleanUpNull();
    }

    // The live entries of the stack, top first.
    QList<QWidget *> stack() const
    {
        // Entries are QPointers, which turn null when a page is destroyed, so dead ones are left
        // out here.
        QList<QWidget *> live;
        for (const QPointer<QWidget> &entry : m_navigator->widgets()) {
            if (entry)
                live.append(entry.data());
        }
        return live;
    }

    static bool show(QWidget *page)
    {
        page->show();
        return QTest::qWaitForWindowExposed(page);
    }

    // Gives a braced list a type that EXPECT_EQ can compare and converts each pointer to QWidget*.
    static QList<QWidget *> pages(std::initializer_list<QWidget *> list) { return list; }

    Navigator *m_navigator = nullptr;
};

} // namespace

TEST_F(NavigatorTest, PagesStackTopFirstAndClosingRaisesTheOneBelow)
{
    ProbeDialog a;
    ProbeDialog b;
    ASSERT_TRUE(show(&a));
    ASSERT_TRUE(show(&b));
    EXPECT_EQ(stack().mid(0, 2), pages({&b, &a}));

    // Showing pages may raise the counter too, so only the difference made by the close is
    // checked.
    const int raisedBefore = a.m_bringUps;
    b.close();
    EXPECT_FALSE(stack().contains(&b));
    EXPECT_EQ(stack().value(0), &a);
    EXPECT_EQ(a.m_bringUps, raisedBefore + 1);
}

TEST_F(NavigatorTest, ShowingAgainKeepsThePlaceOnTheStack)
{
    ProbeDialog a;
    ProbeDialog b;
    ASSERT_TRUE(show(&a));
    ASSERT_TRUE(show(&b));

    // Hiding is not closing: the entry stays, and the next show finds it instead of adding a
    // second one on top.
    a.hide();
    ASSERT_TRUE(show(&a));
    EXPECT_EQ(stack().mid(0, 2), pages({&b, &a}));
    EXPECT_EQ(stack().count(&a), 1);
    // The page's own show still activates its window.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&a));
}

TEST_F(NavigatorTest, HiddenPagesAreSkippedWhenTheTopCloses)
{
    ProbeDialog a;
    ProbeDialog b;
    ProbeDialog c;
    ASSERT_TRUE(show(&a));
    ASSERT_TRUE(show(&b));
    ASSERT_TRUE(show(&c));
    b.hide();
    EXPECT_EQ(stack().mid(0, 3), pages({&c, &b, &a}));

    const int aBefore = a.m_bringUps;
    const int bBefore = b.m_bringUps;
    c.close();
    EXPECT_EQ(stack().mid(0, 2), pages({&b, &a}));
    // b is next on the stack but hidden, so its count stays the same and a, below it, is raised.
    // Being skipped does not cost b its place.
    EXPECT_EQ(b.m_bringUps, bBefore);
    EXPECT_EQ(a.m_bringUps, aBefore + 1);
}

TEST_F(NavigatorTest, DeletingAShownPageRaisesTheNextAndItsEntryGoesLater)
{
    ProbeDialog a;
    auto *b = new ProbeDialog;
    ASSERT_TRUE(show(&a));
    ASSERT_TRUE(show(b));

    const int aBefore = a.m_bringUps;
    const qsizetype entriesBefore = m_navigator->widgets().size();
    // The page is destroyed while visible and without a call to close(), yet the one below must
    // still be raised.
    delete b;
    EXPECT_EQ(a.m_bringUps, aBefore + 1);
    // Nothing is lost or doubled: the dead entry is null or already dropped.
    EXPECT_LE(m_navigator->widgets().size(), entriesBefore);
    EXPECT_EQ(stack().value(0), &a);

    // Showing another page is what clears out the dead entries; afterwards none may be null.
    ProbeDialog c;
    ASSERT_TRUE(show(&c));
    for (const QPointer<QWidget> &entry : m_navigator->widgets())
        EXPECT_FALSE(entry.isNull());
}

TEST_F(NavigatorTest, CloseAllWindowsClosesEveryPageMostRecentFirst)
{
    ProbeDialog a;
    ProbeDialog b;
    // A different page class from the dialogs, so the stack is shown to hold both kinds.
    NavigatorWidget c;
    CloseRecorder recorder;
    for (QWidget *page : pages({&a, &b, &c})) {
        ASSERT_TRUE(show(page));
        page->installEventFilter(&recorder);
    }

    m_navigator->closeAllWindows();
    // Shown in the order a, b, c, so closed as c, b, a.
    EXPECT_EQ(recorder.m_closed, pages({&c, &b, &a}));
    EXPECT_FALSE(a.isVisible());
    EXPECT_FALSE(b.isVisible());
    EXPECT_FALSE(c.isVisible());
    EXPECT_TRUE(stack().isEmpty());
}

TEST_F(NavigatorTest, CloseAllWindowsCopesWithPagesThatDeleteOnClose)
{
    // WA_DeleteOnClose frees these pages, so they must be on the heap. The QPointers show when
    // they are gone.
    QPointer<ProbeDialog> a = new ProbeDialog;
    QPointer<ProbeDialog> b = new ProbeDialog;
    a->setAttribute(Qt::WA_DeleteOnClose);
    b->setAttribute(Qt::WA_DeleteOnClose);
    ASSERT_TRUE(show(a));
    ASSERT_TRUE(show(b));

    m_navigator->closeAllWindows();
    // The deletion is deferred until events are processed, hence the wait.
    ASSERT_TRUE(qovtest::waitUntil([&] { return a.isNull() && b.isNull(); }));
    EXPECT_TRUE(stack().isEmpty());
}

TEST_F(NavigatorTest, ARefusedCloseLeavesThePageVisibleButOffTheStack)
{
    StubbornDialog stubborn;
    ASSERT_TRUE(show(&stubborn));
    EXPECT_TRUE(stack().contains(&stubborn));

    // The navigator drops the entry on the close attempt, even though the dialog refuses and stays
    // visible.
    stubborn.close();
    EXPECT_TRUE(stubborn.isVisible());
    EXPECT_FALSE(stack().contains(&stubborn));

    // Back on the stack with its next show.
    stubborn.hide();
    ASSERT_TRUE(show(&stubborn));
    EXPECT_EQ(stack().value(0), &stubborn);
}

TEST_F(NavigatorTest, NullAndUnknownWidgetsAreIgnored)
{
    ProbeDialog a;
    ASSERT_TRUE(show(&a));
    const QList<QWidget *> before = stack();
    const int raisedBefore = a.m_bringUps;

    QWidget stranger;
    m_navigator->onShowEvent(nullptr);
    m_navigator->onCloseEvent(nullptr);
    // This widget was never shown and has no entry, so its close must not raise the page that is
    // on top.
    m_navigator->onCloseEvent(&stranger);
    EXPECT_EQ(stack(), before);
    EXPECT_EQ(a.m_bringUps, raisedBefore);
}

TEST_F(NavigatorTest, TheActivePageFollowsActivationsOnly)
{
    NavigatorDialog a;
    NavigatorWidget b;
    ASSERT_TRUE(show(&a));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&a));
    // The window can become active before the navigator has recorded it, so this is waited for
    // separately.
    ASSERT_TRUE(qovtest::waitUntil([&] { return m_navigator->activeWidget() == &a; }));

    ASSERT_TRUE(show(&b));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&b));
    ASSERT_TRUE(qovtest::waitUntil([&] { return m_navigator->activeWidget() == &b; }));

    // Another window taking the focus deactivates b but does not clear the active page.
    QWidget plain;
    // A plain widget does not report to the navigator, so b remains the last page known to be
    // active.
    plain.show();
    plain.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&plain));
    EXPECT_FALSE(b.isActiveWindow());
    EXPECT_EQ(m_navigator->activeWidget(), &b);
}

TEST_F(NavigatorTest, ADestroyedActivePageIsNoLongerActive)
{
    auto *page = new NavigatorWidget;
    ASSERT_TRUE(show(page));
    ASSERT_TRUE(QTest::qWaitForWindowActive(page));
    ASSERT_TRUE(qovtest::waitUntil([&] { return m_navigator->activeWidget() == page; }));
    delete page;
    // The result must be null and not a pointer to the deleted page.
    EXPECT_EQ(m_navigator->activeWidget(), nullptr);
}
