/*
 * Checks the view that stands in when no pattern can be edited: its text signal, its size hints
 * and the shape of its lower right corner. The first two tests use a bare view, while the corner
 * test puts one into a real window, where WidgetDprChangeDetector reports whether the window
 * counts as maximized. paintAlone renders the view by itself, so an alpha of zero marks a pixel
 * the view left unfilled.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Feature/Create/Assemble/PatternEdit/PatternEditInvalidView.h"
#include "support/QtWaiters.h"

namespace {

// The widget alone on a transparent image: what it leaves unpainted stays transparent.
QImage paintAlone(PatternEditInvalidView &view)
{
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Empty flags replace the defaults, so neither a window background nor child widgets get into
    // the image and hide an unpainted corner.
    view.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

TEST(PatternEditInvalidViewTest, SettingTheSameTextEmitsNothing)
{
    PatternEditInvalidView view(QStringLiteral("a"));
    QSignalSpy changed(&view, &PatternEditInvalidView::textChanged);
    view.setText(QStringLiteral("a"));
    EXPECT_EQ(changed.count(), 0);
    view.setText(QStringLiteral("b"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(view.property("text").toString(), QStringLiteral("b"));
}

TEST(PatternEditInvalidViewTest, AnOverrideWithANegativeComponentFallsBackToTheBase)
{
    PatternEditInvalidView view;
    // The qualified call goes past the view's own override and yields what QWidget would report,
    // which is the expected fallback.
    const QSize base = view.QWidget::sizeHint();
    const QSize baseMin = view.QWidget::minimumSizeHint();
    struct Case
    {
        QSize override;
        bool used;
    };
    // Zero is a usable component, so 0x0 is taken as it is. One negative component drops the whole
    // size: -1x200 gives the base, not a mix of both.
    const Case cases[] = {
        {QSize(300, 200), true},
        {QSize(0, 0), true},
        {QSize(-1, 200), false},
        {QSize(300, -1), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.override.width() << "x" << c.override.height());
        view.overrideSizeHint(c.override);
        view.overrideMinSizeHint(c.override);
        EXPECT_EQ(view.sizeHint(), c.used ? c.override : base);
        EXPECT_EQ(view.minimumSizeHint(), c.used ? c.override : baseMin);
    }
    EXPECT_EQ(view.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(view.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
}

TEST(PatternEditInvalidViewTest, TheBottomRightCornerIsSquareOnlyWhileTheWindowIsFullScreen)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new PatternEditInvalidView(QStringLiteral("x"), &window);
    layout->addWidget(view);
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    WidgetDprChangeDetector *detector = WidgetDprChangeDetector::get(view);
    ASSERT_NE(detector, nullptr);
    ASSERT_FALSE(detector->isWindowConsideredMaximized());

    const QColor panel(0x20, 0x22, 0x26);
    QImage image = paintAlone(*view);
    // Last column and row of the image; at 200x100 they are 199 and 99, so the edge probe at b - 9
    // reads row 90.
    const int r = image.width() - 1;
    const int b = image.height() - 1;
    EXPECT_EQ(image.pixelColor(r, b).alpha(), 0) << "rounded corner";
    EXPECT_EQ(image.pixelColor(0, b), panel);
    EXPECT_EQ(image.pixelColor(r, 0), panel);
    EXPECT_EQ(image.pixelColor(0, 0), panel);
    // 8 px in from the corner along the edge the fill is whole again.
    EXPECT_EQ(image.pixelColor(r, b - 9), panel);

    window.showFullScreen();
    // The window state can change after the call has returned, so the view is painted only once
    // the detector reports it.
    ASSERT_TRUE(qovtest::waitUntil([&] { return detector->isWindowConsideredMaximized(); }));
    image = paintAlone(*view);
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), panel) << "square corner";

    window.showNormal();
    ASSERT_TRUE(qovtest::waitUntil([&] { return !detector->isWindowConsideredMaximized(); }));
    image = paintAlone(*view);
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1).alpha(), 0);
}

} // namespace
