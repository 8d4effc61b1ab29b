// The whole-song overview: boxes gathered from the project, rows and their sizes, the
// viewport rectangle under the mouse, the reset after a load and a project without length.

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <memory>

#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/EmptyTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/EmptyTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/Assemble/VisionBar/GlobalVision/RIRGlobalVisionModel.h"
#include "Feature/Create/Assemble/VisionBar/GlobalVision/RIRGlobalVisionWidget.h"
#include "support/LogCapture.h"
#include "support/ProjectStash.h"
#include "support/QtWaiters.h"

namespace {

// The colour expected wherever the strip draws neither a box nor a line.
const QColor kBackground(32, 34, 38);
// Scale width 400 px: a tick in the strip is exactly kDuration / 400.
constexpr int kWidth = 403;
// At 400 px for the duration, one pixel of the box scale covers 240 ticks.
constexpr double kDuration = 96000.0;

// Compares channel by channel and allows a difference of 3 in each, which leaves room for rounding
// when colours are blended.
bool near(QColor a, QColor b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Gives each row its own hue. Steps of 29 degrees take rows 0 to 11 from 0 to 319, so the largest
// test here does not wrap round and neighbouring rows stay easy to tell apart.
QColor rowColor(int k)
{
    return QColor::fromHsv((k * 29) % 360, 200, 230);
}

// Builds a pattern without notes, 7680 ticks long. Its visible part starts at pos + clipPos and
// lasts clipDur, and that part is what the overview is expected to draw.
std::shared_ptr<SingPattern> singPattern(int pos, int clipPos, int clipDur)
{
    return std::make_shared<SingPattern>(
        std::make_shared<SingPatternInfo>(QStringLiteral("p"), pos, 4 * 1920, clipPos, clipDur,
            true, QList<std::shared_ptr<SingNoteInfo>>(), ParametersInfo()));
}

std::shared_ptr<AudioPattern> audioPattern(int pos, int clipDur)
{
    auto info = std::make_shared<AudioPatternInfo>("/none.wav", pos, 4 * 1920, 0.0f);
    // The constructor is given the full length only, so the visible length is set afterwards and
    // before the pattern is built from the info.
    info->clipDur = clipDur;
    return std::make_shared<AudioPattern>(info);
}

// The live project emptied for a test and put back afterwards; an overview model on a laid
// out container of a fixed width.
class GlobalVisionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Leaves an empty project at 120 bpm and 96000 ticks. The expected positions and the play
        // time conversion below depend on both values.
        m_project.takeOut(120.0, int(kDuration));

        m_container = std::make_unique<QWidget>();
        new QHBoxLayout(m_container.get());
        // Without margins the strip takes the container's full 403 px; otherwise the scale of 400
        // px would not hold.
        m_container->layout()->setContentsMargins(0, 0, 0, 0);
        m_container->resize(kWidth, RIRGlobalVisionWidget::kHeight);
    }

    void TearDown() override
    {
        // The model is released before the container that holds its strip. The animation value
        // belongs to a shared object, so it is reset to keep it from reaching later tests, and the
        // project comes back last.
        m_model.reset();
        m_container.reset();
        TimelineGlobalState::instance()->resetRenderingHintAnimatedEntity();
        m_project.putBack();
    }

    // Builds the model on the container and returns its strip. The pointer is valid until m_model
    // is reset.
    RIRGlobalVisionWidget *buildModel()
    {
        m_model = std::make_unique<RIRGlobalVisionModel>(m_container.get());
        // Detaches the model from the container, which would otherwise delete an object that
        // m_model also owns.
        m_model->setParent(nullptr);
        m_model->updateDuration();
        // The container has not been shown, so the layout is applied by hand; the strip's width is
        // checked right after.
        m_container->layout()->activate();
        EXPECT_EQ(m_model->widget()->width(), kWidth);
        return m_model->widget();
    }

