/*
 * Drives a real avatar menu, built afresh for each test, and reads back its grid, its scroll value
 * and the checked page button. Wheel events and button clicks lead to the same two results, a
 * scroll value in steps of 256 and one checked page, so the tests compare both. The head catalogue
 * in MixSinger is shared by the whole process and has to be loaded before a menu is constructed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QWheelEvent>

#include "Component/Project/Singer/MixSinger.h"
#include "Feature/Create/Assemble/Singer/Make/Thumbnail/Menu/MSThumbnailMenu.h"
#include "Feature/Create/Assemble/Singer/Make/Thumbnail/Menu/MSThumbnailMenuContentWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Thumbnail/Menu/MSThumbnailMenuItemWidget.h"
#include "support/LogCapture.h"
#include "support/PointerEvents.h"

namespace singerlib_test {
namespace {

class MSThumbnailMenuTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The menu is a fixture member and is constructed before SetUp() runs, so the heads are
        // loaded here, once for the suite. The check keeps a catalogue that is already there from
        // being loaded again.
        if (MixSinger::allHeadId().isEmpty())
            MixSinger::loadHead();
    }

    // The grid positions and the last page's offset are worked out for 40 heads: two full pages of
    // 16 and a third with 8.
    void SetUp() override { ASSERT_EQ(MixSinger::allHeadId().size(), 40); }

    void wheel(const QPoint &angleDelta)
    {
        QWidget *content = m_menu.contentWidget();
        QWheelEvent event(QPointF(10, 10), content->mapToGlobal(QPointF(10, 10)), QPoint(),
            angleDelta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(content, &event);
    }

    // Returns the index of the first checked button, or -1 when none is checked, so a lost
    // selection cannot pass for page 0.
    int checkedPage() const
    {
        const QList<QPushButton *> btns = m_menu.pageButtons();
        for (int i = 0; i < btns.size(); ++i) {
            if (btns.at(i)->isChecked())
                return i;
        }
        return -1;
    }

    MSThumbnailMenu m_menu;
};

TEST_F(MSThumbnailMenuTest, TheCatalogueStandsInPagesOfFourByFour)
{
    MSThumbnailMenuContentWidget *content = m_menu.contentWidget();
    const QList<MSThumbnailMenuItemWidget *> items
        = content->findChildren<MSThumbnailMenuItemWidget *>();
    ASSERT_EQ(items.size(), 40);
    const QList<int> ids = MixSinger::allHeadId();

    // k counts the catalogue from 1.
    const struct
    {
        int k;
        int row;
        int column;
    } cases[] = {{1, 0, 0}, {4, 0, 3}, {5, 1, 0}, {16, 3, 3}, {17, 0, 4}, {32, 3, 7}, {33, 0, 8},
        {40, 1, 11}};
    // Heads fill a page row by row, and the next page starts four columns further right. For k =
    // 40 the index is 39: page 2, place 7 on it, so row 7 / 4 = 1 and column 2 * 4 + 3 = 11.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.k);
        MSThumbnailMenuItemWidget *item = nullptr;
        for (MSThumbnailMenuItemWidget *candidate : items) {
            if (candidate->avatarIndex() == ids.at(c.k - 1))
                item = candidate;
        }
        ASSERT_NE(item, nullptr);
        int row = -1;
        int column = -1;
        int rowSpan = 0;
        int columnSpan = 0;
        content->gridLayout()->getItemPosition(
            content->gridLayout()->indexOf(item), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(item->size(), QSize(54, 54));
    }
    // Twelve columns of 54 with 10-pixel gaps; exactly one page shows at a time.
    EXPECT_EQ(content->size(), QSize(758, 243));
    // A page step is four columns with their gaps, 4 * (54 + 10) = 256, while the full width has
    // one gap fewer than columns: 12 * 54 + 11 * 10 = 758.
    EXPECT_EQ(MSThumbnailMenuContentWidget::getPageStep(), 256);
}

TEST_F(MSThumbnailMenuTest, WheelStepsTurnPagesAndStopAtTheEnds)
{
    ASSERT_EQ(checkedPage(), 0);
    // The rows run on one menu, so each starts from the page the row before it left; reordering
    // them changes the expected values.
    const struct
    {
        const char *name;
        QPoint delta;
        int value;
        int page;
    } steps[] = {
        {"up on the first page", {0, 120}, 0, 0},
        {"down", {0, -120}, 256, 1},
        {"up", {0, 120}, 0, 0},
        {"down", {0, -120}, 256, 1},
        {"horizontal only", {-120, 0}, 512, 2},
        {"down on the last page", {0, -120}, 512, 2},
        {"vertical decides over horizontal", {-120, 120}, 256, 1},
        {"no delta", {0, 0}, 256, 1},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        wheel(s.delta);
        EXPECT_EQ(m_menu.hScrollBarValue(), s.value);
        EXPECT_EQ(checkedPage(), s.page);
    }
}

TEST_F(MSThumbnailMenuTest, PageButtonsScrollToTheirPage)
{
    m_menu.pageButtons().at(2)->click();
    EXPECT_EQ(m_menu.hScrollBarValue(), 512);
    EXPECT_EQ(checkedPage(), 2);
    m_menu.pageButtons().at(1)->click();
    EXPECT_EQ(m_menu.hScrollBarValue(), 256);
    EXPECT_EQ(checkedPage(), 1);

    LogCapture log;
    // Calling the slot by name leaves it without a clicked button; it must log that and stay at
    // 256. The log capture has to exist before the call.
    QMetaObject::invokeMethod(&m_menu, "handleBtnsClicked");
    EXPECT_TRUE(log.contains("btnCast failed."));
    EXPECT_EQ(m_menu.hScrollBarValue(), 256);
}

TEST_F(MSThumbnailMenuTest, ThePopupIsAFramelessSelfDeletingWindowWithThePickCursor)
{
    EXPECT_TRUE(m_menu.windowFlags().testFlag(Qt::Popup));
    EXPECT_TRUE(m_menu.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(m_menu.testAttribute(Qt::WA_DeleteOnClose));
    const QCursor cursor = m_menu.cursor();
    EXPECT_EQ(cursor.hotSpot(), QPoint(2, 2));
    EXPECT_EQ(cursor.pixmap().deviceIndependentSize().toSize(), QSize(14, 20));
}

TEST_F(MSThumbnailMenuTest, AReleaseOnAnAvatarPicksItsIndex)
{
    QSignalSpy picked(&m_menu, &MSThumbnailMenu::avatarSelected);
    MSThumbnailMenuItemWidget *item
        = m_menu.contentWidget()->findChildren<MSThumbnailMenuItemWidget *>().at(20);
    // The release comes without a press before it and with the right button, and it still picks.
    qovtest::sendMouse(
        item, QEvent::MouseButtonRelease, QPointF(5, 5), Qt::RightButton, Qt::NoButton);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).toInt(), item->avatarIndex());
}

TEST_F(MSThumbnailMenuTest, AnItemPaintsItsAvatarOverItsWholeRectangle)
{
    MSThumbnailMenuItemWidget item(7);
    const QImage painted = item.grab().toImage();
    const double ratio = item.devicePixelRatioF();
    // The head is requested in device pixels, 54 times the pixel ratio, to match the grabbed
    // image; rgb() leaves alpha out of the comparison.
    const QImage expected = MixSinger::getHead(7, QSize(54, 54) * ratio);
    ASSERT_FALSE(expected.isNull());
    const QPoint centre(painted.width() / 2, painted.height() / 2);
    EXPECT_EQ(painted.pixelColor(centre).rgb(), expected.pixelColor(centre).rgb());
}

} // namespace
} // namespace singerlib_test
