/*
 * Drives the parameter panel from outside: tests emit tab signals, set the shared state or send Qt
 * events to the view, then read back the state, the roll, the action focus, the undo stack or
 * rendered pixels. Tabs, tool pages, view and roll meet in one SingPatternEditState, so a change
 * made at one end is checked at another. The fetch tests put a local HTTP server behind the
 * synthesis route, mark a group dirty and look whether showing a tab starts a request. The last
 * test builds a whole edit area without the fixture to compare the x origins of roll and panel.
 */
#include <gtest/gtest.h>

#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QWheelEvent>

#include "../FacePFixture.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Leftbar/Draw/FacePDrawToolArea.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Leftbar/FacePBreathToolArea.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Render/FacePBreathRender.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Tab/FacePTabsArea.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditArea.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/PianoRollWidget.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/AIPermission.h"
#include "support/ScopedEnv.h"
#include "support/StandinServer.h"
#include "support/QtWaiters.h"

namespace {

using FaceP::Category;

class FacePPanelTest : public FacePFixture
{
protected:
    FacePTabsArea *tabs() const { return m_container->tabsArea(); }

    // The held buttons are a parameter because the panel treats a wheel turn during a middle drag
    // differently. The delta of 120 is one notch of an ordinary wheel, and sendEvent delivers it
    // before returning, so a spy can be read right after.
    void sendWheel(QPoint pos, Qt::MouseButtons buttons)
    {
        QWheelEvent event(QPointF(pos), QPointF(panel()->mapToGlobal(pos)), QPoint(),
            QPoint(0, 120), buttons, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(panel(), &event);
    }

    // Focus on the panel as a click would give it.
    void focusPanel()
    {
        // Qt gives keyboard focus only inside the active window, so the container is activated
        // before the view asks for it.
        QApplication::setActiveWindow(m_container.get());
        panel()->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        // A failure here returns only from this helper; the calling test records it and runs on.
        ASSERT_TRUE(panel()->hasFocus());
    }

    // Cursors are compared by their pixels, since two cursors built separately from the same
    // picture need not compare equal as objects.
    static QImage cursorImage(const QCursor &cursor) { return cursor.pixmap().toImage(); }
};

// ---- tabs, tools and state -------------------------------------------------------------------

TEST_F(FacePPanelTest, StartsOnBreathWithTheBreathTools)
{
    EXPECT_EQ(m_state->paramsFront(), FaceP::PA_Breath);
    EXPECT_EQ(m_container->toolStack()->currentIndex(), 0);
    EXPECT_EQ(m_container->toolStack()->currentWidget(),
        static_cast<QWidget *>(m_container->breathToolArea()));
    // The fixture adds the same 83 to the view's width when it sizes the container, so the two
    // numbers must change together.
    EXPECT_EQ(m_container->toolStack()->width(), 83);
}

TEST_F(FacePPanelTest, FrontTabSetsStateModesAndToolPage)
{
    // Breath stands between curve tabs so that the page has to switch in both directions: 0 to 1,
    // back to 0, then to 1 again.
    const struct
    {
        Category category;
        int page;
    } rows[] = {
        {FaceP::PA_Air, 1},
        {FaceP::PA_Formant, 1},
        {FaceP::PA_Breath, 0},
        {FaceP::PA_Energy, 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(int(row.category));
        // Emitting the signal directly tests the container's wiring alone; the tabs' own setters
        // are covered by the round trip test.
        emit tabs()->currParameterChanged(row.category);
        EXPECT_EQ(m_state->paramsFront(), row.category);
        EXPECT_EQ(m_container->toolStack()->currentIndex(), row.page);
        EXPECT_EQ(m_container->drawToolArea()->supportedEditModes(),
            FaceP::getSupportedEditModesFor(row.category));
    }
}

TEST_F(FacePPanelTest, WatchedTabSetsStateBack)
{
    QSignalSpy back(m_state.get(), &SingPatternEditState::paramsBackChanged);
    emit tabs()->watchingParameterChanged(FaceP::PA_Energy);
    EXPECT_EQ(m_state->paramsBack(), FaceP::PA_Energy);
    emit tabs()->watchingParameterChanged(FaceP::PA_None);
    EXPECT_EQ(m_state->paramsBack(), FaceP::PA_None);
    // Setting and clearing notify once each; a change echoed back and announced again would raise
    // the count.
    EXPECT_EQ(back.count(), 2);
}

// The tabs hold the truth; the state follows them and changes made to the state come back.
TEST_F(FacePPanelTest, TabsAndStateRoundTrip)
{
    tabs()->setCurrParameter(FaceP::PA_Tension);
    EXPECT_EQ(m_state->paramsFront(), FaceP::PA_Tension);
    EXPECT_EQ(m_container->toolStack()->currentIndex(), 1);
    tabs()->setWatchingParamter(FaceP::PA_Air);
    EXPECT_EQ(m_state->paramsBack(), FaceP::PA_Air);

    // Now the other way round: the state is changed first and the tabs must follow.
    m_state->setParamsFront(FaceP::PA_Energy);
    EXPECT_EQ(tabs()->currParameter(), FaceP::PA_Energy);
    m_state->setParamsBack(FaceP::PA_None);
    EXPECT_EQ(tabs()->watchingParameter(), FaceP::PA_None);
    // Read again after the tabs have followed, to show that their update did not write an older
    // value back into the state.
    EXPECT_EQ(m_state->paramsBack(), FaceP::PA_None);
}

TEST_F(FacePPanelTest, DrawToolAreaSetsModeThenTool)
{
    // The panel starts on breath, so a curve tab has to be in front before the draw tools apply.
    emit tabs()->currParameterChanged(FaceP::PA_Air);
    m_container->drawToolArea()->setEditMode(FaceP::PM_Direct);
    m_container->drawToolArea()->setEditTool(FaceP::PT_Carbon);
    // Both values are read after both calls, so choosing the tool must also leave the mode as it
    // was.
    EXPECT_EQ(m_state->paramsEditMode(), FaceP::PM_Direct);
    EXPECT_EQ(m_state->paramsEditTool(), FaceP::PT_Carbon);
}

TEST_F(FacePPanelTest, FoldButtonAsksToCollapse)
{
    QSignalSpy collapse(m_container.get(), &FacePContainer::collapseAsked);
    emit tabs()->collapseAsked();
    EXPECT_EQ(collapse.count(), 1);
}

// ---- painting --------------------------------------------------------------------------------

TEST_F(FacePPanelTest, OpacityFollowsTheBeatWidth)
{
    // The expected values lie on a ramp of (beat - 15) / 30 held within 0 and 1: a 30 px beat
    // gives 15 / 30 = 0.5, 12 px is held at 0 and 96 px at 1.
    const struct
    {
        double beat;
        double opacity;
    } rows[] = {{12, 0}, {15, 0}, {30, 0.5}, {45, 1}, {96, 1}};
    // A narrow roll may zoom out far enough: it must hold the whole pattern no wider than it.
    m_view->resize(PianoRollWidget::kWidth + 200, m_view->height());
    QCoreApplication::processEvents();
    // The fixture's zoom: scale 6 gives a 96-px beat.
    const double pxPerScale = pianoScene()->getPaintXForTick(480) / 6.0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.beat);
        // Turns a wanted beat width into a scale: 96 px at scale 6 is 16 px per unit, so a 30 px
        // beat needs scale 1.875.
        m_view->setScaleX(row.beat / pxPerScale);
        // If the roll did not take this scale, the opacity below would belong to another beat
        // width, so the test stops here.
        ASSERT_NEAR(pianoScene()->getPaintXForTick(480), row.beat, 1e-6);
        // No paint yields -1, so a row cannot pass on the opacity left by the row before.
        panel()->setOpacity(-1);
        // repaint() paints at once, whereas update() would only queue the paint until the event
        // loop runs.
        panel()->repaint();
        EXPECT_NEAR(panel()->opacity(), row.opacity, 1e-9);
    }
}

TEST_F(FacePPanelTest, NothingIsPaintedWithoutAPattern)
{
    m_state->setCurrPattern(nullptr, nullptr);
    panel()->setOpacity(-1);
    panel()->repaint();
    EXPECT_EQ(panel()->opacity(), -1) << "the paint stopped before the opacity";
}

// The band marks the selected ticks on curve tabs only; its top line is white.
TEST_F(FacePPanelTest, SelectionBandOnCurveTabsOnly)
{
    // The selection range is in global ticks, hence the pattern's position is added to the pattern
    // ticks.
    const double from = kPatternPos + 960;
    const double to = kPatternPos + 1440;
    m_state->setHorizontalSelectionRange(from, to, 0);
    const int x1 = int(m_view->getPaintXForTick(from));
    const int x2 = int(m_view->getPaintXForTick(to));
    // The 480 selected ticks are 96 px wide at the fixture's zoom; the check keeps the sampled
    // middle well away from both edges of the band.
    ASSERT_GT(x2 - x1, 20);
    const int mid = (x1 + x2) / 2;

    use(FaceP::PA_Air);
    QImage image = panel()->grab().toImage();
    // Antialiased on the pixel boundary: half the line's white falls on this row.
    EXPECT_GT(qGray(image.pixel(mid, 1)), 110) << "white top line";
    EXPECT_LT(qGray(image.pixel(x1 - 10, 1)), 60) << "no line before the band";

    // The selection is still set, so a missing line can only come from the change of tab.
    use(FaceP::PA_Breath);
    image = panel()->grab().toImage();
    EXPECT_LT(qGray(image.pixel(mid, 1)), 60);
}

TEST_F(FacePPanelTest, ContainerRoundsItsBottomRightCorner)
{
    QImage image(m_container->size(), QImage::Format_ARGB32_Premultiplied);
    // Pixels the container leaves unpainted keep alpha 0, which is how the cut corner is
    // recognised.
    image.fill(Qt::transparent);
    // Empty render flags leave out the child widgets and the window background that Qt would
    // otherwise draw, so only the container's own painting is sampled.
    m_container->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    const QColor background(0x29, 0x2C, 0x32);
    EXPECT_EQ(qAlpha(image.pixel(right, bottom)), 0);
    EXPECT_EQ(QColor(image.pixel(0, bottom)), background);
    EXPECT_EQ(QColor(image.pixel(right, 0)), background);
    // Just inside the right edge and 8 rows up the background is solid again, which limits how far
    // the rounding may reach.
    EXPECT_EQ(QColor(image.pixel(right - 1, bottom - 8)), background);
}

// ---- mouse, wheel and gestures -----------------------------------------------------------

TEST_F(FacePPanelTest, MiddleDragPansTheRollAndSwallowsTheWheel)
{
    use(FaceP::PA_Air);
    // Zoomed in so that the roll has room to scroll; its range follows on the next turn.
    m_view->setScaleX(12);
    QCoreApplication::processEvents();
    m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->minimum());
    // The drag below runs from x 700 to 400, so the roll must be able to scroll 300 px; with less
    // room it would stop early and the anchor would slip from the mouse.
    ASSERT_GT(m_view->horizontalScrollBar()->maximum(), 300);
    QSignalSpy wheel(m_state.get(), &SingPatternEditState::parameterViewWheelEventHappend);
    const QPoint start(700, 60);
    const double anchor = m_view->getTickForPaintX(start.x());
    press(start, Qt::MiddleButton);
    EXPECT_TRUE(panel()->isMiddleDragging());
    EXPECT_EQ(panel()->dragAnchorTick(), int(anchor));
    EXPECT_FALSE(panel()->renderOf(FaceP::PA_Air)->isPressed()) << "the press reached the render";

