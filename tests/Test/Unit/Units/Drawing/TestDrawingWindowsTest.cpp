/*
 * Drives three small test windows through their child widgets and checks the outcome in signals,
 * properties and rendered pixels. Controls are found by object name below a window, then clicked,
 * toggled or given values, while signal spies count what reaches the canvas. The rounded rectangle
 * and the blur image are also rendered into a QImage, so those checks read pixels without a window
 * on screen. The tests share no state: each builds its own window or canvas on the stack.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include "Base/UIKit/FlowLayout/CollapsibleFlowLayout.h"
#include "Test/Unit/Units/Drawing/TestBlurImageCanvasWidget.h"
#include "Test/Unit/Units/Drawing/TestBlurImageForm.h"
#include "Test/Unit/Units/Drawing/TestCollapsibleFlowLayoutForm.h"
#include "Test/Unit/Units/Drawing/TestCustomRoundedRectCanvasWidget.h"
#include "Test/Unit/Units/Drawing/TestCustomRoundedRectWidget.h"
#include "support/ColourProbe.h"
#include "support/QtWaiters.h"

namespace {

const QColor kDarkRed(Qt::darkRed);
const QColor kWhite(Qt::white);

// Searches the whole tree below the window, by type and object name. EXPECT_TRUE records a failure
// without stopping the test, so null can come back; a caller that must not go on with null needs
// its own ASSERT_TRUE.
template <typename T>
T *child(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

// The 60 x 40 canvas leaves 10 pixels free to the right of and below the 50 x 30 rectangle, so a
// probe such as (55, 15) lands outside it. The image is not filled first: what the probes read has
// to come from the render itself.
QImage paintedCanvas(TestCustomRoundedRectCanvasWidget &canvas)
{
    canvas.resize(60, 40);
    QImage image(canvas.size(), QImage::Format_ARGB32);
    canvas.render(&image);
    return image;
}

TEST(TestCustomRoundedRectTest, CornersFollowTheirOwnRadius)
{
    struct Probe
    {
        QPoint pixel;
        QColor colour;
    };
    struct Case
    {
        const char *name;
        double topLeft, topRight, bottomRight, bottomLeft;
        // Each rounded corner has one probe cut off by its arc and one inside it. With radius 10
        // at the top left the arc's centre is (10, 10): pixel (1, 1) is about 12.0 away and stays
        // white, pixel (5, 5) is about 6.4 away and is red.
        std::vector<Probe> probes;
    };
    // The 50 x 30 rectangle at the origin; pixel centres lie at +0.5.
    const Case cases[] = {
        {"defaults: a sharp top-right corner, three rounded ones", 10, 0, 20, 6,
            {{{1, 1}, kWhite}, {{5, 5}, kDarkRed}, {{48, 1}, kDarkRed}, {{47, 27}, kWhite},
                {{40, 20}, kDarkRed}, {{0, 29}, kWhite}, {{3, 26}, kDarkRed}, {{55, 15}, kWhite}}},
        {"all zero: a plain rectangle", 0, 0, 0, 0,
            {{{1, 1}, kDarkRed}, {{48, 1}, kDarkRed}, {{48, 28}, kDarkRed}, {{1, 28}, kDarkRed},
                {{55, 35}, kWhite}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestCustomRoundedRectCanvasWidget canvas;
        canvas.setTopLeft(c.topLeft);
        canvas.setTopRight(c.topRight);
        canvas.setBottomRight(c.bottomRight);
        canvas.setBottomLeft(c.bottomLeft);
        const QImage image = paintedCanvas(canvas);
        for (const Probe &probe : c.probes) {
            const QColor seen = image.pixelColor(probe.pixel);
            EXPECT_LE(qovtest::channelDistance(seen, probe.colour), 2)
                << probe.pixel.x() << "," << probe.pixel.y() << " is " << seen.name().toStdString();
        }
    }
}

TEST(TestCustomRoundedRectTest, UpdateSetsOnlyWhatChanged)
{
    TestCustomRoundedRectWidget window;
    auto *canvas = child<TestCustomRoundedRectCanvasWidget>(&window, "canvas");
    ASSERT_TRUE(canvas);
    EXPECT_EQ(window.windowTitle(), "TestCustomRoundedRectWidget");
    // The window lives on the stack, so this test must not close it: with this attribute set, Qt
    // would try to delete it.
    EXPECT_TRUE(window.testAttribute(Qt::WA_DeleteOnClose));
    // The spies start after the window is built, so they count only what the button clicks below
    // cause.
    QSignalSpy rect(canvas, &TestCustomRoundedRectCanvasWidget::baseRectChanged);
    QSignalSpy topLeft(canvas, &TestCustomRoundedRectCanvasWidget::topLeftChanged);
    QSignalSpy topRight(canvas, &TestCustomRoundedRectCanvasWidget::topRightChanged);
    QSignalSpy bottomRight(canvas, &TestCustomRoundedRectCanvasWidget::bottomRightChanged);
    QSignalSpy bottomLeft(canvas, &TestCustomRoundedRectCanvasWidget::bottomLeftChanged);
    auto *update = child<QPushButton>(&window, "updateButton");

    update->click();
    EXPECT_EQ(rect.count() + topLeft.count() + topRight.count() + bottomRight.count()
            + bottomLeft.count(),
        0)
        << "the form starts at the canvas's values";

    child<QDoubleSpinBox>(&window, "heightSpinBox")->setValue(45);
    child<QDoubleSpinBox>(&window, "topRightSpinBox")->setValue(30);
    update->click();
    // The height edit arrives as one new rectangle that keeps its origin and its width of 50. The
    // three corners left alone must stay silent even though the click handles the whole form.
    EXPECT_EQ(rect.count(), 1);
    EXPECT_EQ(canvas->baseRect(), QRectF(0, 0, 50, 45));
    EXPECT_EQ(topRight.count(), 1);
    EXPECT_EQ(canvas->topRight(), 30);
    EXPECT_EQ(topLeft.count() + bottomRight.count() + bottomLeft.count(), 0);
}

TEST(TestCollapsibleFlowLayoutTest, AppendAndClearTheElements)
{
    TestCollapsibleFlowLayoutForm window;
    window.show();
    auto *canvas = child<QWidget>(&window, "canvas");
    auto *layout = qobject_cast<CollapsibleFlowLayout *>(canvas->layout());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->lineCountLimit(), 2);
    // An ASSERT, because the lookups of items 0 and 27 below dereference what itemAt() returns,
    // which is null past the end.
    ASSERT_EQ(layout->count(), 28);
    EXPECT_EQ(layout->itemAt(0)->widget()->property("text").toString(), "测试1");
    EXPECT_EQ(layout->itemAt(27)->widget()->property("text").toString(), "测试28");
    QAbstractButton *expand = layout->expandButton();
    EXPECT_EQ(expand->text(), "+");
    EXPECT_TRUE(layout->collapsed());
    expand->toggle();
    EXPECT_EQ(expand->text(), "-");
    EXPECT_FALSE(layout->collapsed());
    // Back to the collapsed state before elements are added.
    expand->toggle();

    auto *append = child<QPushButton>(&window, "appendButton");
    append->click();
    EXPECT_EQ(layout->count(), 28) << "an empty line edit adds nothing";
    child<QLineEdit>(&window, "lineEdit")->setText("extra");
    append->click();
    ASSERT_EQ(layout->count(), 29);
    EXPECT_EQ(layout->itemAt(28)->widget()->property("text").toString(), "extra");
    EXPECT_EQ(child<QLineEdit>(&window, "lineEdit")->text(), "extra");

    // The pointers are collected before the clear, since the layout has no items left to ask
    // afterwards. A QPointer turns null when its widget is destroyed, and the wait below allows
    // for a deletion that comes later through the event loop.
    QList<QPointer<QWidget>> elements;
    for (int i = 0; i < layout->count(); ++i)
        elements.append(layout->itemAt(i)->widget());
    child<QPushButton>(&window, "clearButton")->click();
    EXPECT_EQ(layout->count(), 0);
    EXPECT_TRUE(qovtest::waitUntilAllDestroyed(elements));
    EXPECT_EQ(layout->expandButton(), expand) << "the expand button stays";
}

TEST(TestBlurImageTest, TheControlsDriveTheCanvas)
{
    TestBlurImageForm window;
    auto *canvas = child<TestBlurImageCanvasWidget>(&window, "canvas");
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->radius(), 5.0);
    EXPECT_TRUE(canvas->preferQuality());
    QSignalSpy radius(canvas, &TestBlurImageCanvasWidget::radiusChanged);
    QSignalSpy quality(canvas, &TestBlurImageCanvasWidget::preferQualityChanged);
    auto *spinBox = child<QDoubleSpinBox>(&window, "radiusSpinBox");

    canvas->setRadius(5.0);
    EXPECT_EQ(radius.count(), 0) << "an equal radius repaints nothing";
    spinBox->setValue(12.5);
    EXPECT_EQ(radius.count(), 1);
    EXPECT_EQ(canvas->radius(), 12.5);
    child<QCheckBox>(&window, "preferQualityCheckBox")->setChecked(false);
    EXPECT_EQ(quality.count(), 1);
    EXPECT_FALSE(canvas->preferQuality());

    // The logo sits centred at its natural size over an untouched background.
    window.layout()->activate();
    // The window is never shown, so the layout is activated by hand to give the canvas its size
    // before the image copies it.
    QImage image(canvas->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the widget background out, so a pixel the
    // canvas does not paint stays at alpha 0.
    canvas->render(&image, {}, {}, QWidget::DrawChildren);
    const QPoint centre = image.rect().center();
    // Together the four probes bound the logo: paint reaches 100 pixels to the left of and below
    // the centre, but not 140 pixels to the left or above.
    EXPECT_EQ(image.pixelColor(centre - QPoint(140, 0)).alpha(), 0);
    EXPECT_EQ(image.pixelColor(centre - QPoint(0, 140)).alpha(), 0);
    EXPECT_GT(image.pixelColor(centre - QPoint(100, 0)).alpha(), 0);
    EXPECT_GT(image.pixelColor(centre + QPoint(0, 100)).alpha(), 0);
}

} // namespace