    // A bare strip of the fixed width over the project duration.
    RIRGlobalVisionWidget *bareWidget()
    {
        // Replaces the strip of an earlier call, so a pointer returned before is no longer valid.
        // A loop has to fetch the strip anew for each case.
        m_bare = std::make_unique<RIRGlobalVisionWidget>();
        m_bare->resize(kWidth, RIRGlobalVisionWidget::kHeight);
        m_bare->updateDuration(kDuration);
        return m_bare.get();
    }

    static QImage render(RIRGlobalVisionWidget *widget)
    {
        QImage image(widget->size(), QImage::Format_ARGB32);
        // Black lies outside the tolerance around the background colour, so a pixel that the strip
        // left unpainted does not pass as background.
        image.fill(Qt::black);
        widget->render(&image);
        return image;
    }

    static std::shared_ptr<SingTrack> singTrack(const QColor &color)
    {
        return std::make_shared<SingTrack>(
            std::make_shared<SingTrackInfo>(color.name(), SingerMixInfo()));
    }

    std::unique_ptr<QWidget> m_container;
    std::unique_ptr<RIRGlobalVisionModel> m_model;
    std::unique_ptr<RIRGlobalVisionWidget> m_bare;

private:
    ProjectStash m_project;
};

TEST_F(GlobalVisionTest, BoxesComeFromPatternTracksOnlyKeyedByTrackIndex)
{
    Project *project = Project::instance();
    auto sing = singTrack(QColor("#B17EF3"));
    // Visible from 3840 + 480 = 4320 for 960 ticks. It is appended before the pattern at tick 0,
    // so the test also shows that boxes are not sorted by time.
    sing->appendPattern(singPattern(3840, 480, 960));
    sing->appendPattern(singPattern(0, 0, 1920));
    auto audio = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>("#57C2EB"));
    audio->appendPattern(audioPattern(960, 1440));
    project->addTrack(sing);
    project->addTrack(std::make_shared<EmptyTrack>(std::make_shared<EmptyTrackInfo>("#EB5757")));
    project->addTrack(audio);
    // A sing track without patterns still gets its key, 3, with an empty list, while the empty
    // track at index 1 gets no key.
    project->addTrack(singTrack(QColor("#9087F6")));

    buildModel();
    const RIRGlobalVisionPatternMap &map = m_model->patternMap();
    EXPECT_EQ(map.keys(), (QList<int> {0, 2, 3}));
    ASSERT_EQ(map.value(0).size(), 2);
    // The track's order, each box where its visible part lies.
    EXPECT_DOUBLE_EQ(map.value(0)[0].start, 4320.0);
    EXPECT_DOUBLE_EQ(map.value(0)[0].length, 960.0);
    EXPECT_DOUBLE_EQ(map.value(0)[1].start, 0.0);
    EXPECT_EQ(map.value(0)[0].color, QColor("#B17EF3"));
    ASSERT_EQ(map.value(2).size(), 1);
    EXPECT_DOUBLE_EQ(map.value(2)[0].start, 960.0);
    EXPECT_DOUBLE_EQ(map.value(2)[0].length, 1440.0);
    // An audio pattern has nothing to wait for, so its box counts as rendered from the start.
    EXPECT_TRUE(map.value(2)[0].rendered);
    EXPECT_EQ(map.value(2)[0].color, QColor("#57C2EB"));
    EXPECT_TRUE(map.value(3).isEmpty());
    // The strip holds the same map.
    EXPECT_EQ(m_model->widget()->patternMap().keys(), map.keys());
}

