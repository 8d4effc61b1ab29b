#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QWidget>

#include "Base/UIKit/FlowLayout/CollapsibleFlowLayout.h"
#include "support/LogCapture.h"

namespace {

class CollapsibleFlowLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_button = new QPushButton(&m_host);
        m_button->setCheckable(true);
        m_button->setFixedSize(30, 20);
        m_layout = new CollapsibleFlowLayout(m_button, 1, &m_host);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setHSpace(10);
        m_layout->setVSpace(10);
    }

    QWidget *addBox(int w = 50, int h = 20)
    {
        auto *widget = new QWidget(&m_host);
        widget->setFixedSize(w, h);
        m_layout->addWidget(widget);
        return widget;
    }

    void layOut(int width = 150) { m_layout->setGeometry(QRect(0, 0, width, 200)); }

    QWidget m_host;
    QPushButton *m_button = nullptr;
    CollapsibleFlowLayout *m_layout = nullptr;
};

TEST_F(CollapsibleFlowLayoutTest, Defaults)
{
    EXPECT_EQ(m_layout->expandButton(), m_button);
    EXPECT_TRUE(m_layout->collapsed());
    EXPECT_EQ(m_layout->lineCountLimit(), 1);
    EXPECT_FALSE(m_layout->considerSortWeight());
    EXPECT_TRUE(m_layout->hasHeightForWidth());
    EXPECT_TRUE(m_button->sizePolicy().retainSizeWhenHidden());
    EXPECT_EQ(m_button->parentWidget(), &m_host);
    // The button is not one of the items.
    EXPECT_EQ(m_layout->count(), 0);
    addBox();
    EXPECT_EQ(m_layout->count(), 1);
    EXPECT_EQ(m_layout->itemAt(1), nullptr);
    EXPECT_EQ(m_layout->minimumSize(), QSize(50, 20));
}

// Limit 1, width 150, spacing 10, items of 50 x 20 and a 30 x 20 button.
TEST_F(CollapsibleFlowLayoutTest, CollapsedShowsTheAllowedLinesAndTheButton)
{
    QWidget *a = addBox();
    QWidget *b = addBox();
    QWidget *c = addBox();
    EXPECT_EQ(m_layout->heightForWidth(150), 20);
    layOut();
    EXPECT_EQ(a->geometry(), QRect(0, 0, 50, 20));
    EXPECT_EQ(b->geometry(), QRect(60, 0, 50, 20));
    EXPECT_TRUE(c->isHidden());
    EXPECT_FALSE(m_button->isHidden());
    EXPECT_EQ(m_button->geometry(), QRect(120, 0, 30, 20));
    EXPECT_TRUE(c->sizePolicy().retainSizeWhenHidden());

    m_button->setChecked(true);
    EXPECT_FALSE(m_layout->collapsed());
    EXPECT_EQ(m_layout->heightForWidth(150), 50);
    layOut();
    EXPECT_FALSE(c->isHidden());
    EXPECT_EQ(a->geometry(), QRect(0, 0, 50, 20));
    EXPECT_EQ(b->geometry(), QRect(60, 0, 50, 20));
    EXPECT_EQ(c->geometry(), QRect(0, 30, 50, 20));
    EXPECT_EQ(m_button->geometry(), QRect(60, 30, 30, 20));

    m_button->setChecked(false);
    layOut();
    EXPECT_TRUE(c->isHidden());
}

TEST_F(CollapsibleFlowLayoutTest, ButtonHiddenWhenEverythingFits)
{
    addBox();
    addBox();
    layOut();
    EXPECT_TRUE(m_button->isHidden());
    EXPECT_EQ(m_layout->heightForWidth(150), 20);

    // With a second allowed line, a third item wraps and the button is still not needed.
    m_layout->setLineCountLimit(2);
    addBox();
    layOut();
    EXPECT_TRUE(m_button->isHidden());
    EXPECT_EQ(m_layout->heightForWidth(150), 50);
}

