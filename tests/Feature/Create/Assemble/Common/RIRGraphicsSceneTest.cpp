/*
 * Checks that the scene drops the touch focus setting and that scaled items follow the zoom of
 * their calculators. A small test item places itself by tick and counts its position updates,
 * which a new scale factor on either axis has to trigger. The items do not own the calculators, so
 * they must cope with one that is destroyed early or was null from the start.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include <memory>

#include "Feature/Create/Assemble/Common/RIRGraphicsScene.h"
#include "Feature/Create/Assemble/Common/RIRScaleGraphicsObject.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"

namespace {

// An item one tick wide placed at tick 100 on the first track row.
class TickItem : public RIRScaleGraphicsObject
{
public:
    using RIRScaleGraphicsObject::RIRScaleGraphicsObject;

    // The width depends on the current scale, so a zoom changes the item's bounds as well as its
    // place.
    QRectF boundingRect() const override { return QRectF(0, 0, getPaintXForTick(1), 10); }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

    double getPaintXForTick(double tick) const override
    {
        return scaleCalcX()->getPaintXForTick(tick);
    }
    double getTickForPaintX(double x) const override { return scaleCalcX()->getTickForPaintX(x); }
    // The tests work in ticks, so the time conversions just return 0.
    double getPaintXForTime(double) const override { return 0; }
    double getTimeForPaintX(double) const override { return 0; }

    void updatePosition() override
    {
        ++updates;
        setPos(getPaintXForTick(100), 0);
    }

    int updates = 0;
};

} // namespace

TEST(RIRGraphicsScene, ItemsNeverTakeFocusFromATouch)
{
    RIRGraphicsScene scene;
    EXPECT_FALSE(scene.focusOnTouch());
    scene.setFocusOnTouch(true);
    scene.addRect(0, 0, 5, 5);
    // The flag was switched on and an item added before this; after the clear it must read false
    // again.
    scene.clear();
    EXPECT_TRUE(scene.items().isEmpty());
    EXPECT_FALSE(scene.focusOnTouch());
}

TEST(RIRScaleGraphicsObject, ZoomOnEitherAxisReplacesTheItem)
{
    RIRTimelineScaleXAxisCalculator calcX(
        nullptr, 32.0, 1.0, [] { return RIRTimelineScaleXAxisCalculator::kAutoStandardCells; });
    // Held by pointer so the test can destroy it while the item lives. calcX is declared before
    // the scene and so outlives the item.
    auto calcY = std::make_unique<RIRTrackScaleYAxisCalculator>(nullptr, 1.0);
    RIRGraphicsScene scene;
    auto *item = new TickItem(&calcX, calcY.get());
    // The scene takes ownership of the item, so the test does not delete it.
    scene.addItem(item);
    EXPECT_EQ(item->scaleCalcX(), &calcX);
    EXPECT_EQ(item->scaleCalcY(), calcY.get());

    calcX.setScaleFactor(2.0);
    EXPECT_EQ(item->updates, 1);
    EXPECT_DOUBLE_EQ(item->pos().x(), calcX.getPaintXForTick(100));
    // The scene's index learnt the new size: the item is found at its new place.
    EXPECT_EQ(scene.items(QPointF(item->pos().x() + 0.01, 5)).value(0), item);

    calcY->setScaleFactor(2.0);
    // The item is updated for the vertical axis too, although its position uses ticks alone.
    EXPECT_EQ(item->updates, 2);

    // Items may outlive their calculators.
    calcY.reset();
    EXPECT_EQ(item->scaleCalcY(), nullptr);
    calcX.setScaleFactor(3.0);
    EXPECT_EQ(item->updates, 3);
}

TEST(RIRScaleGraphicsObject, ItemsOnOneAxisOnlyAcceptANullCalculator)
{
    RIRTimelineScaleXAxisCalculator calcX(
        nullptr, 32.0, 1.0, [] { return RIRTimelineScaleXAxisCalculator::kAutoStandardCells; });
    // Not added to a scene, so it can live on the stack.
    TickItem item(&calcX, nullptr);
    EXPECT_EQ(item.scaleCalcY(), nullptr);
    calcX.setScaleFactor(2.0);
    EXPECT_EQ(item.updates, 1);
}