TEST_F(GlobalVisionTest, EmptyTracksLeaveNoGapBetweenRows)
{
    Project *project = Project::instance();
    auto first = singTrack(rowColor(0));
    first->appendPattern(singPattern(0, 0, int(kDuration)));
    auto second = singTrack(rowColor(1));
    second->appendPattern(singPattern(0, 0, int(kDuration)));
    project->addTrack(first);
    project->addTrack(std::make_shared<EmptyTrack>(std::make_shared<EmptyTrackInfo>("#EB5757")));
    project->addTrack(std::make_shared<EmptyTrack>(std::make_shared<EmptyTrackInfo>("#EB5757")));
    project->addTrack(second);

    const QImage image = render(buildModel());
    // Rows of 12 px from y 3: the second pattern track's row starts at 16.
    EXPECT_TRUE(near(image.pixelColor(200, 9), rowColor(0)));
    // If the two empty tracks took up rows, the second pattern track would start at y 42 and this
    // pixel would be background.
    EXPECT_TRUE(near(image.pixelColor(200, 21), rowColor(1)));
    EXPECT_TRUE(near(image.pixelColor(200, 34), kBackground));
}

TEST_F(GlobalVisionTest, RowsShrinkWithTheNumberOfPatternTracks)
{
    struct Case
    {
        int tracks;
        double rowHeight;
    };
    // Rows and gaps share 39.5 px once they no longer fit at 12 px. Four rows give 4 * 9.5 + 3 *
    // 0.5, and twelve give 34 + 11 * 0.5, the same sum. A single row stays at the upper limit of
    // 12.
    for (const Case &c :
        {Case {1, 12.0}, Case {4, 9.5}, Case {11, 34.5 / 11}, Case {12, 34.0 / 12}}) {
        SCOPED_TRACE(c.tracks);
        RIRGlobalVisionWidget *widget = bareWidget();
        RIRGlobalVisionPatternMap map;
        for (int k = 0; k < c.tracks; ++k)
            map.insert(k, {RIRGlobalVisionPattern {0.0, kDuration, rowColor(k), true}});
        widget->updatePatternView(map);
        const QImage image = render(widget);
        EXPECT_DOUBLE_EQ(widget->rowHeight(), c.rowHeight);
        // The space between rows is 1 px at full height and half a pixel once the rows have
        // shrunk.
        const double gap = c.rowHeight == 12.0 ? 1.0 : 0.5;
        for (int k = 0; k < c.tracks; ++k) {
            const double top = 3.0 + k * (c.rowHeight + gap);
            // The box is drawn one gap shorter than its row, so the sample is taken in the middle
            // of the box. For one track that is int(3 + 5.5) = 8.
            const int middle = int(top + (c.rowHeight - gap) / 2);
            EXPECT_TRUE(near(image.pixelColor(200, middle), rowColor(k))) << "row " << k;
        }
        // Rows fill the strip from four tracks on; one row leaves the rest empty.
        if (c.tracks == 1) {
            EXPECT_TRUE(near(image.pixelColor(200, 20), kBackground));
        }
    }
}

TEST_F(GlobalVisionTest, BoxesScaleOverTheStripLessThreePixels)
{
    RIRGlobalVisionWidget *widget = bareWidget();
    // 400 px for the duration: the box runs from x 100 to x 200.
    widget->updatePatternView(
        {{0, {RIRGlobalVisionPattern {kDuration / 4, kDuration / 4, rowColor(0), true}}}});
    const QImage image = render(widget);
    // The samples lie a few pixels to either side of x 100 and x 200, so blended pixels on the
    // edges themselves do not matter.
    EXPECT_TRUE(near(image.pixelColor(95, 9), kBackground));
    EXPECT_TRUE(near(image.pixelColor(102, 9), rowColor(0)));
    EXPECT_TRUE(near(image.pixelColor(198, 9), rowColor(0)));
    EXPECT_TRUE(near(image.pixelColor(205, 9), kBackground));
    // One row of 11 px from y 3.
    EXPECT_TRUE(near(image.pixelColor(150, 4), rowColor(0)));
    EXPECT_TRUE(near(image.pixelColor(150, 13), rowColor(0)));
    EXPECT_TRUE(near(image.pixelColor(150, 16), kBackground));
}