// The first item of the last allowed line is always placed, even when it and the button
// overflow; the button follows it past the edge.
TEST_F(CollapsibleFlowLayoutTest, FirstItemOfTheLastLineIsAlwaysPlaced)
{
    QWidget *a = addBox(100, 20);
    QWidget *b = addBox();
    layOut(60);
    EXPECT_EQ(a->geometry(), QRect(0, 0, 100, 20));
    EXPECT_TRUE(b->isHidden());
    EXPECT_EQ(m_button->geometry(), QRect(110, 0, 30, 20));
}

TEST_F(CollapsibleFlowLayoutTest, SecondLineUnderALimitOfTwo)
{
    m_layout->setLineCountLimit(2);
    QList<QWidget *> boxes;
    for (int i = 0; i < 6; ++i)
        boxes << addBox();
    layOut();
    EXPECT_EQ(boxes[2]->geometry(), QRect(0, 30, 50, 20));
    EXPECT_EQ(boxes[3]->geometry(), QRect(60, 30, 50, 20));
    EXPECT_TRUE(boxes[4]->isHidden());
    EXPECT_TRUE(boxes[5]->isHidden());
    EXPECT_EQ(m_button->geometry(), QRect(120, 30, 30, 20));
    EXPECT_EQ(m_layout->heightForWidth(150), 50);
}

TEST_F(CollapsibleFlowLayoutTest, SortWeightOrdersItemsWhileSortingIsOn)
{
    m_button->setChecked(true);
    QWidget *a = addBox();
    QWidget *b = addBox();
    QWidget *c = addBox();
    m_layout->setConsiderSortWeight(true);
    layOut(400);
    // Equal weights keep insertion order.
    EXPECT_EQ(a->x(), 0);
    EXPECT_EQ(b->x(), 60);
    EXPECT_EQ(c->x(), 120);

    c->setProperty("cflayout_sort_weight", 5);
    layOut(400);
    EXPECT_EQ(c->x(), 0);
    EXPECT_EQ(a->x(), 60);
    EXPECT_EQ(b->x(), 120);

    // b was added before c, so at equal weights it comes first.
    b->setProperty("cflayout_sort_weight", 5);
    layOut(400);
    EXPECT_EQ(b->x(), 0);
    EXPECT_EQ(c->x(), 60);
    EXPECT_EQ(a->x(), 120);

    m_layout->setConsiderSortWeight(false);
    layOut(400);
    EXPECT_EQ(a->x(), 0);
    EXPECT_EQ(b->x(), 60);
    EXPECT_EQ(c->x(), 120);

    // While sorting is off, weight changes are ignored until it is on again.
    a->setProperty("cflayout_sort_weight", -1);
    m_layout->setConsiderSortWeight(true);
    layOut(400);
    EXPECT_EQ(a->x(), 120);
}

TEST_F(CollapsibleFlowLayoutTest, TakenItemsLeaveTheSortedOrder)
{
    m_button->setChecked(true);
    QWidget *a = addBox();
    QWidget *b = addBox();
    m_layout->setConsiderSortWeight(true);
    b->setProperty("cflayout_sort_weight", 1);
    QLayoutItem *taken = m_layout->takeAt(1);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->widget(), b);
    delete taken;
    EXPECT_EQ(m_layout->takeAt(5), nullptr);
    layOut();
    EXPECT_EQ(a->x(), 0);
    EXPECT_EQ(m_button->geometry().topLeft(), QPoint(60, 0));
    // No longer watched: a weight change does not reach the layout.
    b->setProperty("cflayout_sort_weight", 9);
    layOut();
    EXPECT_EQ(a->x(), 0);
}

