#include <gtest/gtest.h>

#include <QLayout>
#include <QPointer>
#include <QSignalSpy>

#include "Feature/Create/Assemble/Singer/Library/List/Item/BaseSingerItem.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerItemListContent.h"
#include "support/QtWaiters.h"

namespace singerlib_test {
namespace {

// The content only places items; which singer they show does not matter.
class PlainItem : public BaseSingerItem
{
public:
    using BaseSingerItem::BaseSingerItem;
    std::shared_ptr<Singer> singer() const override { return nullptr; }
};

class SingerItemListContentTest : public ::testing::Test
{
protected:
    PlainItem *add()
    {
        auto *item = new PlainItem(&m_content);
        m_content.addItem(item);
        return item;
    }
    QList<QWidget *> laidOut() const
    {
        QList<QWidget *> widgets;
        for (int i = 0; i < m_content.layout()->count(); ++i)
            widgets.append(m_content.layout()->itemAt(i)->widget());
        return widgets;
    }
    QMargins margins() const { return m_content.layout()->contentsMargins(); }

    SingerItemListContent m_content;
};

TEST_F(SingerItemListContentTest, HigherWeightsFirstThenListOrder)
{
    PlainItem *a = add();
    PlainItem *b = add();
    PlainItem *c = add();
    QSignalSpy counted(&m_content, &SingerItemListContent::visibleItemCountChanged);
    m_content.setWeight(a, 2);
    m_content.setWeight(b, 1);
    m_content.setWeight(c, 2);
    m_content.refresh();

    EXPECT_EQ(laidOut(), (QList<QWidget *> {a, c, b}));
    ASSERT_EQ(counted.size(), 1);
    EXPECT_EQ(counted.at(0).at(0).toInt(), 3);
    EXPECT_EQ(margins(), QMargins(0, 8, 0, 8));
    EXPECT_EQ(m_content.layout()->spacing(), 8);
}

TEST_F(SingerItemListContentTest, EveryItemHiddenLeavesAnEmptyLayoutWithoutMargins)
{
    PlainItem *a = add();
    PlainItem *b = add();
    m_content.show();
    m_content.refresh();
    ASSERT_EQ(margins(), QMargins(0, 8, 0, 8));

    QSignalSpy counted(&m_content, &SingerItemListContent::visibleItemCountChanged);
    m_content.resetItems();
    m_content.setItemVisible(a, false);
    m_content.setItemVisible(b, false);
    m_content.refresh();
    EXPECT_EQ(m_content.visibleItemCount(), 0);
    ASSERT_EQ(counted.size(), 1);
    EXPECT_EQ(counted.at(0).at(0).toInt(), 0);
    EXPECT_EQ(margins(), QMargins(0, 0, 0, 0));
    EXPECT_TRUE(a->isHidden());
    EXPECT_TRUE(b->isHidden());
    EXPECT_EQ(m_content.singerItemList().size(), 2) << "hidden items stay listed";

    // A later refresh never shows them again by itself; resetItems does.
    m_content.setItemVisible(a, true);
    m_content.refresh();
    EXPECT_TRUE(a->isHidden());
    m_content.resetItems();
    EXPECT_FALSE(a->isHidden());
    EXPECT_FALSE(b->isHidden());
}

TEST_F(SingerItemListContentTest, RefreshesInARowFollowEveryNewOrderAndVisibility)
{
    PlainItem *a = add();
    PlainItem *b = add();
    PlainItem *c = add();
    m_content.show();
    // Each step is one filter pass: reset, weights (0 hides), refresh.
    const struct
    {
        const char *name;
        int weights[3];
        QList<QWidget *> expected;
    } steps[] = {
        {"all equal", {1, 1, 1}, {a, b, c}},
        {"c first", {1, 1, 2}, {c, a, b}},
        {"b hidden", {2, 0, 1}, {a, c}},
        {"b back, first", {1, 3, 1}, {b, a, c}},
        {"all hidden", {0, 0, 0}, {}},
        {"all back", {1, 1, 1}, {a, b, c}},
    };
    const QList<PlainItem *> items {a, b, c};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        m_content.resetItems();
        for (int i = 0; i < 3; ++i) {
            if (step.weights[i] == 0)
                m_content.setItemVisible(items[i], false);
            else
                m_content.setWeight(items[i], step.weights[i]);
        }
        m_content.refresh();
        EXPECT_EQ(laidOut(), step.expected);
        EXPECT_EQ(m_content.visibleItemCount(), step.expected.size());
        for (PlainItem *item : items)
            EXPECT_EQ(item->isHidden(), !step.expected.contains(item));
    }
}

TEST_F(SingerItemListContentTest, AnItemAddedTwiceIsListedAndLaidOutOnce)
{
    PlainItem *a = add();
    PlainItem *b = add();
    m_content.setWeight(a, 5);
    m_content.addItem(a);
    EXPECT_EQ(m_content.singerItemList(), (QList<BaseSingerItem *> {a, b}));
    EXPECT_EQ(m_content.visibleItemCount(), 2);
    m_content.refresh();
    EXPECT_EQ(laidOut(), (QList<QWidget *> {a, b})) << "the second add keeps the weight";
}

TEST_F(SingerItemListContentTest, UnknownItemsAreIgnored)
{
    PlainItem *a = add();
    PlainItem stranger;
    m_content.setWeight(&stranger, 9);
    m_content.setItemVisible(&stranger, true);
    m_content.refresh();
    EXPECT_EQ(laidOut(), (QList<QWidget *> {a}));
    EXPECT_EQ(m_content.singerItemList().size(), 1);
}

TEST_F(SingerItemListContentTest, RemoveKeepsTheItemsAndClearDeletesThemLater)
{
    QList<QPointer<BaseSingerItem>> items {add(), add()};
    m_content.removeItems();
    EXPECT_EQ(m_content.visibleItemCount(), 0);
    EXPECT_EQ(m_content.singerItemList().size(), 2);
    m_content.refresh();
    EXPECT_EQ(m_content.visibleItemCount(), 2);

    m_content.clearItems();
    EXPECT_EQ(m_content.visibleItemCount(), 0);
    EXPECT_TRUE(m_content.singerItemList().isEmpty());
    EXPECT_TRUE(items.at(0)) << "deleted on the event loop, not at once";
    EXPECT_TRUE(qovtest::waitUntilAllDestroyed(items));
    m_content.refresh();
    EXPECT_EQ(m_content.visibleItemCount(), 0);
}

} // namespace
} // namespace singerlib_test