TEST_F(GlobalVisionTest, UnrenderedBoxesPulseRenderedOnesStayOpaque)
{
    RIRGlobalVisionWidget *widget = bareWidget();
    const QColor color(200, 100, 40);
    widget->updatePatternView({{0,
        {RIRGlobalVisionPattern {0.0, kDuration / 2, color, false},
            RIRGlobalVisionPattern {kDuration / 2, kDuration / 2, color, true}}}});
    TimelineGlobalState *global = TimelineGlobalState::instance();
    // Works out the colour that a box of the given opacity shows over the background. For red at
    // 0.75 that is 32 + (200 - 32) * 0.75 = 158.
    const auto blend = [&](double opacity) {
        return QColor(
            int(std::lround(kBackground.red() + (color.red() - kBackground.red()) * opacity)),
            int(std::lround(kBackground.green() + (color.green() - kBackground.green()) * opacity)),
            int(std::lround(kBackground.blue() + (color.blue() - kBackground.blue()) * opacity)));
    };
    struct Case
    {
        double entity;
        double opacity;
    };
    // The opacity runs from 0.5 to 1.0 as the animated value runs from 0 to 1, so an unrendered
    // box never disappears.
    for (const Case &c : {Case {0.0, 0.5}, Case {0.5, 0.75}, Case {1.0, 1.0}}) {
        SCOPED_TRACE(c.entity);
        global->setRenderingHintAnimatedEntity(c.entity);
        const QImage image = render(widget);
        EXPECT_TRUE(near(image.pixelColor(100, 9), blend(c.opacity)))
            << image.pixelColor(100, 9).name().toStdString();
        // The second half of the strip holds the rendered box, whose colour must be the same at
        // each value of the animation.
        EXPECT_TRUE(near(image.pixelColor(300, 9), color));
    }
}

TEST_F(GlobalVisionTest, ThePulseRepaintsTheStrip)
{
    Project::instance()->addTrack(singTrack(rowColor(0)));
    RIRGlobalVisionWidget *widget = buildModel();
    m_container->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_container.get()));
    // A repaint request arrives as an update request to the strip.
    QCoreApplication::processEvents();
    // Counts paint events that reach the strip. The filter returns false so that the strip still
    // handles them itself.
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    // Installed after the pending events have been processed, so the paints caused by showing the
    // window are not counted.
    widget->installEventFilter(&counter);
    // Only the shared value changes here; nothing asks the strip itself to repaint, so the paint
    // has to come from its own reaction or the model's.
    TimelineGlobalState::instance()->setRenderingHintAnimatedEntity(0.25);
    EXPECT_TRUE(qovtest::waitUntil([&] { return counter.paints > 0; }));
    widget->removeEventFilter(&counter);
}

TEST_F(GlobalVisionTest, ADurationBelowOneTickDrawsNoBoxesNorPlayLine)
{
    Project::instance()->setDuration(0);
    RIRGlobalVisionWidget *widget = bareWidget();
    // The right half of the song is in view.
    widget->updateMoveRect(48000, 96000);
    // Kept as the reference, because the rectangle is set while the duration is still 96000 ticks
    // and must survive the change to 0.5.
    const QRect before = widget->viewportRect();
    widget->updateDuration(0.5);
    widget->updatePatternView({{0, {RIRGlobalVisionPattern {0.0, 100.0, rowColor(0), false}}}});
    widget->setPlayTime(3.0);
    // A fraction of such a short project would be meaningless, so the position stays at 0 however
    // far the play time has run.
    EXPECT_EQ(widget->playFraction(), 0.0);
    // The rectangle stays where it was.
    widget->updateMoveRect(0, 10);
    // A range cannot be scaled with a duration below one tick, so it is ignored, and the one below
    // with its negative ticks is ignored as well.
    EXPECT_EQ(widget->viewportRect(), before);
    widget->updateMoveRect(-100, -1);
    EXPECT_EQ(widget->viewportRect(), before);

    const QImage image = render(widget);
    // No box at the left and no play line at x 0; the rectangle is still drawn.
    for (int y : {5, 9, 20, 40})
        EXPECT_TRUE(near(image.pixelColor(0, y), kBackground)) << y;
    EXPECT_TRUE(near(image.pixelColor(10, 9), kBackground));
    // Sampled at the centre of the kept rectangle, which proves that the strip was painted and
    // that only the boxes and the play line were left out.
    EXPECT_FALSE(near(image.pixelColor(before.center().x(), 20), kBackground));
}

