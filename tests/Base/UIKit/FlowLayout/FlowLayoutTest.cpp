#include <gtest/gtest.h>

#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include "Base/UIKit/FlowLayout/FlowLayout.h"

namespace {

QWidget *box(QWidget *parent, int w, int h)
{
    auto *widget = new QWidget(parent);
    widget->setFixedSize(w, h);
    return widget;
}

class FlowLayoutTest : public ::testing::Test
{
protected:
    // A layout on m_host with the given margin and spacing and n boxes of 50 x 20.
    FlowLayout *make(int margin, int spacing, int n)
    {
        auto *layout = new FlowLayout(&m_host, margin, spacing, spacing);
        for (int i = 0; i < n; ++i) {
            m_boxes << box(&m_host, 50, 20);
            layout->addWidget(m_boxes.last());
        }
        return layout;
    }

    QWidget m_host;
    QList<QWidget *> m_boxes;
};

// 150 pixels wide, no margins, spacing 10: lines of two and one item, 20 + 10 + 20 high.
TEST_F(FlowLayoutTest, WrapsIntoLines)
{
    FlowLayout *layout = make(0, 10, 3);
    EXPECT_TRUE(layout->hasHeightForWidth());
    EXPECT_EQ(layout->expandingDirections(), Qt::Orientations());
    EXPECT_EQ(layout->heightForWidth(150), 50);
    layout->setGeometry(QRect(0, 0, 150, 50));
    EXPECT_EQ(m_boxes[0]->geometry(), QRect(0, 0, 50, 20));
    EXPECT_EQ(m_boxes[1]->geometry(), QRect(60, 0, 50, 20));
    EXPECT_EQ(m_boxes[2]->geometry(), QRect(0, 30, 50, 20));
}

// The wrap test is x + w > the last pixel column: an item ending exactly on it still wraps.
TEST_F(FlowLayoutTest, WrapTestCountsTheLastColumn)
{
    FlowLayout *layout = make(0, 10, 2);
    struct Case
    {
        int width;
        int height;
    };
    for (const Case c : {Case {110, 50}, Case {111, 20}, Case {10, 50}})
        EXPECT_EQ(layout->heightForWidth(c.width), c.height) << c.width;
}

TEST_F(FlowLayoutTest, MarginsFrameTheLines)
{
    FlowLayout *layout = make(5, 10, 3);
    EXPECT_EQ(layout->heightForWidth(160), 5 + 20 + 10 + 20 + 5);
    layout->setGeometry(QRect(0, 0, 160, 60));
    EXPECT_EQ(m_boxes[0]->pos(), QPoint(5, 5));
    EXPECT_EQ(m_boxes[1]->pos(), QPoint(65, 5));
    EXPECT_EQ(m_boxes[2]->pos(), QPoint(5, 35));
    // A rectangle that does not start at the origin.
    layout->setGeometry(QRect(20, 40, 160, 60));
    EXPECT_EQ(m_boxes[0]->pos(), QPoint(25, 45));
}

TEST_F(FlowLayoutTest, MinimumSizeIsTheLargestItemPlusMargins)
{
    FlowLayout *layout = make(3, 10, 0);
    EXPECT_EQ(layout->minimumSize(), QSize(-1 + 6, -1 + 6));
    layout->addWidget(box(&m_host, 50, 20));
    layout->addWidget(box(&m_host, 30, 40));
    EXPECT_EQ(layout->minimumSize(), QSize(56, 46));
    EXPECT_EQ(layout->sizeHint(), layout->minimumSize());
}

TEST_F(FlowLayoutTest, ItemAccessOutsideTheRangeGivesNull)
{
    FlowLayout *layout = make(0, 10, 2);
    EXPECT_EQ(layout->count(), 2);
    EXPECT_EQ(layout->itemAt(-1), nullptr);
    EXPECT_EQ(layout->itemAt(2), nullptr);
    EXPECT_EQ(layout->takeAt(2), nullptr);
    QLayoutItem *first = layout->takeAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->widget(), m_boxes[0]);
    EXPECT_EQ(layout->count(), 1);
    delete first;
}

TEST(FlowLayoutSpacingTest, NegativeSpacingAsksTheParent)
{
    FlowLayout lone(0, -1, 7);
    EXPECT_EQ(lone.horizontalSpacing(), -1);
    EXPECT_EQ(lone.verticalSpacing(), 7);

    QWidget host;
    auto *onWidget = new FlowLayout(&host, 0, -1, -1);
    EXPECT_EQ(onWidget->horizontalSpacing(),
        host.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &host));
    EXPECT_EQ(onWidget->verticalSpacing(),
        host.style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, &host));

    QWidget other;
    auto *outer = new QVBoxLayout(&other);
    outer->setSpacing(13);
    auto *nested = new FlowLayout(0, -1, -1);
    outer->addLayout(nested);
    EXPECT_EQ(nested->horizontalSpacing(), 13);
    EXPECT_EQ(nested->verticalSpacing(), 13);
}

// Without any spacing, items with widgets use the style's spacing between two push buttons.
TEST(FlowLayoutSpacingTest, StyleSpacingForWidgetItems)
{
    QWidget host;
    QWidget *a = box(&host, 50, 20);
    QWidget *b = box(&host, 50, 20);
    FlowLayout layout(0, -1, -1);
    layout.addWidget(a);
    layout.addWidget(b);
    layout.setGeometry(QRect(0, 0, 500, 100));
    const int expected = a->style()->layoutSpacing(
        QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Horizontal);
    EXPECT_EQ(b->x(), 50 + expected);
}

} // namespace
