/*
 * Checks that the rubber band layer remembers its rectangle at any time but paints it only while
 * banding is on, and does so by calling its view. The view subclass records each rectangle it is
 * asked to draw, and the test takes the layer from the view's children.
 */
#include <gtest/gtest.h>

#include <QList>
#include <QRectF>

#include "Feature/Create/Assemble/Common/RubberBandLayer.h"
#include "Timeline/TimelineTestFixture.h"

namespace {

// Records what the layer asks its view to draw.
class BandView : public timeline_test::TestView
{
public:
    using TestView::TestView;

    QList<QRectF> drawn;

protected:
    void drawRubberBandRect(QPainter *painter, const QRectF &rect) override
    {
        drawn.append(rect);
        TestView::drawRubberBandRect(painter, rect);
    }
};

using RubberBandLayerTest = timeline_test::TimelineFixture;

TEST_F(RubberBandLayerTest, PaintsTheStoredRectThroughItsViewOnlyWhileBanding)
{
    // Declared before the view that receives its address, so it is destroyed after it.
    timeline_test::TestState state;
    BandView view([this] { return m_grid; }, &state);
    view.resize(400, 200);
    auto *layer = view.findChild<RubberBandLayer *>();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->rubberBandRect().isNull());
    EXPECT_FALSE(layer->rubberBanding());

    layer->setRubberBandRect(QRect(10, 20, 30, 40));
    // grab paints the widget into a pixmap at once, so no window has to be shown.
    layer->grab();
    EXPECT_TRUE(view.drawn.isEmpty());

    layer->setRubberBanding(true);
    layer->grab();
    ASSERT_EQ(view.drawn.size(), 1);
    EXPECT_EQ(view.drawn.first(), QRectF(10, 20, 30, 40));

    layer->setRubberBanding(false);
    layer->grab();
    EXPECT_EQ(view.drawn.size(), 1);
}

} // namespace