TEST_F(GlobalVisionTest, PlayPositionIsAFractionOfTheProjectInTicks)
{
    RIRGlobalVisionWidget *widget = bareWidget();
    // 120 bpm: 960 ticks a second, so 50 s are half of 96000 ticks.
    widget->setPlayTime(50.0);
    EXPECT_DOUBLE_EQ(widget->playFraction(), 0.5);
    const QImage image = render(widget);
    // The line at x 201 with its half-pixel pen.
    EXPECT_TRUE(!near(image.pixelColor(200, 20), kBackground)
        || !near(image.pixelColor(201, 20), kBackground));
    EXPECT_TRUE(near(image.pixelColor(197, 20), kBackground));
    EXPECT_TRUE(near(image.pixelColor(204, 20), kBackground));
}

TEST_F(GlobalVisionTest, ViewportRectangleFollowsTheVisibleTicks)
{
    RIRGlobalVisionWidget *widget = bareWidget();
    // 403 px over 96000 ticks.
    widget->updateMoveRect(24000, 48000);
    // The rectangle scales over the full 403 px, not the 400 px of the boxes. 24000 ticks are
    // 100.75 px, so the left edge is int(101.75) = 101 and the width int(100.75) = 100, each cut
    // off separately.
    EXPECT_EQ(widget->viewportRect(),
        QRect(int(24000 / kDuration * kWidth + 1), 1, int(24000 / kDuration * kWidth), 43));
    // Starting before tick 0: the left edge stays at 1 px, the width is the whole range.
    widget->updateMoveRect(-9600, 14400);
    // The range spans 14400 + 9600 = 24000 ticks, so the width is again 100. The part before tick
    // 0 moves neither the left edge below 1 nor the right edge inwards.
    EXPECT_EQ(widget->viewportRect(), QRect(1, 1, int(24000 / kDuration * kWidth), 43));
}

// The strip wired as the arrangement answers: a move scrolls the view, whose new range comes
// back as the rectangle.
class GlobalVisionDragTest : public GlobalVisionTest
{
protected:
    void SetUp() override
    {
        GlobalVisionTest::SetUp();
        m_state = std::make_unique<TrackViewState>();
        buildModel();
        m_widget = m_model->widget();
        // The view shows a quarter of the song.
        m_span = kDuration / 4;
        // A quarter of the song makes a rectangle 100 px wide, which leaves 403 - 100 = 303 px of
        // travel.
        m_widget->updateMoveRect(0, m_span);
        // Plays the part of the arrangement view: it records each ratio and answers with the
        // visible range that follows from it. A ratio of 0.5 gives begin 0.5 * 72000 = 36000 and
        // end 60000. A negative ratio means the start of the song.
        QObject::connect(m_state.get(), &TrackViewState::previewScrollPosChanged, m_widget,
            [this](double ratio) {
                m_sent.append(ratio);
                const double travelTicks = kDuration - m_span;
                const double begin = ratio < 0 ? 0.0 : ratio * travelTicks;
                m_widget->updateMoveRect(begin, begin + m_span);
            });
    }

    void TearDown() override
    {
        // The model goes before the state it was built alongside. The base class resets the model
        // again, which does nothing on an empty pointer.
        m_model.reset();
        m_state.reset();
        GlobalVisionTest::TearDown();
    }

    // The pixels the rectangle can move, which is the divisor for turning a pointer position into
    // a ratio.
    int travel() const { return m_widget->width() - m_widget->viewportRect().width(); }