    // Created after the press, so that it counts the request of the move alone.
    QSignalSpy align(m_state.get(), &SingPatternEditState::parameterViewAlignTickToXAsked);
    moveTo({400, 60});
    ASSERT_EQ(align.count(), 1);
    EXPECT_EQ(align.at(0).at(0).toDouble(), int(anchor));
    EXPECT_EQ(align.at(0).at(1).toDouble(), 400);
    // At scale 12 a beat of 480 ticks is 192 px, or 2.5 ticks per pixel, so a tolerance of 3 ticks
    // allows little more than one pixel.
    EXPECT_NEAR(m_view->getTickForPaintX(400), int(anchor), 3) << "anchor tick under the mouse";
    EXPECT_GT(m_view->horizontalScrollBar()->value(), m_view->horizontalScrollBar()->minimum());

    sendWheel({400, 60}, Qt::MiddleButton);
    EXPECT_EQ(wheel.count(), 0);
    release({400, 60}, Qt::MiddleButton);
    EXPECT_FALSE(panel()->isMiddleDragging());

    // The same wheel turn without the button gets through, which shows that the earlier one was
    // held back by the drag.
    sendWheel({400, 60}, Qt::NoButton);
    EXPECT_EQ(wheel.count(), 1);
    EXPECT_TRUE(undo()->count() == 0) << "panning pushes nothing";
}

