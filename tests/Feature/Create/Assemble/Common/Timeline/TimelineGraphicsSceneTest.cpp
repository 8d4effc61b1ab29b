/*
 * Checks how a timeline scene turns ticks and seconds into x, keeps its rect and items in step
 * with zoom and tempo, snaps ticks, holds a selection preview, filters mouse presses and paints.
 * The tests build an Editor, which brings a scene, a state, a view and a scale calculator, then
 * change an input and compare with numbers worked out by hand at 1/30 px per tick. Project, global
 * timeline state and undo stack are shared by all editors, so tests set what they need on them.
 * The painting tests mostly render into a QImage and look for the columns that carry an expected
 * colour.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <cmath>
#include <set>

#include "Base/Utils/Math/MathUtils.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/RIRScaleGraphicsObject.h"
#include "TimelineTestFixture.h"

using namespace timeline_test;

namespace {

using Range = std::pair<double, double>;

class TimelineGraphicsSceneTest : public TimelineFixture
{
};

// An item at a scene tick or at scene-local seconds.
class PlacedItem : public RIRScaleGraphicsObject
{
public:
    // Decides the unit of m_where: scene ticks for Tick, scene-local seconds for Time. A tempo
    // change moves only the second kind.
    enum class By { Tick, Time };

    // addItem hands ownership to the scene, so tests create items with plain new and never delete
    // them. The first updatePosition comes from here, once the members it reads are set; later
    // ones must come from the scene, as no test calls it.
    PlacedItem(TimelineGraphicsScene *scene, By by, double where)
        : RIRScaleGraphicsObject(scene->scaleCalcX(), nullptr)
        , m_scene(scene)
        , m_by(by)
        , m_where(where)
    {
        scene->addItem(this);
        updatePosition();
    }

    void updatePosition() override
    {
        // x holds only until zoom or tempo changes. 3 s at 120 bpm is tick 2880, x 96; at 60 bpm
        // it is tick 1440, x 48.
        setX(m_by == By::Tick ? getPaintXForTick(m_where) : getPaintXForTime(m_where));
    }
    double getPaintXForTick(double tick) const override { return m_scene->getPaintXForTick(tick); }
    double getTickForPaintX(double x) const override { return m_scene->getTickForPaintX(x); }
    double getPaintXForTime(double s) const override { return m_scene->getPaintXForTime(s); }
    double getTimeForPaintX(double x) const override { return m_scene->getTimeForPaintX(x); }
    QRectF boundingRect() const override { return QRectF(0, 0, 1, 1); }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

private:
    TimelineGraphicsScene *m_scene;
    By m_by;
    double m_where;
};

// ---- ticks, seconds and x across tempo changes -------------------------------------------

// 120 bpm, from 1920 a ramp to 180 at 3840, then 180 until a step down to 90 at 5760.
TempoInfos rampedMap()
{
    // A true flag makes the tempo run linearly in ticks to the next entry, while false holds it
    // until then. The ramp rises 60 bpm over 1920 ticks, 1 bpm for each 32, so tick 2880 is at 150
    // bpm.
    return tempoInfos({{0, 120, false}, {1920, 120, true}, {3840, 180, false}, {5760, 90, false}});
}

// The seconds of a global tick in rampedMap, in closed form.
double secondsOf(double tick)
{
    // With 480 ticks to a beat, b bpm run at 8 b ticks a second: 960 at 120 bpm, 1440 at 180 and
    // 720 at 90. Those are the divisors of the flat stretches.
    if (tick <= 1920)
        return tick / 960;
    // Integrating dt gives a logarithm with the factor 32 / 8 = 4. Tick 2880 lies at 2 + 4
    // ln(1.25), about 2.893 s; using the average tempo of 135 bpm instead would give 2.889 s.
    if (tick <= 3840) // bpm(p) = 120 + (p - 1920) / 32, dt = dp / (8 bpm)
        return 2 + 4 * std::log((120 + (tick - 1920) / 32) / 120);
    // The ramp ends at about 3.622 s. The 180 bpm stretch adds 1920 / 1440 = 4/3 s, so the step
    // down to 90 bpm falls at about 4.955 s.
    const double atRampEnd = 2 + 4 * std::log(1.5);
    if (tick <= 5760)
        return atRampEnd + (tick - 3840) / 1440;
    return atRampEnd + 4.0 / 3 + (tick - 5760) / 720;
}

TEST_F(TimelineGraphicsSceneTest, TicksAndSecondsMapToXAcrossTempoChanges)
{
    Project::instance()->setTempoInfo(rampedMap());
    emit global()->tempoChanged();
    Editor editor(&m_grid);
    editor.calc()->setScaleFactor(2);
    const double xPerTick = 32.0 / 960 * 2;
    TestScene &scene = *editor.scene;

    // The ticks cover both ends of the ramp, two points inside it, the flat parts and the step at
    // 5760, where a wrong choice of segment would show.
    for (double tick : {0.0, 960.0, 1920.0, 2400.0, 2880.0, 3840.0, 4800.0, 5760.0, 7000.0}) {
        SCOPED_TRACE(tick);
        const double seconds = secondsOf(tick);
        EXPECT_NEAR(scene.tickToTimeLocal(tick), seconds, 1e-9);
        // Ticks get a wider tolerance than seconds because an error in seconds is multiplied by up
        // to 1440 ticks a second on the way back.
        EXPECT_NEAR(scene.timeToTickLocal(seconds), tick, 1e-6);
        EXPECT_DOUBLE_EQ(scene.getPaintXForTick(tick), tick * xPerTick);
        EXPECT_NEAR(scene.getPaintXForTime(seconds), tick * xPerTick, 1e-6);
        const double x = tick * xPerTick + 0.37; // between grid positions too
        // The round trip must return the same x, so neither direction may round to whole ticks: at
        // 1/15 px per tick, 0.37 px is 5.55 ticks.
        EXPECT_NEAR(scene.getPaintXForTick(scene.getTickForPaintX(x)), x, 1e-9);
        EXPECT_NEAR(scene.getPaintXForTime(scene.getTimeForPaintX(x)), x, 1e-6);
    }
}

TEST_F(TimelineGraphicsSceneTest, ASceneBeginningInsideARampCountsFromItsBegin)
{
    Project::instance()->setTempoInfo(rampedMap());
    emit global()->tempoChanged();
    Editor editor(&m_grid);
    TestScene &scene = *editor.scene;
    // The begin lies halfway up the ramp, where the tempo is already 150 bpm. Scene second 0 is
    // global second 2.893, and scene tick 960 reaches the ramp's end after 4 ln(1.2), about 0.729
    // s.
    const double begin = 2880;
    scene.setTickBegin(begin);
    const double xPerTick = 32.0 / 960;
    const double t0 = secondsOf(begin);

    EXPECT_NEAR(scene.sceneTimeToGlobal(0), t0, 1e-9);
    EXPECT_NEAR(scene.globalTimeToScene(t0 + 1.5), 1.5, 1e-9);
    for (double tick : {0.0, 480.0, 960.0, 2880.0, 4000.0}) {
        SCOPED_TRACE(tick);
        // Local time is the difference of two global times. Converting the local tick alone would
        // read the tempo from the project's start and give 1 s for tick 960 instead of 0.729 s.
        const double local = secondsOf(begin + tick) - t0;
        EXPECT_NEAR(scene.tickToTimeLocal(tick), local, 1e-9);
        EXPECT_NEAR(scene.timeToTickLocal(local), tick, 1e-6);
        EXPECT_NEAR(scene.getPaintXForTime(local), tick * xPerTick, 1e-6);
        EXPECT_NEAR(scene.getTimeForPaintX(tick * xPerTick), local, 1e-9);
        EXPECT_DOUBLE_EQ(scene.getPaintXForTick(tick), tick * xPerTick);
    }
}

TEST_F(TimelineGraphicsSceneTest, AWholeTempoChangeMovesTimePlacedItemsOnly)
{
    Editor editor(&m_grid);
    auto *byTime = new PlacedItem(editor.scene, PlacedItem::By::Time, 3.0);
    auto *byTick = new PlacedItem(editor.scene, PlacedItem::By::Tick, 2880);
    const double xPerTick = 32.0 / 960;
    ASSERT_NEAR(byTime->x(), 2880 * xPerTick, 1e-9);
    // 200 s is kDuration at 960 ticks a second. The change below keeps the ticks and halves the
    // rate to 480, so the length doubles to 400 s.
    ASSERT_NEAR(global()->projectSecDuration(), 200.0, 1e-9);
    const QRectF rectBefore = editor.scene->sceneRect();

    global()->changeTempoFully(tempoInfos({{0, 60, false}}));

    EXPECT_NEAR(byTime->x(), 1440 * xPerTick, 1e-9) << "3 s at 60 bpm is 1440 ticks";
    EXPECT_DOUBLE_EQ(byTick->x(), 2880 * xPerTick);
    EXPECT_NEAR(global()->projectSecDuration(), 400.0, 1e-9);
    EXPECT_EQ(editor.scene->sceneRect(), rectBefore) << "the scene is measured in ticks";

    // changeTempoFully leaves an undo step, and undo and redo both have to place the time-based
    // item again, not just restore the map.
    RIRUndoStack::instance()->undo();
    EXPECT_NEAR(byTime->x(), 2880 * xPerTick, 1e-9);
    EXPECT_DOUBLE_EQ(byTick->x(), 2880 * xPerTick);
    EXPECT_NEAR(global()->projectSecDuration(), 200.0, 1e-9);

    RIRUndoStack::instance()->redo();
    EXPECT_NEAR(byTime->x(), 1440 * xPerTick, 1e-9);
    EXPECT_NEAR(global()->projectSecDuration(), 400.0, 1e-9);
}

// ---- geometry ----------------------------------------------------------------------------

TEST_F(TimelineGraphicsSceneTest, TheSceneRectEndsAtTheLastTick)
{
    Editor editor(&m_grid);
    TestScene &scene = *editor.scene;
    const double xPerTick = 32.0 / 960;

    scene.setTickBegin(1920);
    scene.setTickDur(3840);
    scene.setLeftPadding(10);
    // The left edge is the negated padding and the width is the duration in pixels, 3840 / 30 =
    // 128. The begin of 1920 has no share in either.
    EXPECT_EQ(scene.sceneRect(), QRectF(-10, 0, 3840 * xPerTick, TestScene::kHeight));
    EXPECT_DOUBLE_EQ(scene.realTickDur(), 3840);

    // With -1, tickDur answers with the project's duration while realTickDur still returns the
    // stored -1, so a caller can tell a scene that follows the project from one with its own
    // length.
    scene.setTickDur(-1);
    EXPECT_DOUBLE_EQ(scene.tickDur(), kDuration);
    EXPECT_DOUBLE_EQ(scene.realTickDur(), -1);
    EXPECT_EQ(scene.sceneRect(), QRectF(-10, 0, kDuration * xPerTick, TestScene::kHeight));

    editor.calc()->setScaleFactor(2);
    EXPECT_EQ(scene.sceneRect(), QRectF(-10, 0, kDuration * xPerTick * 2, TestScene::kHeight));
}

TEST_F(TimelineGraphicsSceneTest, AProjectWithoutLengthLeavesTheSceneRectAsItWas)
{
    Editor editor(&m_grid);
    editor.scene->setTickDur(3840);
    const QRectF before = editor.scene->sceneRect();
    // With a project length of 0, both setTickDur and an explicit syncSceneRect must keep the last
    // rect, here 128 px wide, although 960 ticks would ask for 32 px.
    Project::instance()->setDuration(0);
    editor.scene->setTickDur(960);
    editor.scene->syncSceneRect();
    EXPECT_EQ(editor.scene->sceneRect(), before);
}

TEST_F(TimelineGraphicsSceneTest, AZoomRePlacesTheItems)
{
    Editor editor(&m_grid);
    auto *item = new PlacedItem(editor.scene, PlacedItem::By::Tick, 960);
    // Nothing here calls updatePosition: the zoom itself has to lead to it and move the item from
    // x 32 to x 96.
    editor.calc()->setScaleFactor(3);
    EXPECT_DOUBLE_EQ(item->x(), 960 * 32.0 / 960 * 3);
}

TEST_F(TimelineGraphicsSceneTest, SnappingFollowsTheProjectsGridNotTheScenesBegin)
{
    struct Case
    {
        double tickBegin;
        double tick;
        CellMode mode;
        int cells;
        // In scene ticks, and negative when the grid line before the tick lies ahead of the
        // scene's begin.
        int celled;
        int considered;
    };
    const int noGrid = RIRTimelineScaleXAxisCalculator::kNoQuantizeCells;
    const int standard = RIRTimelineScaleXAxisCalculator::kAutoStandardCells;
    // Ticks are made global, snapped to the 120-tick grid and taken back. Begin 100 and tick 10
    // are global 110: Floor gives 0, scene tick -100; Round gives 120, scene tick 20. Without a
    // grid, 130.7 just loses its fraction.
    const Case cases[] = {
        {1920, 10, CellMode::Floor, standard, 0, 0},
        {1920, 10, CellMode::Ceil, standard, 120, 120},
        {100, 10, CellMode::Floor, standard, -100, -100},
        {100, 10, CellMode::Round, standard, 20, 20},
        {100, 130.7, CellMode::Floor, noGrid, 130, 130},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "begin " << c.tickBegin << " tick " << c.tick
                                        << " mode " << int(c.mode));
        m_grid = c.cells;
        Editor editor(&m_grid);
        editor.calc()->setCellSpacing(120);
        TestScene &scene = *editor.scene;
        scene.setTickBegin(c.tickBegin);
        EXPECT_DOUBLE_EQ(scene.sceneTickToGlobal(0), c.tickBegin);
        EXPECT_DOUBLE_EQ(scene.getPaintXForTick(0), 0);
        EXPECT_EQ(scene.getCelledTickForTick(c.tick, c.mode), c.celled);
        EXPECT_EQ(scene.getCellConsideredTickForTick(c.tick, c.mode), c.considered);
        // The x of the unsnapped tick has to lead to the same snapped results as the tick itself.
        const double x = scene.getPaintXForTick(c.tick);
        EXPECT_EQ(scene.getCelledTickForPaintX(x, c.mode), c.celled);
        EXPECT_EQ(scene.getCellConsideredTickForPaintX(x, c.mode), c.considered);
    }
}

TEST_F(TimelineGraphicsSceneTest, TheCaretIsInTheSceneUpToItsLastTick)
{
    Editor editor(&m_grid);
    TestScene &scene = *editor.scene;
    global()->setCaret(0, kDuration);
    EXPECT_TRUE(scene.isCaretInScene());
    global()->setCaret(0, kDuration + 1);
    EXPECT_FALSE(scene.isCaretInScene());

    scene.setTickBegin(1920);
    scene.setTickDur(3840);
    // Caret ticks are global: a scene from 1920 lasting 3840 ends at 5760, and both ends count as
    // inside.
    const std::pair<int, bool> cases[] = {{1919, false}, {1920, true}, {5760, true}, {5761, false}};
    for (const auto &[tick, inside] : cases) {
        global()->setCaret(0, tick);
        EXPECT_EQ(scene.isCaretInScene(), inside) << tick;
    }
    // The loop leaves the caret at global tick 5761 on track 0, so the call without arguments must
    // equal the one for scene tick 3841, even though that caret is outside the scene.
    EXPECT_EQ(scene.getCaretRect(), scene.getCaretRect(0, 5761 - 1920));
}

// ---- preview of the selection range ------------------------------------------------------

TEST_F(TimelineGraphicsSceneTest, APreviewIsOrderedAndClampedIntoTheScene)
{
    Editor editor(&m_grid);
    TestScene &scene = *editor.scene;
    scene.setTickDur(3840);
    EXPECT_FALSE(scene.hasPreviewHorizontalSelectionRange());
    EXPECT_EQ(scene.previewHorizontalSelectionRange(), Range(-1, -1));

    scene.setPreviewHorizontalSelectionRange({500, 100});
    EXPECT_EQ(scene.previewHorizontalSelectionRange(), Range(100, 500));
    // Each end is clamped on its own into 0 to the scene's 3840 ticks.
    scene.setPreviewHorizontalSelectionRange({-20, 99999});
    EXPECT_EQ(scene.previewHorizontalSelectionRange(), Range(0, 3840));

    // This setter skips the ordering, so its caller has to pass the ends in the order it wants
    // them kept.
    scene.doSetPreviewHorizontalSelectionRange({500, 100});
    EXPECT_EQ(scene.previewHorizontalSelectionRange(), Range(500, 100)) << "stored as given";
}

TEST_F(TimelineGraphicsSceneTest, APreviewIsAnnouncedOncePerChangeAndShownByTheState)
{
    Editor editor(&m_grid);
    TestScene &scene = *editor.scene;
    TestState &state = *editor.state;
    state.setHorizontalSelectionRange(10, 20);
    QSignalSpy preview(&scene, &TimelineGraphicsScene::previewHorizontalSelectionRangeChanged);
    QSignalSpy viewRange(&state, &TimelineState::viewHorizontalSelectionRangeChanged);

    scene.setPreviewHorizontalSelectionRange({100, 500});
    // The swapped ends become (100, 500) again, equal to what is stored, so neither signal fires a
    // second time.
    scene.setPreviewHorizontalSelectionRange({500, 100});
    EXPECT_EQ(preview.count(), 1);
    EXPECT_EQ(viewRange.count(), 1);
    // The view range is the preview while there is one and the state's own selection otherwise.
    EXPECT_EQ(state.viewHorizontalSelectionRange(), Range(100, 500));
    EXPECT_TRUE(state.hasViewHorizontalSelectionRange());
    EXPECT_EQ(state.horizontalSelectionRange(), Range(10, 20)) << "a preview is no selection";

    scene.discardPreviewHorizontalSelectionRange();
    // The second discard finds nothing to drop and stays silent, leaving one signal for the change
    // and one for the discard.
    scene.discardPreviewHorizontalSelectionRange();
    EXPECT_EQ(preview.count(), 2);
    EXPECT_EQ(state.viewHorizontalSelectionRange(), Range(10, 20));
}

TEST_F(TimelineGraphicsSceneTest, CommittingAPreviewKeepsTheExtend)
{
    Editor editor(&m_grid);
    TestScene &scene = *editor.scene;
    TestState &state = *editor.state;
    state.setHorizontalSelectionRange(10, 20, 5);
    QSignalSpy changed(&state, &TimelineState::horizontalSelectionRangeChanged);

    // Without a preview the commit must write nothing, or the (-1, -1) that marks a missing
    // preview would end up as the selection.
    scene.commitPreviewHorizontalSelectionRange();
    EXPECT_EQ(changed.count(), 0) << "nothing to commit";

    scene.setPreviewHorizontalSelectionRange({100, 500});
    // The commit carries the stored extend of 5 over to the new range and also drops the preview.
    // The selection changes in one step, so one signal is counted.
    scene.commitPreviewHorizontalSelectionRange();
    EXPECT_EQ(state.horizontalSelectionRange(), Range(100, 500));
    EXPECT_DOUBLE_EQ(state.horizontalSelectionExtend(), 5);
    EXPECT_FALSE(scene.hasPreviewHorizontalSelectionRange());
    EXPECT_EQ(changed.count(), 1);
}

// ---- mouse -------------------------------------------------------------------------------

class PressCounter : public QGraphicsRectItem
{
public:
    using QGraphicsRectItem::QGraphicsRectItem;
    int presses = 0;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        ++presses;
        event->accept();
    }
};

TEST_F(TimelineGraphicsSceneTest, MiddleButtonPressesNeverReachTheItems)
{
    Editor editor(&m_grid);
    auto *item = new PressCounter(0, 0, 50, 50);
    editor.scene->addItem(item);
    // Events go straight to the scene without a view. Scene position (10, 10) lies inside the 50
    // px item, so a press that is passed on has to reach it.
    const auto press = [&](Qt::MouseButton button) {
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMousePress);
        event.setButton(button);
        event.setButtons(button);
        event.setScenePos(QPointF(10, 10));
        QCoreApplication::sendEvent(editor.scene, &event);
        // An item that accepts a press grabs the mouse until the release, so each press is paired
        // with one and the next press is looked up by position again.
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setButton(button);
        release.setScenePos(QPointF(10, 10));
        QCoreApplication::sendEvent(editor.scene, &release);
    };
    press(Qt::MiddleButton);
    EXPECT_EQ(item->presses, 0);
    // The left press is the counter-check: it proves that the item can be hit at this point, so
    // the zero above is due to the button.
    press(Qt::LeftButton);
    EXPECT_EQ(item->presses, 1);
}

// ---- painting ----------------------------------------------------------------------------

// The scene's area (0, 0)-(width, kHeight) rendered 1:1.
QImage render(TimelineGraphicsScene &scene, int width = 256)
{
    QImage image(width, int(TestScene::kHeight), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRectF area(0, 0, width, TestScene::kHeight);
    // Equal source and target areas keep one scene unit to one pixel, which lets tests read x
    // positions as column numbers.
    scene.render(&painter, area, area);
    return image;
}

// Columns whose pixel at row y has the colour.
std::set<int> columnsOf(const QImage &image, const QColor &color, int y = 100)
{
    std::set<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        // rgb() leaves alpha out of the comparison, so a pixel that was never painted would read
        // as black, the colour of a bar.
        if (image.pixelColor(x, y).rgb() == color.rgb())
            columns.insert(x);
    }
    return columns;
}

struct GridColors
{
    QColor bar, beat, cell;
};

GridColors gridColors(const TimelineGraphicsScene &scene)
{
    // Beat and cell colours are mixed from the scene's background toward black and must equal the
    // painted ones exactly, because columnsOf compares without tolerance.
    const QColor bg = scene.backgroundColor();
    return {Qt::black, MathUtils::LineLerp(bg, QColor(Qt::black), 0.5f),
        MathUtils::LineLerp(bg, QColor(Qt::black), 0.3f)};
}

TEST_F(TimelineGraphicsSceneTest, GridLinesAreDrawnAtTheirTicks)
{
    // At zoom 1 a tick is 1/30 px: 240 ticks are 8 px, a beat 16 px, a bar 64 px.
    struct Case
    {
        int cellSpacing;
        std::set<int> bars, beats, cells;
    };
    // Lines fall on every second cell spacing here: 120 gives one each 240 ticks, 240 one each
    // beat of 480 and 960 one each bar of 1920. A position counts only in its highest class, so x
    // 16 is a beat and not also a cell.
    const Case cases[] = {
        {120, {0, 64, 128, 192}, {16, 32, 48, 80, 96, 112, 144, 160, 176, 208, 224, 240},
            {8, 24, 40, 56, 72, 88, 104, 120, 136, 152, 168, 184, 200, 216, 232, 248}},
        {240, {0, 64, 128, 192}, {16, 32, 48, 80, 96, 112, 144, 160, 176, 208, 224, 240}, {}},
        {960, {0, 64, 128, 192}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cellSpacing);
        Editor editor(&m_grid);
        editor.calc()->setCellSpacing(c.cellSpacing);
        editor.state->setHorizontalSelectionRange(0, 0);
        global()->setCaret(0, 30000); // out of sight
        const QImage image = render(*editor.scene);
        const GridColors colors = gridColors(*editor.scene);
        std::set<int> bars = columnsOf(image, colors.bar);
        EXPECT_EQ(bars, c.bars);
        EXPECT_EQ(columnsOf(image, colors.beat), c.beats);
        EXPECT_EQ(columnsOf(image, colors.cell), c.cells);
    }
}

TEST_F(TimelineGraphicsSceneTest, GridLinesOfASceneBeginningOffTheGridFollowTheProjectsBars)
{
    // Scene tick 0 is global 1800, half a step off the 240-tick grid: the first line is
    // global 1920 (a bar) at scene tick 120, x 4.
    Editor editor(&m_grid);
    editor.scene->setTickBegin(1800);
    editor.calc()->setCellSpacing(120);
    editor.state->setHorizontalSelectionRange(0, 0);
    global()->setCaret(0, 60000); // out of sight
    const QImage image = render(*editor.scene);
    const GridColors colors = gridColors(*editor.scene);
    EXPECT_EQ(columnsOf(image, colors.bar), (std::set<int>{4, 68, 132, 196}));
    const std::set<int> beats = columnsOf(image, colors.beat);
    // Global 2400 is scene tick 600, x 20. Column 68 is no beat because it is global 3840, a bar.
    EXPECT_EQ(*beats.begin(), 20);
    EXPECT_TRUE(beats.count(36) && beats.count(52) && beats.count(84));
    EXPECT_FALSE(beats.count(68));
    const std::set<int> cells = columnsOf(image, colors.cell);
    // Global 2160 is scene tick 360, x 12. The following cells are 16 px apart, with beats and
    // bars between them.
    EXPECT_EQ(*cells.begin(), 12);
    EXPECT_TRUE(cells.count(28) && cells.count(60) && cells.count(76));
}

TEST_F(TimelineGraphicsSceneTest, WithoutQuantizationGridLinesAreDashed)
{
    m_grid = RIRTimelineScaleXAxisCalculator::kNoQuantizeCells;
    Editor editor(&m_grid);
    editor.calc()->setCellSpacing(120);
    global()->setCaret(0, 30000);
    const QImage image = render(*editor.scene);
    const QColor cell = gridColors(*editor.scene).cell;
    QString pattern;
    // Column 8 is tick 240, a cell line at this spacing. Twelve rows hold two full periods of six,
    // and starting at row 12, a multiple of six, makes the pattern begin with the drawn part.
    for (int y = 12; y < 24; ++y)
        pattern += image.pixelColor(8, y).rgb() == cell.rgb() ? '#' : '.';
    EXPECT_EQ(pattern, "##....##....") << "2 drawn, 4 blank";
}

TEST_F(TimelineGraphicsSceneTest, ACaretSelectionIsOnePixelOfWhite)
{
    Editor editor(&m_grid);
    editor.calc()->setCellSpacing(120);
    global()->setCaret(0, 30000);
    editor.state->setHorizontalSelectionRange(300, 300); // x 10, between grid lines
    QImage image = render(*editor.scene);
    EXPECT_EQ(columnsOf(image, Qt::white), (std::set<int>{10}));

    editor.state->setHorizontalSelectionRange(300, 900); // x 10 to 30
    image = render(*editor.scene);
    EXPECT_TRUE(columnsOf(image, Qt::white).empty());
    // The range covers column 10 up to but not including 30. The samples avoid the grid lines at
    // 16 and 24, which have another colour.
    const std::set<int> selected = columnsOf(image, editor.scene->selectionBackgroundColor());
    EXPECT_TRUE(selected.count(10) && selected.count(20) && selected.count(29));
    EXPECT_FALSE(selected.count(9) || selected.count(30));
}

TEST_F(TimelineGraphicsSceneTest, ThePlayheadIsDrawnOnlyInsideTheExposedRect)
{
    Editor editor(&m_grid);
    TestScene &scene = *editor.scene;
    global()->setCaret(0, 30000);
    emit RIRAudioEngine::instance()->playbackPositionChanged(1.0); // tick 960: x 32
    ASSERT_TRUE(editor.state->shouldDrawPlayheads());
    ASSERT_DOUBLE_EQ(editor.state->currPlaybackPosition(), 1.0);

    QImage image(64, int(TestScene::kHeight), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // These two rects end just left of and begin just right of x 32, so neither may ask for a
    // playhead.
    scene.drawForeground(&painter, QRectF(0, 0, 31.9, 50));
    scene.drawForeground(&painter, QRectF(32.1, 0, 20, 50));
    EXPECT_TRUE(scene.playheadRequests.isEmpty());

    // This rect ends exactly at x 32, and its edge still counts as exposed.
    scene.drawForeground(&painter, QRectF(20, 0, 12, 50));
    ASSERT_EQ(scene.playheadRequests.size(), 1);
    EXPECT_DOUBLE_EQ(scene.playheadRequests.at(0).first, 1.0);
    const QLineF line = scene.playheadRequests.at(0).second;
    EXPECT_DOUBLE_EQ(line.x1(), 32);
    EXPECT_DOUBLE_EQ(line.x2(), 32);
    // The line may reach beyond the exposed rect but has to span its full height.
    EXPECT_LE(line.y1(), 0);
    EXPECT_GE(line.y2(), 50);
}

TEST_F(TimelineGraphicsSceneTest, TheCaretShowsThroughItsBlinkOpacity)
{
    Editor editor(&m_grid);
    editor.view->show();
    global()->setCaret(0, 960); // x 32
    ASSERT_TRUE(editor.view->isCaretInVision());
    const QColor violet(0x90, 0x87, 0xF6);

    // The blink value fades between two colours over the same two columns: 0 gives pure violet and
    // 1 pure white.
    global()->setCaretBlinkingEntity(0.0);
    EXPECT_EQ(columnsOf(render(*editor.scene), violet), (std::set<int>{32, 33}));
    global()->setCaretBlinkingEntity(1.0);
    EXPECT_TRUE(columnsOf(render(*editor.scene), violet).empty());
    EXPECT_EQ(columnsOf(render(*editor.scene), Qt::white), (std::set<int>{32, 33}));
}

} // namespace