    std::unique_ptr<TrackViewState> m_state;
    RIRGlobalVisionWidget *m_widget = nullptr;
    double m_span = 0;
    QList<double> m_sent;
};

TEST_F(GlobalVisionDragTest, ClickOutsideCentresTheRectangleAndTheDragKeepsThePointer)
{
    const QRect start = m_widget->viewportRect();
    const int halfWidth = start.center().x() - start.left();
    QTest::mousePress(m_widget, Qt::LeftButton, Qt::NoModifier, QPoint(250, 20));
    ASSERT_EQ(m_sent.size(), 1);
    // The rectangle's left edge goes half a width before the pointer. With a half width of 49 the
    // ratio is 201 / 303, about 0.663.
    EXPECT_DOUBLE_EQ(m_sent[0], double(250 - halfWidth) / travel());
    const QRect centred = m_widget->viewportRect();
    // Ticks and pixels are rounded on the way through the view and back, so the centre may be one
    // pixel off.
    EXPECT_LE(std::abs(centred.center().x() - 250), 1);

    QTest::mouseMove(m_widget, QPoint(270, 25));
    ASSERT_EQ(m_sent.size(), 2);
    EXPECT_DOUBLE_EQ(m_sent[1], double(270 - halfWidth) / travel());
    // The pointer moved 20 px, so the rectangle has to move by the same distance and keep the
    // pointer at its centre.
    EXPECT_LE(std::abs(m_widget->viewportRect().left() - (centred.left() + 20)), 1);

    QTest::mouseRelease(m_widget, Qt::LeftButton, Qt::NoModifier, QPoint(270, 25));
    EXPECT_FALSE(m_widget->isDragging());
    QTest::mouseMove(m_widget, QPoint(300, 25));
    // Still two: a move after the release must not scroll.
    EXPECT_EQ(m_sent.size(), 2);
}

TEST_F(GlobalVisionDragTest, PressInsideGrabsWithoutAJump)
{
    const QRect start = m_widget->viewportRect();
    QTest::mousePress(m_widget, Qt::LeftButton, Qt::NoModifier, start.topLeft() + QPoint(5, 5));
    // Unlike a press outside, a press on the rectangle keeps its distance to the pointer, so
    // nothing is sent until the mouse moves.
    EXPECT_TRUE(m_sent.isEmpty());
    EXPECT_TRUE(m_widget->isDragging());
    // Far past the right end: the rectangle stops at the end of its travel.
    QTest::mouseMove(m_widget, QPoint(kWidth + 50, 20));
    ASSERT_EQ(m_sent.size(), 1);
    // The pointer is 50 px past the strip, but the ratio is limited to 1.0 and the view ends at
    // tick 96000.
    EXPECT_DOUBLE_EQ(m_sent[0], 1.0);
    QTest::mouseRelease(m_widget, Qt::LeftButton, Qt::NoModifier, QPoint(kWidth + 50, 20));
}

TEST_F(GlobalVisionDragTest, DraggingToTheLeftEndSendsMinusOne)
{
    QTest::mousePress(m_widget, Qt::LeftButton, Qt::NoModifier, QPoint(300, 20));
    // Half a width before x 2 is left of the strip, so the position is limited to the start.
    QTest::mouseMove(m_widget, QPoint(2, 20));
    QTest::mouseRelease(m_widget, Qt::LeftButton, Qt::NoModifier, QPoint(2, 20));
    ASSERT_FALSE(m_sent.isEmpty());
    EXPECT_DOUBLE_EQ(m_sent.last(), -1.0);
    // The start of the song is reported as -1, so a plain 0 must not appear at any point of the
    // drag.
    for (double ratio : std::as_const(m_sent))
        EXPECT_NE(ratio, 0.0);
    EXPECT_EQ(m_widget->viewportRect().left(), 1);
}