// High-resolution pointers give fractional positions: the pan takes the nearest pixel, halves
// going right, so the anchor does not creep left by one pixel per drag.
TEST_F(FacePPanelTest, MiddleDragRoundsFractionalPositions)
{
    use(FaceP::PA_Air);
    // Takes a QPointF so that the fraction reaches the panel unrounded, in the local and in the
    // global position.
    const auto send = [this](QEvent::Type type, QPointF pos, Qt::MouseButton button,
                          Qt::MouseButtons buttons) {
        QMouseEvent event(
            type, pos, panel()->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(panel(), &event);
    };
    QSignalSpy align(m_state.get(), &SingPatternEditState::parameterViewAlignTickToXAsked);
    const struct
    {
        double x;
        int rounded;
    } rows[] = {{700.5, 701}, {700.49, 700}, {400.5, 401}, {400.7, 401}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.x);
        send(QEvent::MouseButtonPress, {row.x, 60}, Qt::MiddleButton, Qt::MiddleButton);
        // The expected tick is computed from the roll's present scroll position, so what earlier
        // rows panned does not matter.
        EXPECT_EQ(panel()->dragAnchorTick(), int(m_view->getTickForPaintX(row.rounded)));
        align.clear();
        // A move names no button of its own; only the held buttons tell the panel that the middle
        // drag goes on.
        send(QEvent::MouseMove, {row.x, 60}, Qt::NoButton, Qt::MiddleButton);
        ASSERT_EQ(align.count(), 1);
        EXPECT_EQ(align.at(0).at(1).toDouble(), row.rounded);
        send(QEvent::MouseButtonRelease, {row.x, 60}, Qt::MiddleButton, Qt::NoButton);
    }
}