TEST_F(CollapsibleFlowLayoutTest, CollapsedChangedFiresOncePerChange)
{
    QSignalSpy changed(m_layout, &CollapsibleFlowLayout::collapsedChanged);
    m_button->setChecked(true);
    EXPECT_EQ(changed.count(), 1);
    m_layout->setCollapsed(false);
    EXPECT_EQ(changed.count(), 1);
    m_layout->setCollapsed(true);
    EXPECT_EQ(changed.count(), 2);
    // The layout does not drive the button.
    EXPECT_TRUE(m_button->isChecked());
}

TEST_F(CollapsibleFlowLayoutTest, LayoutShowsHiddenItemsThatHaveAPlace)
{
    QWidget *a = addBox();
    a->hide();
    layOut();
    EXPECT_FALSE(a->isHidden());
    EXPECT_EQ(a->geometry(), QRect(0, 0, 50, 20));
}

TEST_F(CollapsibleFlowLayoutTest, ZeroSizedItemsAreHidden)
{
    auto *empty = new QWidget(&m_host);
    empty->setFixedSize(0, 0);
    m_layout->addWidget(empty);
    QWidget *a = addBox();
    layOut();
    EXPECT_TRUE(empty->isHidden());
    EXPECT_FALSE(a->isHidden());
    // A spacer item without a widget is placed or left out without trouble.
    m_layout->addItem(new QSpacerItem(40, 20));
    layOut();
    EXPECT_EQ(m_layout->count(), 3);
}

// Once its button is gone the layout goes on without it: no room is kept for it, and only
// setCollapsed still expands the layout.
TEST_F(CollapsibleFlowLayoutTest, DestroyedButtonIsForgotten)
{
    addBox();
    QWidget *b = addBox(70, 20);
    QWidget *c = addBox();
    delete m_button;
    EXPECT_EQ(m_layout->expandButton(), nullptr);
    layOut();
    EXPECT_EQ(b->geometry(), QRect(60, 0, 70, 20));
    EXPECT_TRUE(c->isHidden());
    EXPECT_EQ(m_layout->heightForWidth(150), 20);
    m_layout->setCollapsed(false);
    layOut();
    EXPECT_EQ(c->geometry(), QRect(0, 30, 50, 20));
    EXPECT_EQ(m_layout->heightForWidth(150), 50);
}

TEST(CollapsibleFlowLayoutConstructionTest, WrongArgumentsAreReportedAndConstructionGoesOn)
{
    LogCapture log;
    {
        CollapsibleFlowLayout layout(nullptr, 0);
        EXPECT_EQ(layout.expandButton(), nullptr);
        EXPECT_EQ(layout.heightForWidth(100), 0);
    }
    EXPECT_TRUE(log.contains("\"expandButton\""));
    EXPECT_TRUE(log.contains("\"lineCountLimit > 0\""));
    EXPECT_TRUE(log.contains("\"m_expandButton\""));

    log.clear();
    QWidget host;
    auto *plain = new QPushButton(&host);
    {
        CollapsibleFlowLayout layout(plain, 2);
        EXPECT_EQ(layout.expandButton(), plain);
    }
    EXPECT_TRUE(log.contains("\"expandButton->isCheckable()\""));
    EXPECT_FALSE(log.contains("\"lineCountLimit > 0\""));
}

// A layout made without a widget and set on one later still keeps its button inside it.
TEST(CollapsibleFlowLayoutLateParentTest, ButtonStaysInsideTheWidget)
{
    QPushButton button;
    button.setCheckable(true);
    button.setFixedSize(30, 20);
    QWidget host;
    auto *layout = new CollapsibleFlowLayout(&button, 1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHSpace(10);
    host.setLayout(layout);
    button.setChecked(true);
    layout->setGeometry(QRect(0, 0, 150, 40));
    EXPECT_EQ(button.parentWidget(), &host);
    EXPECT_FALSE(button.isWindow());
    EXPECT_EQ(button.geometry(), QRect(0, 0, 30, 20));
    button.setParent(nullptr);
}

} // namespace
