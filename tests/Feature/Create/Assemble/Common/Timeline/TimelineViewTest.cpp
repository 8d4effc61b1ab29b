/*
 * Exercises a shown timeline view from outside: layout, conversions between ticks, times and
 * pixels, caret visibility, and the page turns that keep the playhead in sight. A playback test
 * calls play(), aligns the view to a known tick, publishes a position and moves the manual clock
 * with advance() to see when a turn starts and ends. The auto-paging switch, the playing flag and
 * the caret live in shared objects, so setup and teardown reset them. Expected numbers follow from
 * 30 ticks a pixel at factor 1 and an 801 px viewport.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFrame>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <memory>

#include "Base/Core/Animation/AnimationManager.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"
#include "Feature/Create/Assemble/Common/RIRGraphicsViewScrollBar.h"
#include "Feature/Create/Assemble/Common/RubberBandLayer.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerWidget.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "ViewFixture.h"
#include "Feature/Create/Assemble/Topbar/RIRTopbarModel.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/RIRAssembler.h"
#include "Feature/Settings/SettingsHelper.h"
#include "support/LogCapture.h"

namespace {

// The view with the studio's transport model behind it, auto paging on.
class TimelineViewTest : public ViewFixture
{
protected:
    static void SetUpTestSuite()
    {
        // The auto-paging switch lives in the studio's transport model.
        CreateManager::instance()->constructMainStudioWidget();
    }

    static void TearDownTestSuite()
    {
        delete CreateManager::instance()->getMainStudioWidget();
    }

    // The caret is read before the base setup, so the value from outside the test is the one
    // restored. Auto paging is switched on anew for each test because the suite shares one model
    // and a test may leave it off.
    void SetUp() override
    {
        m_savedCaret = TimelineGlobalState::instance()->caretTick();
        ViewFixture::SetUp();
        topbar()->setAutoPage(true);
    }

    // Playing stops while the view still exists, then the base fixture destroys the view, and the
    // caret goes back last, when no view of this test is left to react.
    void TearDown() override
    {
        RIRAudioEngine::instance()->setPlayingForTests(false);
        ViewFixture::TearDown();
        TimelineGlobalState::instance()->setCaret(0, m_savedCaret);
    }

    static RIRTopbarModel *topbar()
    {
        return CreateManager::instance()->getMainStudioWidget()->assembler()->topbarModel();
    }

    // Publishes a playback position as the engine would.
    void publish(double seconds)
    {
        // The check right after the signal relies on the state having taken the position by the
        // time the emit returns. A failed ASSERT leaves only this helper, not the calling test.
        Q_EMIT RIRAudioEngine::instance()->playbackPositionChanged(seconds);
        ASSERT_DOUBLE_EQ(m_state->currPlaybackPosition(), seconds);
    }

    // Needs auto paging on, so a test that wants it off must switch it off afterwards. With the
    // clock at its start value of 100 the position published here is -1100 s; it goes out before
    // the playing flag is set, so it can't turn a page itself.
    void play()
    {
        // A far position first, so that the next one is never filtered as too close.
        publish(-1000 - m_now);
        RIRAudioEngine::instance()->setPlayingForTests(true);
        ASSERT_TRUE(m_state->isPlaying());
        ASSERT_TRUE(m_state->isAutoPage());
    }

    double playheadX() const { return m_view->getPaintXForTime(m_state->currPlaybackPosition()); }

    int m_savedCaret = 0;
};

TEST_F(TimelineViewTest, ConstructionLayout)
{
    EXPECT_EQ(m_state->view(), m_view.get());
    EXPECT_EQ(m_view->palette().color(QPalette::Active, QPalette::Window), QColor(0x20, 0x22, 0x26));
    EXPECT_EQ(m_view->palette().color(QPalette::Disabled, QPalette::Base), QColor(0x20, 0x22, 0x26));
    EXPECT_EQ(m_view->frameStyle(), 0);
    EXPECT_EQ(m_view->focusPolicy(), Qt::StrongFocus);
    EXPECT_DOUBLE_EQ(m_view->scaleCalcX()->scaleBase(), 32.0);
    EXPECT_DOUBLE_EQ(m_view->scaleCalcX()->scaleFactor(), 1.0);

    TimelineRulerWidget *ruler = m_view->tlWidget();
    ASSERT_NE(ruler, nullptr);
    EXPECT_EQ(ruler->parentWidget(), m_view.get());
    EXPECT_EQ(ruler->height(), 40);
    EXPECT_EQ(ruler->sizeHint(), QSize(800, 40));
    EXPECT_EQ(ruler->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    EXPECT_EQ(ruler->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_TRUE(ruler->hasMouseTracking());
    // The negative right margin makes the viewport one pixel wider than the 800 px view, hence the
    // 801 below.
    EXPECT_EQ(m_view->margins(), QMargins(0, 40, -1, -1));

    // The ruler sits right above the viewport, as wide as it.
    EXPECT_EQ(ruler->geometry().left(), m_view->viewport()->x());
    EXPECT_EQ(ruler->width(), width());
    EXPECT_EQ(width(), 801);

    auto *layer = m_view->findChild<RubberBandLayer *>();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->tlView(), m_view.get());
    EXPECT_EQ(layer->geometry(), m_view->viewport()->geometry());
    EXPECT_TRUE(layer->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(m_view->isRubberBanding());
    layer->setRubberBanding(true);
    EXPECT_TRUE(m_view->isRubberBanding());
}

// The corner starts at the content margin, x 30, and is 11 px wide for a padding of 10, as high as
// the ruler. The padding doesn't enter the viewport margin, which stays at 30.
TEST_F(TimelineViewTest, CornerFrameCoversLeftPadding)
{
    m_view->tlSetContentMargin(30);
    m_scene->setLeftPadding(10);
    m_view->relayoutTlWidget();
    QFrame *corner = m_view->cornerFrame();
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->geometry(), QRect(30, 0, 11, 40));
    EXPECT_EQ(m_view->margins(), QMargins(30, 40, -1, -1));
}

// The scroll bar holds whole pixels, so an aligned tick can land up to half a pixel away from the
// x asked for. Tests that compare positions after a scroll allow for this.
TEST_F(TimelineViewTest, AlignTickToXRoundsScrollValue)
{
    // 16 px a beat: tick 9600 is scene x 320.
    m_view->alignTickToX(9600, 0);
    EXPECT_EQ(m_view->horizontalScrollBar()->value(), 320);
    m_view->alignTickToX(9600, 100.5); // 219.5 rounds away from zero
    EXPECT_EQ(m_view->horizontalScrollBar()->value(), 220);
    m_view->centerOnTick(48000);
    EXPECT_EQ(m_view->horizontalScrollBar()->value(), 1600 - 400); // 400.5 -> 1199.5 -> 1200
}

TEST_F(TimelineViewTest, ConversionsRoundTrip)
{
    m_view->alignTickToX(9600, 0);
    EXPECT_NEAR(m_view->getTickForViewBegin(), 9600, 1e-6);
    EXPECT_NEAR(m_view->getTickForViewEnd(), 9600 + 801 * 30, 1e-6);
    EXPECT_NEAR(m_view->getTimeForViewBegin(), 10, 1e-9);
    EXPECT_NEAR(m_view->visionViewTime(), 801 / kPxPerSecond, 1e-9);
    EXPECT_NEAR(m_view->getPaintXForTick(m_view->getTickForPaintX(123.25)), 123.25, 1e-9);
    EXPECT_NEAR(m_view->getPaintXForTime(m_view->getTimeForPaintX(77.5)), 77.5, 1e-9);
    EXPECT_TRUE(m_view->viewVisible());
}

// Both edges count as visible: with the view over ticks 9600 to 33630, carets at these two are in
// vision and those at 9599 and 33631 are not.
TEST_F(TimelineViewTest, CaretInVisionAtEdges)
{
    m_view->alignTickToX(9600, 0);
    const double begin = m_view->getTickForViewBegin();
    const double end = m_view->getTickForViewEnd();
    const int first = int(std::lround(begin));
    const int last = int(std::lround(end));
    ASSERT_NEAR(begin, first, 1e-6);
    ASSERT_NEAR(end, last, 1e-6);

    struct Case
    {
        int tick;
        bool inVision;
    };
    for (const Case &c : {Case {first - 1, false}, Case {first, true}, Case {(first + last) / 2, true},
             Case {last, true}, Case {last + 1, false}}) {
        TimelineGlobalState::instance()->setCaret(0, c.tick);
        EXPECT_EQ(m_view->isCaretInVision(), c.inVision) << c.tick;
    }
}

// A caret inside the scene is centred by an animation that is over after 0.15 s. One before tick 0
// or past the last tick starts none.
TEST_F(TimelineViewTest, ScrollCaretToHorCenter)
{
    // Outside the scene nothing moves.
    for (int tick : {-10, int(kSceneTicks) + 1}) {
        TimelineGlobalState::instance()->setCaret(0, tick);
        const int before = m_view->horizontalScrollBar()->value();
        m_view->scrollCaretToHorCenter();
        EXPECT_FALSE(m_view->pageAnimator().pagging()) << tick;
        advance(1);
        EXPECT_EQ(m_view->horizontalScrollBar()->value(), before) << tick;
    }

    TimelineGlobalState::instance()->setCaret(0, 48000);
    m_view->scrollCaretToHorCenter();
    EXPECT_TRUE(m_view->pageAnimator().pagging());
    advance(0.15);
    EXPECT_FALSE(m_view->pageAnimator().pagging());
    EXPECT_NEAR(m_view->getPaintXForTick(48000), width() / 2, 0.5 + 1e-9);
}

TEST_F(TimelineViewTest, FollowPlaybackTurnsPageBeyondTrigger)
{
    ASSERT_DOUBLE_EQ(SettingsHelper::PagePosition(), 0.9);
    ASSERT_DOUBLE_EQ(SettingsHelper::PageDuration(), 0.5);
    play();
    m_view->alignTickToX(0, 0);

    publish(0.85 * width() / kPxPerSecond);
    EXPECT_FALSE(m_view->pageAnimator().pagging());
    EXPECT_EQ(m_view->horizontalScrollBar()->value(), 0);

    publish(0.91 * width() / kPxPerSecond);
    EXPECT_TRUE(m_view->pageAnimator().pagging());
    // The turn lasts the page duration here (it is below 0.8 of the visible 25 s).
    advance(0.49);
    EXPECT_TRUE(m_view->pageAnimator().pagging());
    advance(0.01);
    EXPECT_FALSE(m_view->pageAnimator().pagging());
    EXPECT_NEAR(playheadX(), 0.1 * width(), 1.0);
}

TEST_F(TimelineViewTest, APageTurnNeverOutlastsItsShareOfTheVisibleTime)
{
    // 960 bpm at factor 8: the viewport spans 801 px = 3003.75 ticks = 0.39 s, so the turn
    // takes 2 * (sqrt(0.09) + 0.1) of that (0.8 * 0.39 s), less than the 0.5 s setting.
    Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 960.0, false)});
    Q_EMIT TimelineGlobalState::instance()->tempoChanged();
    m_view->setScaleX(8);
    play();
    m_view->alignTickToX(0, 0);
    const double span = m_view->visionViewTime();
    ASSERT_NEAR(span, 3003.75 / 7680, 1e-9);
    const double expected = 0.8 * span;

    // At this tempo and factor kPxPerSecond no longer holds, as a second spans 2048 px, so the
    // time is taken from the view.
    publish(m_view->getTimeForPaintX(0.95 * width()));
    ASSERT_TRUE(m_view->pageAnimator().pagging());
    advance(expected - 0.001);
    EXPECT_TRUE(m_view->pageAnimator().pagging());
    advance(0.002);
    EXPECT_FALSE(m_view->pageAnimator().pagging());
    EXPECT_NEAR(playheadX(), 0.1 * width(), 1.0);
}

// The view starts at 40 s and the position is 5 s, so the playhead is 1120 px left of the
// viewport. The turn goes backwards, yet takes the same 0.5 s and ends with the playhead at a
// tenth of the width.
TEST_F(TimelineViewTest, FollowPlaybackBringsPlayheadFromLeft)
{
    play();
    m_view->alignTickToX(40 * 960, 0);
    publish(5);
    EXPECT_TRUE(m_view->pageAnimator().pagging());
    advance(0.25);
    EXPECT_TRUE(m_view->pageAnimator().pagging());
    advance(0.25);
    EXPECT_FALSE(m_view->pageAnimator().pagging());
    EXPECT_NEAR(playheadX(), 0.1 * width(), 1.0);
}

// A position published during a turn doesn't become its new goal and starts no second turn. The
// one begun at 23.8 s still ends after 0.1 + 0.4 s where it was heading.
TEST_F(TimelineViewTest, NoPageTurnWhileOneRuns)
{
    play();
    m_view->alignTickToX(0, 0);
    const double first = 0.95 * width() / kPxPerSecond;
    publish(first);
    ASSERT_TRUE(m_view->pageAnimator().pagging());
    advance(0.1);
    publish(first + 10); // far right of the view by now: would turn again
    advance(0.4);
    EXPECT_FALSE(m_view->pageAnimator().pagging());
    // The view ended where the first turn was heading.
    EXPECT_NEAR(m_view->getPaintXForTime(first), 0.1 * width(), 1.0);
}

TEST_F(TimelineViewTest, NoFollowingWithoutAutoPageOrPlayback)
{
    m_view->alignTickToX(0, 0);
    publish(0.95 * width() / kPxPerSecond); // not playing
    EXPECT_FALSE(m_view->pageAnimator().pagging());

    play();
    // Must come after play(), which asserts that auto paging is on.
    topbar()->setAutoPage(false);
    publish(0.97 * width() / kPxPerSecond);
    EXPECT_FALSE(m_view->pageAnimator().pagging());
    EXPECT_EQ(m_view->horizontalScrollBar()->value(), 0);
}

// Wheel input that scrolls sideways or zooms switches auto paging off, while vertical scrolling
// leaves it on. A zoom step at the upper bound changes nothing and so doesn't count.
TEST_F(TimelineViewTest, WheelAndAutoPaging)
{
    struct Case
    {
        const char *name;
        QPoint angle;
        Qt::KeyboardModifiers mods;
        bool atUpperBound;
        bool cancels;
    };
    const Case cases[] = {
        {"plain vertical", {0, 120}, Qt::NoModifier, false, false},
        {"alt vertical falls through", {0, 120}, Qt::AltModifier, false, false},
        {"shift vertical", {0, 120}, Qt::ShiftModifier, false, true},
        {"horizontal", {120, 0}, Qt::NoModifier, false, true},
        {"control zoom", {0, 120}, Qt::ControlModifier, false, true},
        {"control zoom at bound", {0, 120}, Qt::ControlModifier, true, false},
    };
    play();
    for (const Case &c : cases) {
        // Setting the scale from code is not a user move: going from 1.4 to 8.0 for the last row
        // must leave auto paging on.
        m_view->setScaleX(c.atUpperBound ? 8.0 : 1.0);
        const double factor = m_view->scaleCalcX()->scaleFactor();
        wheel(c.angle, c.mods);
        // Read before the clock moves, because the cancel comes with the wheel event and not with
        // the animation it starts.
        EXPECT_EQ(!topbar()->isAutoPage(), c.cancels) << c.name;
        advance(1);
        // Only Control zooms.
        const bool zooms = (c.mods & Qt::ControlModifier) && !c.atUpperBound;
        EXPECT_EQ(m_view->scaleCalcX()->scaleFactor() != factor, zooms) << c.name;
        topbar()->tempOpenAutoPage();
        ASSERT_TRUE(topbar()->isAutoPage());
    }
}

TEST_F(TimelineViewTest, UserMovesCancelAutoPageOnlyWhilePlaying)
{
    const std::pair<const char *, std::function<void()>> moves[] = {
        {"middle drag sideways", [this] { m_view->middleDrag(5, 0); }},
        {"scroll bar drag", [this] { Q_EMIT m_view->horizontalOverlayBar()->valueChangedByUser(); }},
        {"ruler align", [this] { Q_EMIT m_view->tlWidget()->alignTickToXAsked(0, 0); }},
    };
    for (const auto &move : moves) {
        move.second();
        EXPECT_TRUE(topbar()->isAutoPage()) << move.first;
    }
    play();
    for (const auto &move : moves) {
        move.second();
        EXPECT_FALSE(topbar()->isAutoPage()) << move.first;
        // Without this the next move would find auto paging off already and pass for the wrong
        // reason.
        topbar()->tempOpenAutoPage();
    }
    m_view->middleDrag(0, 7); // vertical only
    EXPECT_TRUE(topbar()->isAutoPage());
}

TEST_F(TimelineViewTest, PlaybackPageSyncSwitch)
{
    m_view->setEnablePlaybackPageSync(false);
    EXPECT_FALSE(topbar()->isAutoPage());
    m_view->setEnablePlaybackPageSync(true);
    EXPECT_TRUE(topbar()->isAutoPage());
}

// A wrapped item that is a QObject drops out of the plain set once it is destroyed. A
// QGraphicsRectItem is no QObject, so wrapping it logs a warning, yet it is still stored and
// handed back.
TEST_F(TimelineViewTest, GuardedItemDropsDestroyedObjects)
{
    QGraphicsRectItem plain;
    auto *object = new QGraphicsTextItem;
    QSet<TimelineView::GuardedItemPtr> set;
    {
        LogCapture log;
        set.insert(TimelineView::GuardedItemPtr(&plain));
        EXPECT_TRUE(log.contains("Non QObject"));
        EXPECT_TRUE(log.contains("being passed to guardedItem."));
    }
    set.insert(TimelineView::GuardedItemPtr(object));
    set.insert(TimelineView::GuardedItemPtr(object)); // one item occurs once
    EXPECT_EQ(set.size(), 2);
    EXPECT_EQ(TimelineView::GuardedItemPtr::fromGuardedItems(set),
        (QSet<QGraphicsItem *> {&plain, object}));
    // Nothing is removed from the set by hand; the dead entry is left out when the plain pointers
    // are collected.
    delete object;
    EXPECT_EQ(TimelineView::GuardedItemPtr::fromGuardedItems(set), (QSet<QGraphicsItem *> {&plain}));
}

} // namespace