TEST_F(FacePPanelTest, PinchZoomsTheRoll)
{
    const double before = m_view->getPaintXForTick(kPatternPos + 960);
    const QPointF pos(300, 60);
    // The positions are given in the panel, in its window and on the screen, in that order; 0.25
    // is the zoom step of this event.
    QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
        pos, panel()->mapTo(panel()->window(), pos), panel()->mapToGlobal(pos), 0.25, QPointF(), 0);
    QApplication::sendEvent(panel(), &event);
    // Checks only that the zoom moved this tick, not by how much or which way.
    EXPECT_NE(m_view->getPaintXForTick(kPatternPos + 960), before);
}

TEST_F(FacePPanelTest, InputIsIgnoredWithoutAPattern)
{
    // Removed before the tab is chosen, so the change of tab has to cope with a missing pattern as
    // well as the three mouse events.
    m_state->setCurrPattern(nullptr, nullptr);
    use(FaceP::PA_Air);
    press({300, 60});
    moveTo({350, 40});
    release({350, 40});
    EXPECT_EQ(undo()->count(), 0);
    EXPECT_FALSE(panel()->renderOf(FaceP::PA_Air)->isPressed());
}

// ---- cursor ----------------------------------------------------------------------------------

TEST_F(FacePPanelTest, CursorFollowsTheTool)
{
    using Kind = CursorFactory::QovCustomCursors;
    // The breath row must come after rows that set a cursor: only then does it show that the panel
    // takes its cursor away again.
    const struct
    {
        Category front;
        FaceP::FacePEditTool tool;
        Kind kind; // Invalid: no cursor of our own
    } rows[] = {
        {FaceP::PA_Air, FaceP::PT_Pen, Kind::Painter},
        {FaceP::PA_Air, FaceP::PT_Line, Kind::LineCross},
        {FaceP::PA_Energy, FaceP::PT_Eraser, Kind::Eraser},
        {FaceP::PA_Energy, FaceP::PT_Carbon, Kind::Brush},
        {FaceP::PA_Breath, FaceP::PT_Pen, Kind::Invalid},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(int(row.kind));
        use(row.front, FaceP::PM_Envelop, row.tool);
        if (row.kind == Kind::Invalid) {
            // Qt sets this attribute while a widget has a cursor of its own and clears it on
            // unsetCursor(), so it tells an own cursor from an inherited one.
            EXPECT_FALSE(panel()->testAttribute(Qt::WA_SetCursor));
            continue;
        }
        ASSERT_TRUE(panel()->testAttribute(Qt::WA_SetCursor));
        EXPECT_EQ(cursorImage(panel()->cursor()),
            cursorImage(CursorFactory::cursorFactory(row.kind, panel())));
    }

    // No tool keeps what was shown; a middle drag shows the closed hand until the release.
    use(FaceP::PA_Air, FaceP::PM_Envelop, FaceP::PT_Line);
    const QImage line = cursorImage(panel()->cursor());
    m_state->setParamsEditTool(FaceP::PT_None);
    EXPECT_EQ(cursorImage(panel()->cursor()), line);
    m_state->setParamsEditTool(FaceP::PT_Pen);
    press({300, 60}, Qt::MiddleButton);
    EXPECT_EQ(cursorImage(panel()->cursor()),
        cursorImage(CursorFactory::cursorFactory(Kind::CloseHand, panel())));
    release({300, 60}, Qt::MiddleButton);
    EXPECT_EQ(cursorImage(panel()->cursor()),
        cursorImage(CursorFactory::cursorFactory(Kind::Painter, panel())));
}

