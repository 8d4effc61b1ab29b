/*
 * Exercises the avatar chooser by painting it into an image and probing single pixels, and by
 * sending it mouse events that open, use and close its popup menu. A left release opens the popup,
 * a pick in it reports the avatar and may load it, and closing it ends the hover look. The popup
 * goes away only after events have run, so tests that close it hold it in a QPointer and wait for
 * null.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>

#include "Component/Project/Singer/MixSinger.h"
#include "Feature/Create/Assemble/Singer/Make/Thumbnail/MSThumbnailWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Thumbnail/Menu/MSThumbnailMenu.h"
#include "Feature/Create/Assemble/Singer/Make/Thumbnail/Menu/MSThumbnailMenuItemWidget.h"
#include "support/ColourProbe.h"
#include "support/PointerEvents.h"
#include "support/QtWaiters.h"

namespace singerlib_test {
namespace {

const QColor kAvatarRed(220, 30, 30);
const QColor kEmptyFill(0x20, 0x22, 0x26);
const QColor kSelectIcon(0x90, 0x87, 0xF6);

class MSThumbnailWidgetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The heads are shared by the whole process, so they are loaded only if nothing has done
        // so yet. The pick test needs them to fill the menu.
        if (MixSinger::allHeadId().isEmpty())
            MixSinger::loadHead();
    }

    void SetUp() override
    {
        // The pixel checks rely on this size: the centre is (44, 44) and the circle's radius 44.
        m_widget.resize(88, 88);
        m_widget.move(100, 100);
    }

    void TearDown() override
    {
        // A failed ASSERT leaves the test body early, perhaps with the popup still open; TearDown
        // runs even then.
        if (MSThumbnailMenu *menu = m_widget.openMenu())
            menu->close();
    }

    // A solid picture; counts its calls and the sizes asked for.
    MSThumbnailWidget::AvatarProvider redProvider()
    {
        return [this](const QSize &size) {
            m_requests.append(size);
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(kAvatarRed);
            return image;
        };
    }

    void leftRelease(const QPointF &at = QPointF(40, 40))
    {
        qovtest::sendMouse(&m_widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

    // Painted over transparency, without the window background grab() would add.
    QImage paint()
    {
        // The image has device pixels and carries the ratio, so the widget paints at its true
        // resolution.
        const double ratio = m_widget.devicePixelRatioF();
        QImage image(m_widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        m_widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    QColor pixel(const QImage &image, int x, int y) const
    {
        // Takes widget coordinates: at ratio 2, (44, 10) reads image pixel (88, 20).
        const double ratio = image.devicePixelRatio();
        return image.pixelColor(int(x * ratio), int(y * ratio));
    }

    MSThumbnailWidget m_widget;
    QList<QSize> m_requests;
};

TEST_F(MSThumbnailWidgetTest, TheAvatarIsRenderedOnceAtThePixelRatio)
{
    m_widget.loadAvatar(redProvider());
    const double ratio = m_widget.devicePixelRatioF();
    ASSERT_EQ(m_requests.size(), 1);
    EXPECT_EQ(m_requests.at(0), QSize(88, 88) * ratio);
    EXPECT_DOUBLE_EQ(m_widget.avatarImage().devicePixelRatio(), ratio);
    EXPECT_DOUBLE_EQ(m_widget.avatarRatio(), ratio);

    // Painting must reuse the image made by loadAvatar(), so the provider's call count stays at 1.
    paint();
    paint();
    EXPECT_EQ(m_requests.size(), 1);
}

TEST_F(MSThumbnailWidgetTest, ShapesFillTheirOutlineAndAnEmptyChooserShowsTheEmptyFill)
{
    // No avatar: an empty disc; outside the circle stays transparent.
    QImage empty = paint();
    // (3, 3) is about 58 from the centre and so outside the circle of radius 44.
    EXPECT_LE(qovtest::channelDistance(pixel(empty, 44, 44), kEmptyFill), 2);
    EXPECT_EQ(pixel(empty, 3, 3).alpha(), 0);

    m_widget.loadAvatar(redProvider());
    QImage circle = paint();
    EXPECT_LE(qovtest::channelDistance(pixel(circle, 44, 10), kAvatarRed), 2);
    EXPECT_EQ(pixel(circle, 3, 3).alpha(), 0);

    m_widget.setRectangle(true);
    QImage square = paint();
    // (6, 6) is about 54 from the centre, so only the square shape covers it. (0, 0) stays
    // transparent even there.
    EXPECT_LE(qovtest::channelDistance(pixel(square, 6, 6), kAvatarRed), 2);
    EXPECT_EQ(pixel(square, 0, 0).alpha(), 0);
}

TEST_F(MSThumbnailWidgetTest, TheSingerDragOverlayIsACircleAlsoOnASquareAndWhileDisabled)
{
    m_widget.loadAvatar(redProvider());
    m_widget.setRectangle(true);
    m_widget.setEnabled(false);
    m_widget.setSingerDragForAvatar(true);
    // (6, 6) lies outside the overlay's circle and (44, 5) inside it, 39 from the centre. There
    // the half-black brings the avatar's red from 220 to about 110.
    const QImage image = paint();
    // A corner of the square lies outside the circle: the avatar shows unshaded.
    EXPECT_LE(qovtest::channelDistance(pixel(image, 6, 6), kAvatarRed), 2);
    // Inside the circle, clear of the text, the avatar is shaded by half-black.
    EXPECT_LE(qovtest::channelDistance(
                  pixel(image, 44, 5), qovtest::over(Qt::black, 128 / 255.0, kAvatarRed)),
        3);
}

TEST_F(MSThumbnailWidgetTest, HoverShowsTheSelectIconWhereTheShapePutsIt)
{
    m_widget.loadAvatar(redProvider());
    qovtest::sendEnter(&m_widget, QPointF(40, 40));
    ASSERT_TRUE(m_widget.isHovered());
    // On the circle the icon sits at the centre, probed 8 to the left of it.
    EXPECT_LE(qovtest::channelDistance(pixel(paint(), 44 - 8, 44), kSelectIcon), 3);

    m_widget.setRectangle(true);
    const QImage square = paint();
    // On the square the icon moves to the bottom right, probed at (68, 74), and the centre shows
    // plain avatar again. The last check reads the same point after the pointer has left.
    EXPECT_LE(qovtest::channelDistance(pixel(square, 88 - 14 - 6, 88 - 14), kSelectIcon), 3);
    EXPECT_LE(qovtest::channelDistance(pixel(square, 44, 44), kAvatarRed), 2);

    qovtest::sendLeave(&m_widget);
    EXPECT_FALSE(m_widget.isHovered());
    EXPECT_LE(qovtest::channelDistance(pixel(paint(), 88 - 20, 88 - 14), kAvatarRed), 2);
}

TEST_F(MSThumbnailWidgetTest, ALeftReleaseOpensThePopupAtTheReleasePoint)
{
    QSignalSpy shown(&m_widget, &MSThumbnailWidget::menuShow);
    qovtest::sendMouse(
        &m_widget, QEvent::MouseButtonRelease, QPointF(40, 40), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(m_widget.openMenu(), nullptr);

    // The fractional point is rounded, not cut off: (30.4, 50.6) opens the popup at (30, 51).
    leftRelease(QPointF(30.4, 50.6));
    MSThumbnailMenu *menu = m_widget.openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->size(), QSize(274, 323));
    EXPECT_EQ(menu->pos(), m_widget.mapToGlobal(QPoint(30, 51)));
    EXPECT_EQ(menu->hScrollBarValue(), 0);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_TRUE(shown.at(0).at(0).toBool());
    // No enter event was sent, so the hover look comes from the open popup alone.
    EXPECT_TRUE(m_widget.isHovered());
    EXPECT_TRUE(m_widget.isMenuOpen());

    // While the popup is open, leaving keeps the hover look.
    qovtest::sendLeave(&m_widget);
    EXPECT_TRUE(m_widget.isHovered());

    // Closing also deletes the popup, but not at once, hence the wait. The hover look then ends
    // because the pointer left in the meantime.
    QPointer<MSThumbnailMenu> guard(menu);
    menu->close();
    ASSERT_TRUE(qovtest::waitUntil([&] { return guard.isNull(); }));
    EXPECT_EQ(m_widget.openMenu(), nullptr);
    ASSERT_EQ(shown.count(), 2);
    EXPECT_FALSE(shown.at(1).at(0).toBool());
    EXPECT_FALSE(m_widget.isHovered());
    EXPECT_FALSE(m_widget.isMenuOpen());
}

TEST_F(MSThumbnailWidgetTest, APickLoadsTheAvatarReportsItAndClosesThePopup)
{
    for (const bool needLoad : {true, false}) {
        SCOPED_TRACE(needLoad);
        // Starts each pass from solid red, so the second one can tell an untouched avatar from a
        // loaded one.
        m_widget.loadAvatar(redProvider());
        m_widget.setNeedLoadAvatar(needLoad);
        QSignalSpy picked(&m_widget, &MSThumbnailWidget::avatarSelected);
        leftRelease();
        QPointer<MSThumbnailMenu> menu(m_widget.openMenu());
        ASSERT_FALSE(menu.isNull());
        // Item 16 is compared with head id 16 below, so the menu has to list its items in the
        // order of allHeadId().
        MSThumbnailMenuItemWidget *item = menu->findChildren<MSThumbnailMenuItemWidget *>().at(16);
        qovtest::sendMouse(
            item, QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton);

        ASSERT_EQ(picked.count(), 1);
        EXPECT_EQ(picked.at(0).at(0).toInt(), item->avatarIndex());
        ASSERT_TRUE(qovtest::waitUntil([&] { return menu.isNull(); }));
        const QImage expected = needLoad ? MixSinger::getHead(MixSinger::allHeadId().at(16),
                                    QSize(88, 88) * m_widget.devicePixelRatioF())
                                         : QImage();
        const QImage shown = m_widget.avatarImage();
        if (needLoad) {
            // QImage's comparison also looks at the format, so both sides are converted to the
            // same one first.
            EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32),
                expected.convertToFormat(QImage::Format_ARGB32));
        } else {
            // Without loading, the pick is still reported but the red avatar stays.
            EXPECT_EQ(shown.pixelColor(10, 10).rgb(), kAvatarRed.rgb());
        }
    }
}

TEST_F(MSThumbnailWidgetTest, ADisabledChooserIgnoresClicksAndHover)
{
    m_widget.setEnabled(false);
    // The chooser keeps its own disabled state: to Qt it remains enabled while it ignores hover
    // and clicks.
    EXPECT_TRUE(m_widget.isEnabled());
    qovtest::sendEnter(&m_widget, QPointF(40, 40));
    EXPECT_FALSE(m_widget.isHovered());
    leftRelease();
    EXPECT_EQ(m_widget.openMenu(), nullptr);
}

TEST_F(MSThumbnailWidgetTest, DestroyingTheChooserTakesItsPopupAlong)
{
    // On the heap, so it can be deleted while its popup is open.
    auto *widget = new MSThumbnailWidget;
    widget->resize(88, 88);
    qovtest::sendMouse(
        widget, QEvent::MouseButtonRelease, QPointF(40, 40), Qt::LeftButton, Qt::NoButton);
    QPointer<MSThumbnailMenu> menu(widget->openMenu());
    ASSERT_FALSE(menu.isNull());
    delete widget;
    // Checked without running events: the popup must be gone by the time the destructor returns,
    // not through a deferred delete.
    EXPECT_TRUE(menu.isNull());
}

} // namespace
} // namespace singerlib_test
