/*
 * Tests the timeline ruler: which bar labels it draws, the shared label cache, and how presses,
 * drags and wheel turns become seek, scroll and zoom requests. Mouse events are sent straight to
 * the ruler and the requests are caught with signal spies. Painting is checked indirectly: the
 * cache is filled with dummy labels, the ruler is painted, and whatever is then found in the cache
 * must have been drawn. The cache, the project, the audio engine and the focus are shared by the
 * whole process, so tests either start from a flushed cache or put back what they changed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

#include <cmath>

#include "../ViewFixture.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerGlobalState.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerLoopRangeWidget.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerTempoWidget.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerWidget.h"

using TimelineRulerPrivate::LabelType;
using TimelineRulerPrivate::TimelineRulerGlobalState;

namespace {

TimelineRulerGlobalState *gs()
{
    return TimelineRulerGlobalState::instance();
}

// Pushes every earlier label out of the shared cache, so that what a paint adds afterwards
// is exactly what it drew.
void flushLabelCache()
{
    for (int i = 0; i < TimelineRulerGlobalState::kLabelCacheCapacity; ++i)
        gs()->getLabelPixmap(QStringLiteral("f%1").arg(i), LabelType::BeatSecLabel, 1.0);
}

} // namespace

class TimelineRulerWidgetTest : public ViewFixture
{
protected:
    void TearDown() override
    {
        RIRAudioEngine::instance()->setPlayingForTests(false);
        ViewFixture::TearDown();
    }

    TimelineRulerWidget *ruler() const { return m_view->tlWidget(); }

    bool barLabelDrawn(int label) const
    {
        return gs()->isLabelCached(
            QString::number(label), LabelType::BarLabel, ruler()->devicePixelRatioF());
    }

    void paintRuler()
    {
        flushLabelCache();
        ruler()->grab();
    }

    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF pos)
    {
        QMouseEvent event(type, pos, ruler()->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(ruler(), &event);
    }
    void press(QPointF pos, Qt::MouseButton b = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonPress, b, b, pos);
    }
    void move(QPointF pos, Qt::MouseButtons b = Qt::LeftButton)
    {
        mouse(QEvent::MouseMove, Qt::NoButton, b, pos);
    }
    void release(QPointF pos, Qt::MouseButton b = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonRelease, b, Qt::NoButton, pos);
    }
};

TEST_F(TimelineRulerWidgetTest, LayoutAndLanes)
{
    EXPECT_EQ(ruler()->height(), 40);
    EXPECT_EQ(ruler()->sizeHint(), QSize(800, 40));
    ASSERT_NE(ruler()->loopRangeWidget(), nullptr);
    ASSERT_NE(ruler()->tempoWidget(), nullptr);
    EXPECT_EQ(ruler()->loopRangeWidget()->geometry(),
        QRect(0, 0, ruler()->width(), ruler()->loopRangeWidget()->sizeHint().height()));
    EXPECT_EQ(ruler()->tempoWidget()->geometry(), QRect(0, 15, ruler()->width(), 25));
}

TEST_F(TimelineRulerWidgetTest, BarsAroundNegativeOriginSkipZero)
{
    m_scene->setTickBegin(-2 * 1920);
    m_view->setScaleX(4); // a bar is 256 px: every bar has room for its label
    m_view->horizontalScrollBar()->setValue(0);
    ASSERT_TRUE(ruler()->hasNegativeLabel());
    ASSERT_LT(ruler()->getBarLabelIgnoreSpace(2 * m_view->scaleCalcX()->cellSpacing()), 2);
    paintRuler();
    EXPECT_TRUE(barLabelDrawn(-2));
    EXPECT_TRUE(barLabelDrawn(-1));
    EXPECT_FALSE(barLabelDrawn(0));
    EXPECT_TRUE(barLabelDrawn(1));
    EXPECT_TRUE(barLabelDrawn(2));
}

TEST_F(TimelineRulerWidgetTest, LabelStepOfFourLabelsOneFiveNine)
{
    // Zoom out until the labels need every fourth bar.
    int step = 0;
    for (double f = 1; f > 0.01 && step != 4; f *= 0.97) {
        m_view->setScaleX(f);
        step = ruler()->getBarLabelIgnoreSpace(2 * m_view->scaleCalcX()->cellSpacing());
    }
    ASSERT_EQ(step, 4) << "no zoom gives a step of 4";
    m_view->horizontalScrollBar()->setValue(0);
    paintRuler();
    for (int label : {1, 5, 9})
        EXPECT_TRUE(barLabelDrawn(label)) << label;
    for (int label : {2, 3, 4, 6})
        EXPECT_FALSE(barLabelDrawn(label)) << label;

    EXPECT_TRUE(TimelineRulerWidget::shouldDrawBarLabel(1, 2));
    EXPECT_TRUE(TimelineRulerWidget::shouldDrawBarLabel(4, 9));
    EXPECT_FALSE(TimelineRulerWidget::shouldDrawBarLabel(4, 8));
}

TEST_F(TimelineRulerWidgetTest, LabelStepStaysPositiveWhenZoomedFarOut)
{
    // Zoomed in far enough, the factor is a fraction of one and every bar is labelled.
    m_view->setScaleX(m_view->scaleCalcX()->maxScaleFactor());
    ASSERT_GT(
        m_view->scaleCalcX()->getPaintXForTick(1920), 2 * (ruler()->getBarLabelLogicWidth() + 4));
    EXPECT_EQ(ruler()->getBarLabelIgnoreSpace(1920), 0);

    // An empty scene sets no lower zoom bound, so the view can be zoomed out without end.
    m_scene->setTickDur(0);
    for (int i = 0; i < 200; ++i)
        m_view->setScaleX(m_view->scaleCalcX()->scaleFactor() / 1.4);
    ASSERT_LT(m_view->scaleCalcX()->getPaintXForTick(1920), 1e-12);
    const int step = ruler()->getBarLabelIgnoreSpace(1920);
    EXPECT_GE(step, 2) << "a huge step must not wrap into 'label every bar'";
    EXPECT_FALSE(TimelineRulerWidget::shouldDrawBarLabel(step, 2));
}

TEST_F(TimelineRulerWidgetTest, LabelWidthCountsDigitsAndShortProjectsAsOneBar)
{
    const double w = ruler()->maxFontWidth();
    ASSERT_GT(w, 0);
    EXPECT_EQ(ruler()->getBarCount(), 100);
    EXPECT_EQ(ruler()->getBarLabelLogicWidth(), int(3 * w));
    Project::instance()->setDuration(100); // shorter than one bar
    EXPECT_EQ(ruler()->getBarCount(), 0);
    EXPECT_EQ(ruler()->getBarLabelLogicWidth(), int(w));
}

TEST_F(TimelineRulerWidgetTest, LabelFontAndMetrics)
{
    QFont font = QApplication::font();
    font.setPixelSize(9);
    const QFontMetricsF fm(font);
    EXPECT_EQ(gs()->labelFont().pixelSize(), 9);
    EXPECT_DOUBLE_EQ(gs()->maxFontHeight(), fm.height());
    EXPECT_DOUBLE_EQ(gs()->pointFontWidth(), fm.horizontalAdvance(QStringLiteral(".")));
    EXPECT_DOUBLE_EQ(gs()->fontDescent(), fm.descent());
    EXPECT_GE(gs()->maxFontWidth(), fm.horizontalAdvance(QStringLiteral("0")));
}

TEST_F(TimelineRulerWidgetTest, LabelCacheHitsPerRatioAndEvictsLeastUsed)
{
    flushLabelCache();
    const QPixmap first = gs()->getLabelPixmap(QStringLiteral("12"), LabelType::BarLabel, 1.0);
    EXPECT_TRUE(gs()->isLabelCached(QStringLiteral("12"), LabelType::BarLabel, 1.0));
    const QPixmap again = gs()->getLabelPixmap(QStringLiteral("12"), LabelType::BarLabel, 1.0);
    EXPECT_EQ(first.cacheKey(), again.cacheKey());
    EXPECT_EQ(first.width(), int(std::round(2 * gs()->maxFontWidth())));

    EXPECT_FALSE(gs()->isLabelCached(QStringLiteral("12"), LabelType::BarLabel, 2.0));
    EXPECT_FALSE(gs()->isLabelCached(QStringLiteral("12"), LabelType::BeatLabel, 1.0));
    const QPixmap hiDpi = gs()->getLabelPixmap(QStringLiteral("12"), LabelType::BarLabel, 2.0);
    EXPECT_NE(hiDpi.cacheKey(), first.cacheKey());
    EXPECT_DOUBLE_EQ(hiDpi.devicePixelRatio(), 2.0);
    EXPECT_EQ(hiDpi.width(), int(std::round(2 * gs()->maxFontWidth() * 2)));

    // Fill to capacity with "e0".."e1999" (evicting the above), use e0, then add one more.
    for (int i = 0; i < TimelineRulerGlobalState::kLabelCacheCapacity; ++i)
        gs()->getLabelPixmap(QStringLiteral("e%1").arg(i), LabelType::BarSecLabel, 1.0);
    gs()->getLabelPixmap(QStringLiteral("e0"), LabelType::BarSecLabel, 1.0);
    gs()->getLabelPixmap(QStringLiteral("extra"), LabelType::BarSecLabel, 1.0);
    EXPECT_TRUE(gs()->isLabelCached(QStringLiteral("e0"), LabelType::BarSecLabel, 1.0));
    EXPECT_FALSE(gs()->isLabelCached(QStringLiteral("e1"), LabelType::BarSecLabel, 1.0));
    EXPECT_TRUE(gs()->isLabelCached(QStringLiteral("e2"), LabelType::BarSecLabel, 1.0));
    EXPECT_TRUE(gs()->isLabelCached(QStringLiteral("extra"), LabelType::BarSecLabel, 1.0));
}

TEST_F(TimelineRulerWidgetTest, TempoTargetIsProjectAndSignalsOnlyOnChange)
{
    EXPECT_EQ(gs()->tempoMgrTgt(), static_cast<TempoManager *>(Project::instance()));
    QSignalSpy spy(gs(), &TimelineRulerGlobalState::tempoMgrTgtChanged);
    gs()->setTempoMgrTgt(Project::instance());
    EXPECT_EQ(spy.count(), 0);
    TempoManager other;
    gs()->setTempoMgrTgt(&other);
    gs()->setTempoMgrTgt(Project::instance());
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(TimelineRulerWidgetTest, ClickSeeksToGridClampedToProject)
{
    QSignalSpy spy(ruler(), &TimelineRulerWidget::clickSeekAsked);
    const int cs = m_view->scaleCalcX()->cellSpacing();
    const double x = 101.3;
    const double raw = m_view->getTickForPaintX(std::round(x));
    press({x, 30});
    release({x, 30});
    ASSERT_EQ(spy.count(), 1);
    const double tick = spy[0][1].toDouble();
    EXPECT_EQ(int(tick) % cs, 0);
    EXPECT_LE(std::abs(tick - raw), cs / 2.0);
    EXPECT_DOUBLE_EQ(spy[0][0].toDouble(), Project::instance()->pos2Time(tick));
    EXPECT_TRUE(spy[0][2].toBool());

    m_scene->setTickBegin(-3840);
    m_view->horizontalScrollBar()->setValue(0);
    ASSERT_LT(m_scene->sceneTickToGlobal(m_view->getTickForPaintX(10)), 0);
    press({10, 30});
    release({10, 30});
    ASSERT_EQ(spy.count(), 2);
    EXPECT_DOUBLE_EQ(spy[1][1].toDouble(), 0);
    EXPECT_DOUBLE_EQ(spy[1][0].toDouble(), 0);

    m_scene->setTickBegin(0);
    Project::instance()->setDuration(1000);
    press({300, 30});
    release({300, 30});
    ASSERT_EQ(spy.count(), 3);
    EXPECT_DOUBLE_EQ(spy[2][1].toDouble(), 1000);
}

TEST_F(TimelineRulerWidgetTest, RightClickWhilePlayingDoesNotFollow)
{
    QSignalSpy spy(ruler(), &TimelineRulerWidget::clickSeekAsked);
    press({200, 30}, Qt::RightButton);
    release({200, 30}, Qt::RightButton);
    ASSERT_TRUE(RIRAudioEngine::instance()->setPlayingForTests(true));
    ASSERT_TRUE(m_state->isPlaying());
    press({200, 30}, Qt::RightButton);
    release({200, 30}, Qt::RightButton);
    press({200, 30});
    release({200, 30});
    ASSERT_EQ(spy.count(), 3);
    EXPECT_TRUE(spy[0][2].toBool());
    EXPECT_FALSE(spy[1][2].toBool());
    EXPECT_TRUE(spy[2][2].toBool());
}

TEST_F(TimelineRulerWidgetTest, DragSwitchesAtAngleThresholdsAndReanchors)
{
    QSignalSpy align(ruler(), &TimelineRulerWidget::alignTickToXAsked);
    QSignalSpy scale(ruler(), &TimelineRulerWidget::scaleChangeAsked);
    QSignalSpy seek(ruler(), &TimelineRulerWidget::clickSeekAsked);
    const int d = QApplication::startDragDistance();
    const double startScale = factor();

    press({100, 30});
    move({100.0 + d, 30});
    EXPECT_EQ(align.count() + scale.count(), 0); // past the start distance: anchored only
    const double anchorTick = m_view->getTickForPaintX(100.0 + d);

    move({130.0 + d, 31}); // flat: scroll with the anchor tick under the pointer
    ASSERT_EQ(align.count(), 1);
    EXPECT_DOUBLE_EQ(align[0][0].toDouble(), anchorTick);
    EXPECT_DOUBLE_EQ(align[0][1].toDouble(), ruler()->mapToParent(QPointF(130.0 + d, 31)).x());
    EXPECT_EQ(scale.count(), 0);

    move({131.0 + d, 36}); // steep: zoom, re-anchored here
    const double zoomAnchorTick = align.count() ? align.last()[0].toDouble() : -1;
    ASSERT_EQ(scale.count(), 1);
    EXPECT_NEAR(scale[0][0].toDouble(), factor(), 1e-9);
    move({131.0 + d, 66}); // down 30 px from the anchor
    ASSERT_EQ(scale.count(), 2);
    EXPECT_NEAR(scale[1][0].toDouble(), startScale * std::exp(30.0 / 60), 1e-9);
    EXPECT_DOUBLE_EQ(align.last()[0].toDouble(), zoomAnchorTick);
    move({141.0 + d, 76}); // 45 degrees: goes on zooming
    EXPECT_EQ(scale.count(), 3);

    const int alignsBefore = align.count();
    move({181.0 + d, 77}); // flat again: scroll, re-anchored at the current zoom
    EXPECT_EQ(scale.count(), 3);
    ASSERT_EQ(align.count(), alignsBefore + 1);
    EXPECT_DOUBLE_EQ(align.last()[0].toDouble(), m_view->getTickForPaintX(181.0 + d));
    release({181.0 + d, 77});
    EXPECT_EQ(seek.count(), 0); // a drag is no click
}

TEST_F(TimelineRulerWidgetTest, MiddleDragOnlyScrolls)
{
    QSignalSpy align(ruler(), &TimelineRulerWidget::alignTickToXAsked);
    QSignalSpy scale(ruler(), &TimelineRulerWidget::scaleChangeAsked);
    QSignalSpy seek(ruler(), &TimelineRulerWidget::clickSeekAsked);
    press({200, 20}, Qt::MiddleButton);
    EXPECT_EQ(ruler()->cursor().shape(), Qt::ClosedHandCursor);
    move({200, 40}, Qt::MiddleButton);
    move({200, 70}, Qt::MiddleButton);
    move({260, 100}, Qt::MiddleButton);
    EXPECT_EQ(scale.count(), 0);
    EXPECT_EQ(align.count(), 2);
    release({260, 100}, Qt::MiddleButton);
    EXPECT_EQ(seek.count(), 0);
}

TEST_F(TimelineRulerWidgetTest, WheelZoomsAndHorizontalWheelScrolls)
{
    QSignalSpy scroll(ruler(), &TimelineRulerWidget::scrollEventAsked);
    QSignalSpy zoom(ruler(), &TimelineRulerWidget::scaleAndAlignAsked);
    auto send = [this](QPoint angle) {
        const QPointF pos(250, 30);
        QWheelEvent event(pos, ruler()->mapToGlobal(pos), QPoint(), angle, Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(ruler(), &event);
    };
    const double tick = m_view->getTickForPaintX(250);
    send({120, 0});
    EXPECT_EQ(scroll.count(), 1);
    ASSERT_EQ(zoom.count(), 1);
    EXPECT_DOUBLE_EQ(zoom[0][0].toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(zoom[0][1].toDouble(), tick);
    EXPECT_DOUBLE_EQ(zoom[0][2].toDouble(), ruler()->mapToParent(QPointF(250, 30)).x());

    send({0, 120});
    EXPECT_EQ(scroll.count(), 1);
    ASSERT_EQ(zoom.count(), 2);
    EXPECT_DOUBLE_EQ(zoom[1][0].toDouble(), 1.4);
}

TEST_F(TimelineRulerWidgetTest, SelectionNarrowerThanOnePixelPaintsOnePixelBand)
{
    m_view->horizontalScrollBar()->setValue(0);
    m_state->setHorizontalSelectionRange(3000, 3010); // a third of a pixel
    const int xs = int(m_view->getPaintXForTick(3000));
    const QImage image = ruler()->grab().toImage();
    const QColor background(0x1A, 0x1B, 0x1F);
    EXPECT_NE(image.pixelColor(xs, 20), background);
    EXPECT_EQ(image.pixelColor(xs + 2, 20), background);
    EXPECT_EQ(image.pixelColor(xs - 2, 20), background);
    m_state->clearHorizontalSelectionRange();
}

TEST_F(TimelineRulerWidgetTest, PressBelowLoopLaneGivesBaseFocus)
{
    ActionFocus *focus = ActionFocus::instance();
    const ActionFocus::Focusable saved = focus->currentFocus();
    focus->grabFocus(ActionFocus::Track);
    ruler()->setBaseFocus(ActionFocus::Note);

    press({200, 30}, Qt::RightButton);
    release({200, 30}, Qt::RightButton);
    EXPECT_EQ(focus->currentFocus(), ActionFocus::Track) << "a right press keeps the focus";
    press({200, 5});
    release({200, 5});
    EXPECT_EQ(focus->currentFocus(), ActionFocus::Track) << "the loop lane's strip";
    press({200, 30});
    release({200, 30});
    EXPECT_EQ(focus->currentFocus(), ActionFocus::Note);

    ruler()->setBaseFocus(ActionFocus::None);
    focus->grabFocus(saved);
}