// ---- action focus and undo ---------------------------------------------------------------

TEST_F(FacePPanelTest, FocusInGrabsBreathOrParams)
{
    const struct
    {
        Category front;
        ActionFocus::Focusable expected;
    } rows[] = {{FaceP::PA_Breath, ActionFocus::Breath}, {FaceP::PA_Tension, ActionFocus::Params}};
    for (const auto &row : rows) {
        SCOPED_TRACE(int(row.front));
        // A widget that already has focus gets no new focus-in event, so focus is dropped first;
        // grabbing Note then ensures that the expected value is not left over from the previous
        // row.
        panel()->clearFocus();
        ActionFocus::instance()->grabFocus(ActionFocus::Note);
        use(row.front);
        focusPanel();
        EXPECT_EQ(ActionFocus::instance()->currentFocus(), row.expected);
    }
}

TEST_F(FacePPanelTest, FrontChangeMovesTheActionFocus)
{
    use(FaceP::PA_Air);
    focusPanel();
    ASSERT_EQ(ActionFocus::instance()->currentFocus(), ActionFocus::Params);

    m_state->setParamsFront(FaceP::PA_Breath);
    EXPECT_EQ(ActionFocus::instance()->currentFocus(), ActionFocus::Breath);
    // The two directions differ: switching to breath hands the focus straight over, while leaving
    // it for a curve drops to None although the view still has keyboard focus.
    m_state->setParamsFront(FaceP::PA_Energy);
    EXPECT_EQ(ActionFocus::instance()->currentFocus(), ActionFocus::None);
    m_state->setParamsFront(FaceP::PA_Air);
    EXPECT_EQ(ActionFocus::instance()->currentFocus(), ActionFocus::None)
        << "stays until the view gains focus anew";

    // Another area's focus is left alone.
    ActionFocus::instance()->grabFocus(ActionFocus::Note);
    m_state->setParamsFront(FaceP::PA_Formant);
    EXPECT_EQ(ActionFocus::instance()->currentFocus(), ActionFocus::Note);
}