TEST_F(GlobalVisionDragTest, OnlyAPlainLeftPressDrags)
{
    QTest::mousePress(m_widget, Qt::RightButton, Qt::NoModifier, QPoint(300, 20));
    EXPECT_FALSE(m_widget->isDragging());
    QTest::mouseMove(m_widget, QPoint(320, 20));
    // The press lies outside the rectangle, where a left press would have centred it at once, so
    // the right button has to be ignored on the press as well as on the move.
    EXPECT_TRUE(m_sent.isEmpty());
}

TEST_F(GlobalVisionDragTest, ARectangleAsWideAsTheStripDoesNotMove)
{
    m_span = kDuration;
    // A range of 1.2 times the song gives a rectangle 483 px wide on a strip of 403, so its travel
    // is negative and no ratio can be formed from it.
    m_widget->updateMoveRect(0, kDuration * 1.2);
    ASSERT_GE(m_widget->viewportRect().width(), m_widget->width());
    QSignalSpy percent(m_widget, &RIRGlobalVisionWidget::curPercentChanged);
    QTest::mousePress(m_widget, Qt::LeftButton, Qt::NoModifier, QPoint(300, 20));
    QTest::mouseMove(m_widget, QPoint(100, 20));
    QTest::mouseRelease(m_widget, Qt::LeftButton, Qt::NoModifier, QPoint(100, 20));
    // Both ends are checked: the strip must not send a percentage, and the state must not pass on
    // a scroll.
    EXPECT_EQ(percent.count(), 0);
    EXPECT_TRUE(m_sent.isEmpty());
}

TEST_F(GlobalVisionDragTest, ReloadScrollsTheArrangementToItsStartTenMillisecondsLater)
{
    // Moves the rectangle to the middle first, so that its return to the left edge can be seen.
    m_widget->updateMoveRect(48000, 48000 + m_span);
    QSignalSpy percent(m_widget, &RIRGlobalVisionWidget::curPercentChanged);
    EXPECT_TRUE(m_model->reloadModule());
    // Not at once: the timer runs first.
    EXPECT_TRUE(m_sent.isEmpty());
    // wait runs the event loop, which the timer needs to fire, and gives up after five seconds.
    ASSERT_TRUE(percent.wait(5000));
    EXPECT_EQ(percent.count(), 1);
    EXPECT_EQ(percent[0][0].toDouble(), 0.0);
    // The strip sends 0.0 and the state passes it on as -1, the value that stands for the start of
    // the song.
    EXPECT_EQ(m_sent, QList<double> {-1.0});
    EXPECT_EQ(m_widget->viewportRect().left(), 1);
}

TEST_F(GlobalVisionTest, AContainerWithoutLayoutGivesAModelWithoutStrip)
{
    LogCapture log;
    QWidget bare;
    // The model finds no layout to put a strip into, so it has none, and the calls that follow
    // must cope with a null widget. The duration stays at 0.0 because there is no strip to update.
    RIRGlobalVisionModel model(&bare);
    EXPECT_TRUE(log.contains(QStringLiteral("create failed.")));
    EXPECT_EQ(model.widget(), nullptr);
    model.updateDuration();
    EXPECT_EQ(model.duration(), 0.0);
    model.updateViewPortRange({0, 100});
    model.updatePatterns();
    EXPECT_TRUE(model.reloadModule());
    // A null container has to end the same way as one without a layout.
    RIRGlobalVisionModel none(nullptr);
    EXPECT_EQ(none.widget(), nullptr);
}

TEST_F(GlobalVisionTest, DurationReachesTheStripOnlyWhenItChanged)
{
    RIRGlobalVisionWidget *widget = buildModel();
    EXPECT_EQ(m_model->duration(), kDuration);
    EXPECT_EQ(widget->duration(), kDuration);
    Project::instance()->setDuration(192000);
    // The project's new length is in place before the signal goes out, since the signal carries no
    // value and the model has to read the length itself.
    emit TimelineGlobalState::instance()->projectDurationExpanded();
    EXPECT_EQ(widget->duration(), 192000.0);
}

} // namespace
