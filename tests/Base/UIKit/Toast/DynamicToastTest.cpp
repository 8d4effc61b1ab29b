/*
 * Runs toasts against a real, exposed window and checks their text, position, colour, lifetime and
 * log output. The static calls return no pointer, so the fixture finds the toasts as direct
 * children of its window. Toasts delete themselves, so the tests hold them in QPointers and let
 * the event loop run until these turn null.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTest>

#include <memory>

#include "Base/UIKit/Toast/DynamicToast.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

class DynamicToastTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1000, 400);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    QList<DynamicToast *> toasts() const
    {
        // Children come in the order they were added, so the first entry is the oldest toast and
        // the last one the newest.
        return m_window->findChildren<DynamicToast *>(QString(), Qt::FindDirectChildrenOnly);
    }

    // Milliseconds from toast() until the toast is gone.
    qint64 lifetimeOf(int durationMs)
    {
        QElapsedTimer clock;
        clock.start();
        DynamicToast::toast(
            QStringLiteral("Saved"), durationMs, DynamicToast::Info, m_window.get());
        // Takes the oldest toast, so no other may be alive when this is called. With no toast at
        // all, value(0) gives null and the result is -1, as it is when the toast outlives 5
        // seconds.
        QPointer<DynamicToast> toast = toasts().value(0);
        if (!toast || !qovtest::waitUntil([&] { return toast.isNull(); }, 5000))
            return -1;
        return clock.elapsed();
    }

    std::unique_ptr<QWidget> m_window;
};

using DynamicToastDprTest = DynamicToastTest;

QColor colourNearLeftEdge(DynamicToast *toast)
{
    auto *strip = toast->findChild<QWidget *>(QStringLiteral("widget"));
    // The grabbed image is in device pixels, so the logical point is multiplied by the ratio: with
    // a strip 40 high at ratio 2, the pixel read is (10, 40).
    const QImage image = strip->grab().toImage();
    const double ratio = image.devicePixelRatio();
    return image.pixelColor(
        static_cast<int>(5 * ratio), static_cast<int>(strip->height() / 2 * ratio));
}

bool near(const QColor &actual, const QColor &expected)
{
    // Allows a difference of 2 per channel: for an expected red of 235, 233 passes and 232 does
    // not.
    return qAbs(actual.red() - expected.red()) <= 2 && qAbs(actual.green() - expected.green()) <= 2
        && qAbs(actual.blue() - expected.blue()) <= 2;
}

} // namespace

TEST_F(DynamicToastTest, ANullParentIsAnAssertionAndShowsNothing)
{
    LogCapture log;
    DynamicToast::toast(QStringLiteral("Saved"), 3000, DynamicToast::Info, nullptr);
    EXPECT_TRUE(log.contains("!!A_ASSERT failed: \"parent\""));
    EXPECT_FALSE(log.contains("Saved"));
}

TEST_F(DynamicToastTest, AnEmptyTextShowsAndLogsNothing)
{
    LogCapture log;
    DynamicToast::toast(QString(), 3000, DynamicToast::Info, m_window.get());
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_TRUE(log.entries().isEmpty());
}

TEST_F(DynamicToastTest, TheTextIsShownAndLogged)
{
    LogCapture log;
    DynamicToast::toast(QStringLiteral("Project saved"), 3000, DynamicToast::Info, m_window.get());
    ASSERT_EQ(toasts().size(), 1);
    DynamicToast *toast = toasts().at(0);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->objectName(), QStringLiteral("DynamicToast"));
    EXPECT_EQ(toast->findChild<QLabel *>(QStringLiteral("label"))->text(),
        QStringLiteral("Project saved"));
    ASSERT_EQ(log.messages(QtInfoMsg).size(), 1);
    EXPECT_TRUE(log.messages(QtInfoMsg).at(0).endsWith(QStringLiteral("Project saved")));
}

TEST_F(DynamicToastTest, DropsInCentredAndSettlesBelowTheTopEdge)
{
    DynamicToast::toast(QStringLiteral("Export failed"), 3000, DynamicToast::Error, m_window.get());
    ASSERT_EQ(toasts().size(), 1);
    DynamicToast *toast = toasts().at(0);
    // The window is 1000 wide, so its columns run from 0 to 999 and the integer centre is 499. A
    // toast 200 wide would start at 499 - 100 = 399. Only y changes during the drop, from -45 to
    // 46.
    const int x = 499 - toast->width() / 2;
    EXPECT_EQ(toast->pos(), QPoint(x, -45));
    // The drop-in animation belongs to the window and goes when it has run.
    ASSERT_NE(m_window->findChild<QPropertyAnimation *>(), nullptr);
    ASSERT_TRUE(qovtest::waitUntil(
        [&] { return m_window->findChild<QPropertyAnimation *>() == nullptr; }, 3000));
    EXPECT_EQ(toast->pos(), QPoint(x, 46));
}

// Durations of 1000 ms or less mean 1500 ms; the toast goes 600 ms before its duration ends,
// when its drop-in has run.
TEST_F(DynamicToastTest, ShortDurationsAreLengthened)
{
    // 800 counts as 1500, so the toast goes after about 1500 - 600 = 900 ms, while 1001 is kept
    // and gives about 401 ms. The lower bounds of 850 and 370 leave room for timer inaccuracy. The
    // calls run one after the other, each waiting until its toast is gone.
    const qint64 defaulted = lifetimeOf(800);
    const qint64 justAbove = lifetimeOf(1001);
    ASSERT_GT(defaulted, 0);
    ASSERT_GT(justAbove, 0);
    EXPECT_GE(defaulted, 850);
    EXPECT_LT(defaulted, 2000);
    EXPECT_GE(justAbove, 370);
    EXPECT_LT(justAbove, defaulted);
}

TEST_F(DynamicToastTest, LaterToastsCoverEarlierOnesAndEachKeepsItsTimer)
{
    // The first toast goes after about 1100 - 600 = 500 ms and the second after about 4400 ms, so
    // the 3000 ms wait below ends between the two. A timer shared by both would remove them
    // together or keep the first too long.
    DynamicToast::toast(QStringLiteral("Copied"), 1100, DynamicToast::Info, m_window.get());
    DynamicToast::toast(QStringLiteral("Copied"), 5000, DynamicToast::Error, m_window.get());
    const QList<DynamicToast *> shown = toasts();
    ASSERT_EQ(shown.size(), 2);
    QPointer<DynamicToast> first = shown.at(0);
    QPointer<DynamicToast> second = shown.at(1);
    EXPECT_EQ(first->x(), second->x());
    EXPECT_EQ(first->size(), second->size());
    // Stacking follows the order of the children: the last one is on top.
    const QObjectList children = m_window->children();
    EXPECT_GT(children.indexOf(second.data()), children.indexOf(first.data()));

    ASSERT_TRUE(qovtest::waitUntil([&] { return first.isNull(); }, 3000));
    EXPECT_FALSE(second.isNull());
}

TEST_F(DynamicToastTest, ClosingTheWindowTakesTheToastAlong)
{
    DynamicToast::toast(QStringLiteral("Bye"), 1100, DynamicToast::Info, m_window.get());
    QPointer<DynamicToast> toast = toasts().value(0);
    ASSERT_FALSE(toast.isNull());
    // Deleting the window deletes its children at once, so the pointer must be null without any
    // event loop run.
    m_window.reset();
    EXPECT_TRUE(toast.isNull());
    // The toast was due after 1100 - 600 = 500 ms, so a wait of 700 ms passes that moment with the
    // toast already destroyed.
    QTest::qWait(700); // the deletion timer would have fired by now
}

TEST_F(DynamicToastTest, PostedToastsRunLaterAndOnlyWhileTheParentLives)
{
    DynamicToast::postToast(QStringLiteral("Later"), 3000, DynamicToast::Info, m_window.get());
    // Nothing may exist yet: the posted call needs the event loop, which first runs in the wait
    // below.
    EXPECT_TRUE(toasts().isEmpty());
    ASSERT_TRUE(qovtest::waitUntil([&] { return !toasts().isEmpty(); }));

    LogCapture log;
    auto doomed = std::make_unique<QWidget>();
    DynamicToast::postToast(QStringLiteral("Never"), 3000, DynamicToast::Info, doomed.get());
    // The parent dies before the event loop has run, so the posted call must be dropped. Had it
    // run, its text would be in the log, as toasts log what they show.
    doomed.reset();
    QTest::qWait(20);
    EXPECT_FALSE(log.contains("Never"));
}

TEST_F(DynamicToastTest, ShowMessageStaysInPlaceAndGoesAfterItsDuration)
{
    // Built directly instead of through toast(), so there is no centring and no drop-in, and the
    // position set by move() must hold. The test does not delete it: the toast does so itself when
    // its 300 ms are over.
    QPointer<DynamicToast> toast = new DynamicToast(m_window.get());
    toast->move(10, 20);
    toast->showMessage(QStringLiteral("Plain"), 300, DynamicToast::Info);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->pos(), QPoint(10, 20));
    ASSERT_TRUE(qovtest::waitUntil([&] { return toast.isNull(); }, 3000));
}

TEST_F(DynamicToastDprTest, TheStripTakesTheColourOfItsStyle)
{
    const struct
    {
        // A plain int lets the table hold 7, which is cast to the enum below and must give the
        // same colour as Error.
        int style;
        QColor colour;
    } cases[] = {
        {DynamicToast::Info, QColor(32, 34, 38)},
        {DynamicToast::Error, QColor(235, 87, 87)},
        {7, QColor(235, 87, 87)},
    };
    for (const auto &c : cases) {
        DynamicToast::toast(QStringLiteral("Colour"), 3000,
            static_cast<DynamicToast::Style>(c.style), m_window.get());
        // Toasts from earlier rounds may still be alive, so the newest one is taken from the end
        // of the list.
        DynamicToast *toast = toasts().last();
        const QColor seen = colourNearLeftEdge(toast);
        EXPECT_TRUE(near(seen, c.colour))
            << "style " << c.style << " shows " << seen.name().toStdString();
    }
}
