/*
 * Tests the loop range lane of the ruler by sending mouse events straight to the widget and
 * reading the result from the project, the lane's state and its painted pixels. A press picks the
 * start handle, the end handle or the range between them; moves snap to beats of 480 ticks within
 * the project's limits, and the release ends the drag. The fixture aligns tick 0 with the lane's
 * left edge at 30 ticks a pixel, so the default loop from 1920 to 3840 spans about x 64 to 128.
 * Looping, its bounds and the modified flag live in singletons, so they are saved before each test
 * and put back after it.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>

#include <cstdlib>

#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerLoopRangeWidget.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerWidget.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

#include "../ViewFixture.h"

namespace {

class TimelineRulerLoopRangeWidgetTest : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        Project *project = Project::instance();
        m_savedLoop = project->loop();
        m_savedLoopStart = project->loopStart();
        m_savedLoopEnd = project->loopEnd();
        m_savedDirty = RIRUndoStack::instance()->isExtraDirty();
        // Must come after the saves above, as it overwrites the values they keep. Tests start with
        // looping off unless they turn it on themselves.
        setLoop(false, 1920, 3840);

        // The ruler's own lane, as the user sees it.
        m_lane = m_view->tlWidget()->loopRangeWidget();
        ASSERT_NE(m_lane, nullptr);
        QCoreApplication::processEvents();
        // The project's start at the lane's left edge, so the loop is in sight.
        m_view->alignTickToX(0, 0);
        ASSERT_NEAR(x(1920), 64, 1);
    }

    void TearDown() override
    {
        // Cleared here as well as in the test that sets it, because a failed ASSERT leaves that
        // test early and would otherwise keep the lane blocked for the tests that follow.
        RIRAudioGraphModel::instance()->setProjectBackendReloading(false);
        Q_EMIT RIRAudioEngine::instance()->isControlAllowedChanged();
        Project *project = Project::instance();
        project->setLoop(m_savedLoop);
        project->setLoopStart(m_savedLoopStart);
        project->setLoopEnd(m_savedLoopEnd);
        RIRUndoStack::instance()->setExtraDirty(m_savedDirty);
        ViewFixture::TearDown();
    }

    static void setLoop(bool on, int start, int end)
    {
        Project *project = Project::instance();
        project->setLoop(on);
        project->setLoopStart(start);
        project->setLoopEnd(end);
    }

    // Lane x of a global tick.
    double x(double tick) const
    {
        return m_view->getPaintXForTick(m_scene->globalTickToScene(tick));
    }

    // Delivers one event at height 7 in the lane. As Qt expects, a move names no button of its
    // own, and the buttons argument is the state after the event: left for a press or a drag, none
    // for a release or a hover.
    void send(QEvent::Type type, double px, Qt::MouseButtons buttons)
    {
        const QPointF pos(px, 7);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pos, m_lane->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(m_lane, &event);
    }
    void press(double px) { send(QEvent::MouseButtonPress, px, Qt::LeftButton); }
    void move(double px) { send(QEvent::MouseMove, px, Qt::LeftButton); }
    void release(double px) { send(QEvent::MouseButtonRelease, px, Qt::NoButton); }

    // Renders the widget afresh on each call, so it shows the state at that moment without waiting
    // for a paint event.
    QColor pixel(int px, int py) const { return m_lane->grab().toImage().pixelColor(px, py); }

    TimelineRulerLoopRangeWidget *m_lane = nullptr;
    bool m_savedLoop = false;
    int m_savedLoopStart = 0;
    int m_savedLoopEnd = 0;
    bool m_savedDirty = false;
};

TEST_F(TimelineRulerLoopRangeWidgetTest, DragsSnapToBeatsAndClamp)
{
    // The order matters: the test expects dragMode() to be the value here plus one, so 1 is the
    // start, 2 the end and 3 the range, with 0 for no drag.
    enum Grab { Start, End, Range };
    const struct
    {
        const char *name;
        Grab grab;
        int loopStart, loopEnd, duration;
        double pressTick; // where the press lands; the handles are pressed on their tick
        double toTick; // where the pointer is moved
        // Expected bounds follow from rounding to beats, then clamping. A start dragged to 1200 is
        // 2.5 beats and rounds up to 1440. With a duration of 4100 the end stops at 8 whole beats,
        // 3840. With a duration of 2000 the cap would be 1920, but the end must stay a beat after
        // the start, so it is 2400. A range keeps its length: in a project of 5000 ticks its end
        // stops at 4800, which puts the start at 2880.
        int expStart, expEnd;
    } cases[] = {
        {"start to a beat", Start, 1920, 3840, 192000, 1920, 960, 960, 3840},
        {"start rounds to the nearest beat", Start, 1920, 3840, 192000, 1920, 1200, 1440, 3840},
        {"start past the end stops a beat before it", Start, 1920, 3840, 192000, 1920, 6000, 3360,
            3840},
        {"start before zero stops at zero", Start, 480, 3840, 192000, 480, -3000, 0, 3840},
        {"end to a beat", End, 1920, 3840, 192000, 3840, 4800, 1920, 4800},
        {"end before the start stops a beat after it", End, 1920, 3840, 192000, 3840, 0, 1920,
            2400},
        {"end stops at the last whole beat of the project", End, 1920, 2880, 4100, 2880, 6000, 1920,
            3840},
        {"the start floor wins over the duration cap", End, 1920, 2400, 2000, 2400, 900, 1920,
            2400},
        {"range moves by whole beats", Range, 1920, 3840, 192000, 2880, 2880 + 4800, 6720, 8640},
        {"range under half a beat stays", Range, 1920, 3840, 192000, 2880, 2880 + 210, 1920, 3840},
        {"range half a beat moves one", Range, 1920, 3840, 192000, 2880, 2880 + 240, 2400, 4320},
        {"range left stops at zero", Range, 1920, 3840, 192000, 2880, 2880 - 6000, 0, 1920},
        {"range right stops inside the project", Range, 1920, 3840, 5000, 2880, 2880 + 6000, 2880,
            4800},
    };
    Project *project = Project::instance();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setLoop(true, c.loopStart, c.loopEnd);
        project->setDuration(c.duration);
        // Only the range cases use pressTick; a handle is pressed on its own bound.
        const double pressTick
            = c.grab == Start ? c.loopStart : (c.grab == End ? c.loopEnd : c.pressTick);
        press(x(pressTick));
        EXPECT_EQ(m_lane->dragMode(), int(c.grab) + 1);
        move(x(c.toTick));
        release(x(c.toTick));
        EXPECT_EQ(project->loopStart(), c.expStart);
        EXPECT_EQ(project->loopEnd(), c.expEnd);
        EXPECT_TRUE(project->loop()) << "a drag leaves looping on";
        EXPECT_EQ(m_lane->dragMode(), 0);
    }
}

TEST_F(TimelineRulerLoopRangeWidgetTest, HoverPicksTheRangeBeforeTheHandles)
{
    setLoop(true, 1920, 3840); // 64 px wide
    // A handle answers on its tick and up to 3 px outside the loop, while 4 px outside hits
    // nothing. Five pixels inside the start already belongs to the range. The area numbers match
    // those of dragMode().
    const struct
    {
        double px;
        int area;
    } cases[] = {
        {x(1920), 1},
        {x(1920) - 3, 1},
        {x(1920) + 5, 3},
        {x(3840), 2},
        {x(3840) + 3, 2},
        {x(3840) + 4, 0},
        {x(1920) - 4, 0},
    };
    for (const auto &c : cases) {
        send(QEvent::MouseMove, c.px, Qt::NoButton);
        EXPECT_EQ(m_lane->hoverArea(), c.area) << "at x " << c.px;
    }
    setLoop(true, 1920, 2100); // 6 px wide: the range covers both handles
    // The pointer is 1 px from the start handle, yet the range wins, so a very short loop can
    // still be moved as a whole.
    send(QEvent::MouseMove, x(1920) + 1, Qt::NoButton);
    EXPECT_EQ(m_lane->hoverArea(), 3);
}

// A click works differently depending on the state it finds. With looping off, the press turns it
// on and the release leaves it on; with looping on, the press changes nothing and the release
// turns it off. Either way loopChanged fires once, and the project is marked modified through the
// extra dirty flag instead of the undo stack.
TEST_F(TimelineRulerLoopRangeWidgetTest, ClickTogglesLoopingAndMarksModifiedWithoutUndoStep)
{
    RIRUndoStack *undo = RIRUndoStack::instance();
    const int steps = undo->count();
    QSignalSpy changed(TimelineGlobalState::instance(), &TimelineGlobalState::loopChanged);
    QSignalSpy pressed(m_lane, &TimelineRulerLoopRangeWidget::loopPressed);
    QSignalSpy released(m_lane, &TimelineRulerLoopRangeWidget::loopReleased);
    Project *project = Project::instance();
    const double middle = x(2880);

    undo->setExtraDirty(false);
    press(middle);
    EXPECT_TRUE(project->loop()) << "on at the press";
    release(middle);
    EXPECT_TRUE(project->loop());
    EXPECT_TRUE(undo->isExtraDirty());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(released.count(), 1);

    // Reset so that the check after the second click can't pass on the flag left by the first.
    undo->setExtraDirty(false);
    press(middle);
    EXPECT_TRUE(project->loop());
    release(middle);
    EXPECT_FALSE(project->loop()) << "a click without movement switches it off";
    EXPECT_TRUE(undo->isExtraDirty());
    EXPECT_EQ(changed.count(), 2);

    EXPECT_EQ(undo->count(), steps);
    EXPECT_EQ(project->loopStart(), 1920);
    EXPECT_EQ(project->loopEnd(), 3840);
}

TEST_F(TimelineRulerLoopRangeWidgetTest, PaintsTheBarInLoopColour)
{
    setLoop(true, 1920, 3840);
    // The three samples tell the bar's parts apart: row 2 lies in the band, row 10 under it shows
    // the background, and row 12 beside the start is still coloured because the hook reaches below
    // the band.
    EXPECT_EQ(pixel(int(x(2880)) + 3, 2), QColor(0x90, 0x87, 0xF6));
    EXPECT_EQ(pixel(int(x(2880)) + 3, 10), QColor(0x20, 0x22, 0x26)) << "below the 6 px band";
    EXPECT_EQ(pixel(int(x(1920)) + 1, 12), QColor(0x90, 0x87, 0xF6)) << "the start hook";
    setLoop(false, 1920, 3840);
    EXPECT_NE(pixel(int(x(2880)) + 3, 2), QColor(0x90, 0x87, 0xF6));
}

TEST_F(TimelineRulerLoopRangeWidgetTest, DimmedAndDeafWhileControlIsNotAllowed)
{
    setLoop(true, 1920, 3840);
    // A reloading backend is what makes the engine refuse control. The signal is then emitted by
    // hand so that the lane takes up the new state, and the same pair of calls restores it at the
    // end.
    RIRAudioGraphModel::instance()->setProjectBackendReloading(true);
    Q_EMIT RIRAudioEngine::instance()->isControlAllowedChanged();
    ASSERT_FALSE(RIRAudioEngine::instance()->isControlAllowed());
    EXPECT_FALSE(m_lane->isControlAllowed());

    // #646876 at alpha 0x7F over the lane's background.
    const QColor bg(0x20, 0x22, 0x26), fg(0x64, 0x68, 0x76);
    // Integer alpha blend of foreground over background. For red, 32 + (100 - 32) * 127 / 255
    // gives 65; the checks allow a difference of 2 for rounding in the painter.
    const auto mix = [](int b, int f) { return b + (f - b) * 0x7F / 255; };
    const QColor painted = pixel(int(x(2880)) + 3, 2);
    EXPECT_LE(std::abs(painted.red() - mix(bg.red(), fg.red())), 2);
    EXPECT_LE(std::abs(painted.green() - mix(bg.green(), fg.green())), 2);
    EXPECT_LE(std::abs(painted.blue() - mix(bg.blue(), fg.blue())), 2);

    QSignalSpy changed(TimelineGlobalState::instance(), &TimelineGlobalState::loopChanged);
    // Tries the start handle, the range and the end handle in turn. A move of 100 px is about 3000
    // ticks, far more than the half beat needed to shift a bound, so unchanged values show that
    // the input was ignored.
    for (double px : {x(1920), x(2880), x(3840)}) {
        press(px);
        move(px + 100);
        release(px + 100);
    }
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(Project::instance()->loop());
    EXPECT_EQ(Project::instance()->loopStart(), 1920);
    EXPECT_EQ(Project::instance()->loopEnd(), 3840);

    RIRAudioGraphModel::instance()->setProjectBackendReloading(false);
    Q_EMIT RIRAudioEngine::instance()->isControlAllowedChanged();
    EXPECT_TRUE(m_lane->isControlAllowed());
    EXPECT_EQ(pixel(int(x(2880)) + 3, 2), QColor(0x90, 0x87, 0xF6));
}

TEST_F(TimelineRulerLoopRangeWidgetTest, DragFollowsTheAutoScroll)
{
    setLoop(true, 1920, 3840);
    Project *project = Project::instance();
    // Three pixels inside the right border, close enough for a drag to start the auto-scroll.
    const double edge = m_lane->width() - 3;
    press(x(3840));
    move(edge);
    EXPECT_TRUE(m_view->isAutoScrolling());
    const int endBefore = project->loopEnd();

    // Events sent to the widget don't move the real cursor, so it is placed at the same spot for
    // the scroll steps, which run without a mouse event.
    QCursor::setPos(m_lane->mapToGlobal(QPoint(int(edge), 7)));
    // Steps the scroll directly, so the test doesn't depend on timing.
    for (int i = 0; i < 5; ++i)
        m_view->doAutoScroll();
    const double tickAtEdge = m_scene->sceneTickToGlobal(m_view->getTickForPaintX(edge));
    EXPECT_GT(project->loopEnd(), endBefore) << "the end moved without mouse motion";
    // The tick under the edge is read after scrolling, and the end must be its nearest beat: a
    // tick of 10000 would give int(20.83 + 0.5) = 21 beats, or 10080.
    EXPECT_EQ(project->loopEnd(), int(tickAtEdge / 480 + 0.5) * 480);

    release(edge);
    EXPECT_FALSE(m_view->isAutoScrolling());
    EXPECT_EQ(m_lane->dragMode(), 0);
}

} // namespace