TEST_F(FacePPanelTest, LeavingBreathFocusClearsTheBreathSelection)
{
    use(FaceP::PA_Breath);
    focusPanel();
    ASSERT_EQ(ActionFocus::instance()->currentFocus(), ActionFocus::Breath);
    pattern()->getNoteAt(1)->setBrLen(240);
    pattern()->getNoteAt(1)->setBreathSelected(true);
    // Makes sure there is a selection to lose, otherwise the final check would pass without the
    // focus change doing anything.
    ASSERT_TRUE(m_state->haveBreathSelection());
    ActionFocus::instance()->grabFocus(ActionFocus::Note);
    EXPECT_FALSE(m_state->haveBreathSelection());
}

TEST_F(FacePPanelTest, UndoShortcutRefusedWhileDrawing)
{
    use(FaceP::PA_Air);
    focusPanel();
    // Undo is allowed before the press, so the refusal below comes from the stroke in progress.
    ASSERT_TRUE(undo()->canShortcutUndo());
    press(at(700, 0.7));
    moveTo(at(800, 0.8));
    EXPECT_FALSE(undo()->canShortcutUndo());
    release(at(800, 0.8));
    EXPECT_TRUE(undo()->canShortcutUndo());
}

TEST_F(FacePPanelTest, BreathRequestsOfTheStateReachTheBreathRender)
{
    use(FaceP::PA_Breath);
    // With every other breath at zero, select-all followed by delete has exactly one breath to act
    // on.
    for (int i = 0; i < pattern()->noteCount(); ++i)
        pattern()->getNoteAt(i)->setBrLen(0);
    pattern()->getNoteAt(1)->setBrLen(240);
    emit m_state->selectAllBreathAsked();
    EXPECT_TRUE(m_state->haveBreathSelection());
    // Counted after selecting, so the single new step belongs to the deletion.
    const int steps = undo()->count();
    emit m_state->deleteSelectedBreathAsked();
    EXPECT_EQ(pattern()->getNoteAt(1)->brLen(), 0);
    EXPECT_EQ(undo()->count(), steps + 1);
}

// ---- predictions -----------------------------------------------------------------------------

// Parameters are fetched through a stand-in route that answers late, so the fetch is still
// out when the panel has asked for it.
class FacePFetchTest : public FacePPanelTest
{
protected:
    // The server must be running before its port can go into the environment variable, and the
    // variable is set before the base fixture builds anything. A failed assertion here makes the
    // test framework skip the test body.
    void SetUp() override
    {
        ASSERT_TRUE(m_server.start()) << m_server.errorString().toStdString();
        StandinRoute route;
        route.method = "POST";
        route.path = QStringLiteral("/ai/svs/synthesize");
        route.headers = {{"Content-Type", "application/json"}};
        // The answer holds no parameter values; the tests look only at whether a request was
        // started, not at what it brings.
        route.body = R"({"code":402,"error":"no credit"})";
        route.delayMs = 300;
        ASSERT_TRUE(m_server.addRoute(route)) << m_server.errorString().toStdString();
        m_serverUrl = std::make_unique<ScopedEnv>("QOV_SERVER_URL",
            QStringLiteral("http://127.0.0.1:%1").arg(m_server.httpPort()).toUtf8());
        FacePPanelTest::SetUp();
        // The singer's synthesis route goes to the stand-in.
        SVSTestSupport::routeRouterTo(SVSTestSupport::SceneOptions().routerId,
            m_server.httpUrl(QStringLiteral("/ai/svs/synthesize")).toString());
    }

    // Waits up to 15 s for a request still out, so that none finishes while the pattern or the
    // server is being torn down. The environment variable is released last, after the base fixture
    // has gone through its own teardown.
    void TearDown() override
    {
        EXPECT_TRUE(qovtest::waitUntil(
            [] { return !SVSManager::instance()->isFetchingParams(); }, 15000));
        FacePPanelTest::TearDown();
        m_serverUrl.reset();
    }

