/*
 * Opens real dropdowns with few and with many rows and measures the scroll handle that the overlay
 * paints. The overlay is rendered alone into a transparent picture, and the rows it covers are
 * compared with its own min() and max() and with the range of the scroll area's bar.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "Base/UIKit/ComboBox/CommonComboBoxDropdown.h"
#include "Base/UIKit/ComboBox/CommonComboBoxDropdownVerticalScrollBar.h"

namespace {

// An inclusive range of rows; -1 means that nothing was painted, which gives length 0.
struct HandleSpan
{
    int first = -1;
    int last = -1;
    int length() const { return first < 0 ? 0 : last - first + 1; }
};

// The rows of the overlay's column 4 that the handle covers.
HandleSpan paintedHandle(QWidget *overlay)
{
    QImage image(overlay->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren without the window background flag keeps unpainted pixels transparent, so any
    // alpha above zero belongs to the handle.
    overlay->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    HandleSpan span;
    for (int y = 0; y < image.height(); ++y) {
        if (qAlpha(image.pixel(4, y)) == 0)
            continue;
        if (span.first < 0)
            span.first = y;
        span.last = y;
    }
    return span;
}

} // namespace

TEST(CommonComboBoxDropdownVerticalScrollBarTest, PaintsAHandleOnlyWhenRowsAreHidden)
{
    for (int strings : {4, 10}) {
        QStringList list;
        for (int i = 0; i < strings; ++i)
            list << QStringLiteral("Device %1").arg(i);
        auto *dropdown = new CommonComboBoxDropdown();
        dropdown->setFixedWidth(240);
        dropdown->setStrList(list, list.first());
        dropdown->move(50, 50);
        dropdown->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dropdown));

        auto *overlay = dropdown->findChild<CommonComboBoxDropdownVerticalScrollBar *>();
        ASSERT_TRUE(overlay);
        auto *area = dropdown->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
        // A strip 10 wide at the right edge, starting 2 below the area's top and ending level with
        // its bottom.
        EXPECT_EQ(
            overlay->geometry(), QRect(area->width() - 10, area->y() + 2, 10, area->height() - 2));
        // The overlay is visible even with four rows; it just paints no handle.
        EXPECT_TRUE(overlay->isVisible());

        const HandleSpan span = paintedHandle(overlay);
        if (strings == 4) {
            EXPECT_EQ(span.length(), 0);
        } else {
            // The scroll maximum is the hidden part, so maximum + length is the whole content.
            // With length 200 and maximum 100 the handle would be 200 * 200 / 300, about 133.
            const double length = overlay->height();
            const double start = overlay->min(length);
            const double end = overlay->max(length);
            // The visible fraction of the rows.
            EXPECT_NEAR(end - start,
                length * length / (area->verticalScrollBar()->maximum() + length), 1e-9);
            EXPECT_LT(end - start, length);
            EXPECT_NEAR(span.first, static_cast<int>(start), 1);
            EXPECT_NEAR(span.length(), static_cast<int>(end - start), 1);

            // Scrolled to the end, the handle ends at the bottom.
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            const HandleSpan scrolled = paintedHandle(overlay);
            EXPECT_NEAR(scrolled.last, overlay->height() - 1, 1);
        }
        // Closing only schedules the deletion, so it is carried out here before the next round
        // opens its own dropdown.
        dropdown->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