    // Gives the pattern a synthesis group that is stale over its whole length at the given level.
    // The permission, valid for an hour, and the mix info are set before the group turns dirty, so
    // both are in place once there is something to fetch. setDirty takes global seconds: pattern
    // tick 0 is 1920 / 960 = 2 s.
    SVSGroup *dirtyGroup(SVSDirtyType level)
    {
        SVSGroup *group = cleanSynthesisGroup(pattern());
        AIPermission permission;
        permission.token = QStringLiteral("ai-token");
        permission.expire = QDateTime::currentMSecsSinceEpoch() + 3600 * 1000;
        SVSManager::instance()->updateAIPermission(permission);
        track()->singer().setMixinfo(QStringLiteral("mix-test"));
        group->setDirty(timeOf(0), timeOf(pattern()->paramLength()), level);
        return group;
    }

    StandinServer m_server;
    std::unique_ptr<ScopedEnv> m_serverUrl;
};

TEST_F(FacePFetchTest, StaleShownPredictionsAreFetched)
{
    // Whether a request goes out depends on the level and on both shown parameters. Air asks at 6
    // but not at 5, energy asks already at 3 even when it is only watched, and formant and breath
    // do not ask even at 7.
    const struct
    {
        const char *name;
        Category front;
        Category watched;
        SVSDirtyType level;
        bool asks;
    } rows[] = {
        {"energy front at 3", FaceP::PA_Energy, FaceP::PA_None, 3, true},
        {"air front at 3", FaceP::PA_Air, FaceP::PA_None, 3, false},
        {"air front, energy watched", FaceP::PA_Air, FaceP::PA_Energy, 3, true},
        {"air front above air's level, formant watched", FaceP::PA_Air, FaceP::PA_Formant, 6,
            true},
        {"air front at air's level, formant watched", FaceP::PA_Air, FaceP::PA_Formant, 5,
            false},
        {"formant front", FaceP::PA_Formant, FaceP::PA_None, 7, false},
        {"breath front", FaceP::PA_Breath, FaceP::PA_None, 7, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // A row that asked leaves its request out for about 300 ms; without this wait the next row
        // would read that request as its own.
        ASSERT_TRUE(qovtest::waitUntil(
            [] { return !SVSManager::instance()->isFetchingParams(); }, 15000));
        // Drops the previous row's group, so its dirty level cannot carry over.
        SVSManager::instance()->removeGroup(pattern());
        // Return to breath with nothing watched while no stale group exists, so that this reset
        // cannot start a request itself.
        tabs()->setCurrParameter(FaceP::PA_Breath);
        tabs()->clearWatchingParameter();
        dirtyGroup(row.level);
        // Marking the group dirty must not fetch by itself; the request has to come from showing a
        // parameter.
        ASSERT_FALSE(SVSManager::instance()->isFetchingParams());

        tabs()->setCurrParameter(row.front);
        if (row.watched != FaceP::PA_None)
            tabs()->setWatchingParamter(row.watched);
        ASSERT_EQ(tabs()->currParameter(), row.front);
        ASSERT_EQ(tabs()->watchingParameter(), row.watched);
        // Read without running the event loop in between, so the request must have started within
        // the tab calls.
        EXPECT_EQ(SVSManager::instance()->isFetchingParams(), row.asks);
    }
}

TEST_F(FacePFetchTest, NoGroupNoFetch)
{
    tabs()->setCurrParameter(FaceP::PA_Energy);
    // Called directly as well, so the result does not rest on the tab change having triggered the
    // check.
    m_container->updateDirtyParamsIfNeeded();
    EXPECT_FALSE(SVSManager::instance()->isFetchingParams());
}

} // namespace

// ---- the host --------------------------------------------------------------------------------

// The panel's x axis is the roll's: the view starts where the roll's viewport starts.
TEST(FacePPanelHostTest, ViewLinesUpWithTheRollsViewport)
{
    // Declared before the area that holds a pointer to it, so that it is destroyed after the area.
    SingPatternEditState state;
    SingPatternEditArea area(&state);
    area.resize(1000, 700);
    area.show();
    // Widget positions are settled only once the window is shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    QCoreApplication::processEvents();
    const QWidget *viewport = state.view()->viewport();
    const FacePView *view = area.paramsContainer()->view();
    // Both origins are mapped into the area, their common ancestor, as their own coordinates could
    // not be compared.
    EXPECT_EQ(viewport->mapTo(&area, QPoint(0, 0)).x(), view->mapTo(&area, QPoint(0, 0)).x());
}
