#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

#include "Component/Project/Singer/CustomSinger.h"
#include "Component/Project/Singer/MixSinger.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/CustomSingerHintWidget.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/CustomSingerItem.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/EmptySingerItem.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/MixSingerItem.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/OfficialSingerItem.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/SingerDetailPanel.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerItemListContent.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerListArea.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerTitleButton.h"
#include "support/QtWaiters.h"

namespace {

using LanguageNS::Language;

SingerMixInfo recipe(qint64 id)
{
    SingerMixInfo info;
    info.id = id;
    info.name = QStringLiteral("Singer %1").arg(id);
    return info;
}

QString nameOf(const SingerTitleButton *title)
{
    return title->findChild<QLabel *>(QStringLiteral("name"))->text();
}

QString countOf(const SingerTitleButton *title)
{
    return title->findChild<QLabel *>(QStringLiteral("count"))->text();
}

class SingerListAreaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window.resize(214, 400);
        auto *layout = new QVBoxLayout(&m_window);
        layout->setContentsMargins(0, 0, 0, 0);
        m_area = new SingerListArea(&m_window);
        layout->addWidget(m_area);
        m_window.show();
    }
    void TearDown() override { OfficialSinger::clear(); }

    QList<BaseSingerItem *> addOfficial(int count)
    {
        QList<BaseSingerItem *> added;
        for (int i = 0; i < count; ++i) {
            auto *item = new OfficialSingerItem(std::make_shared<OfficialSinger>(
                Language::CHN, QStringList(), recipe(100 + i), QList<long long>(), false));
            m_area->officialSingerContent()->addItem(item);
            added.append(item);
        }
        m_area->officialSingerContent()->refresh();
        // A layout shows the widgets it takes on the next pass of the event loop.
        QCoreApplication::processEvents();
        return added;
    }

    QList<BaseSingerItem *> addCustom(SingerItemListContent *content, int count, bool mine)
    {
        QList<BaseSingerItem *> added;
        for (int i = 0; i < count; ++i) {
            auto *item = new CustomSingerItem(std::make_shared<CustomSinger>(
                Language::CHN, QStringList(), recipe(5000 + i), mine));
            content->addItem(item);
            added.append(item);
        }
        content->refresh();
        QCoreApplication::processEvents();
        return added;
    }

    // Shows the items, hiding those not listed (as a filter does), and refreshes.
    static void filter(SingerItemListContent *content, const QList<BaseSingerItem *> &shown)
    {
        content->resetItems();
        for (BaseSingerItem *item : content->singerItemList())
            content->setItemVisible(item, shown.contains(item));
        content->refresh();
    }

    QWidget m_window;
    SingerListArea *m_area = nullptr;
};

TEST_F(SingerListAreaTest, SectionsStandInTheirOrderWithTheirTitles)
{
    EXPECT_EQ(m_area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(m_area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(m_area->widgetResizable());

    QLayout *column = m_area->widget()->layout();
    ASSERT_EQ(column->count(), 4);
    EXPECT_EQ(column->itemAt(0)->widget(), m_area->voiceMixSection());
    EXPECT_EQ(column->itemAt(1)->widget(), m_area->customSection());
    EXPECT_EQ(column->itemAt(2)->widget(), m_area->officialSection());
    EXPECT_NE(column->itemAt(3)->spacerItem(), nullptr);

    EXPECT_EQ(nameOf(m_area->voiceMixTitleButton()), "声线混合");
    EXPECT_EQ(nameOf(m_area->customTitleButton()), "定制歌手");
    EXPECT_EQ(nameOf(m_area->customMyTitleButton()), "我的定制歌手");
    EXPECT_EQ(nameOf(m_area->customCollaborateTitleButton()), "协作歌手");
    EXPECT_EQ(nameOf(m_area->officialTitleButton()), "官方歌手");

    // Blank voice first in its section; the hint over the custom sub-sections.
    EXPECT_TRUE(m_area->emptySingerFrame()->isAncestorOf(m_area->emptySingerItem()));
    EXPECT_LT(m_area->emptySingerFrame()->mapTo(&m_window, QPoint()).y(),
        m_area->voiceMixSingerContent()->mapTo(&m_window, QPoint()).y());
    EXPECT_LT(m_area->customSingerHint()->mapTo(&m_window, QPoint()).y(),
        m_area->customMySection()->mapTo(&m_window, QPoint()).y());
    EXPECT_LT(m_area->customMySection()->mapTo(&m_window, QPoint()).y(),
        m_area->customCollaborateSection()->mapTo(&m_window, QPoint()).y());
}

TEST_F(SingerListAreaTest, VoiceMixCountSetsTheBlankVoiceMarginsAndTheSectionsVisibility)
{
    const auto margins = [this] { return m_area->emptySingerFrame()->layout()->contentsMargins(); };
    EXPECT_EQ(margins(), QMargins(0, 8, 0, 0));

    SingerItemListContent *mixes = m_area->voiceMixSingerContent();
    SingerMixInfo info = recipe(1);
    info.head = 3;
    auto *mix
        = new MixSingerItem(std::make_shared<MixSinger>(Language::CHN, QStringList(), info, "7"));
    mixes->addItem(mix);
    mixes->refresh();
    EXPECT_EQ(margins(), QMargins(0, 8, 0, 0));
    EXPECT_EQ(countOf(m_area->voiceMixTitleButton()), "1");

    const struct
    {
        const char *what;
        bool mixShown;
        bool frameShown;
        QMargins margins;
        bool sectionShown;
    } cases[] = {
        {"mixes, no filter", true, true, {0, 8, 0, 0}, true},
        {"no mix, no filter", false, true, {0, 8, 0, 8}, true},
        {"a filter that no mix matches", false, false, {0, 8, 0, 8}, false},
        {"a filter that a mix matches", true, false, {0, 8, 0, 0}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        m_area->emptySingerFrame()->setVisible(c.frameShown);
        filter(mixes, c.mixShown ? QList<BaseSingerItem *> {mix} : QList<BaseSingerItem *> {});
        EXPECT_EQ(margins(), c.margins);
        EXPECT_EQ(m_area->voiceMixSection()->isVisible(), c.sectionShown);
        EXPECT_EQ(countOf(m_area->voiceMixTitleButton()), c.mixShown ? "1" : "0");
    }
}

TEST_F(SingerListAreaTest, AFilterThatHidesEveryOwnSingerHidesItsSubSectionAndCountsTheRest)
{
    const QList<BaseSingerItem *> mine = addCustom(m_area->customMySingerContent(), 2, true);
    const QList<BaseSingerItem *> team
        = addCustom(m_area->customCollaborateSingerContent(), 3, false);
    EXPECT_EQ(countOf(m_area->customTitleButton()), "5");
    EXPECT_TRUE(m_area->customMySection()->isVisible());

    filter(m_area->customMySingerContent(), {});
    filter(m_area->customCollaborateSingerContent(), {team.at(0), team.at(2)});
    EXPECT_FALSE(m_area->customMySection()->isVisible());
    EXPECT_TRUE(m_area->customCollaborateSection()->isVisible());
    EXPECT_TRUE(m_area->customSection()->isVisible()) << "the custom section always shows";
    EXPECT_EQ(countOf(m_area->customTitleButton()), "2");
    EXPECT_EQ(countOf(m_area->customCollaborateTitleButton()), "2");

    filter(m_area->customCollaborateSingerContent(), {});
    EXPECT_FALSE(m_area->customCollaborateSection()->isVisible());
    EXPECT_TRUE(m_area->customSection()->isVisible());
    EXPECT_EQ(countOf(m_area->customTitleButton()), "0");

    filter(m_area->customMySingerContent(), mine);
    EXPECT_TRUE(m_area->customMySection()->isVisible());
    EXPECT_EQ(countOf(m_area->customMyTitleButton()), "2");
    EXPECT_EQ(countOf(m_area->customTitleButton()), "2");
}

TEST_F(SingerListAreaTest, OfficialSectionShowsWhileItHoldsItemsAndFoldsToItsTitle)
{
    const QList<BaseSingerItem *> items = addOfficial(3);
    EXPECT_TRUE(m_area->officialSection()->isVisible());
    EXPECT_EQ(countOf(m_area->officialTitleButton()), "3");

    m_area->officialTitleButton()->setExpand(false);
    EXPECT_TRUE(m_area->officialTitleButton()->isVisible());
    for (BaseSingerItem *item : items)
        EXPECT_FALSE(item->isVisible());
    m_area->officialTitleButton()->setExpand(true);
    QLayout *layout = m_area->officialSingerContent()->layout();
    for (int i = 0; i < items.size(); ++i) {
        EXPECT_TRUE(items.at(i)->isVisible());
        EXPECT_EQ(layout->itemAt(i)->widget(), items.at(i));
    }

    filter(m_area->officialSingerContent(), {});
    EXPECT_FALSE(m_area->officialSection()->isVisible());
    EXPECT_EQ(countOf(m_area->officialTitleButton()), "0");
}

TEST_F(SingerListAreaTest, NewCountShowsTheNewOfficialSingersOnlyWhenAsked)
{
    OfficialSinger::registerSinger(
        {{"code", 1}, {"name", "A"}, {"language", "CHN"}, {"is_new", true}});
    OfficialSinger::registerSinger(
        {{"code", 2}, {"name", "B"}, {"language", "CHN"}, {"is_new", true}});
    OfficialSinger::registerSinger(
        {{"code", 3}, {"name", "C"}, {"language", "CHN"}, {"is_new", false}});
    SingerListArea area;
    const auto *fresh = area.officialTitleButton()->findChild<QLabel *>(QStringLiteral("newCount"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->isHidden());
    EXPECT_EQ(fresh->text(), "NEW 2");
    EXPECT_EQ(countOf(area.officialTitleButton()), "3");

    area.setNewCountVisible(false);
    EXPECT_TRUE(fresh->isHidden());
    area.setNewCountVisible(true);
    EXPECT_FALSE(fresh->isHidden());
    EXPECT_EQ(fresh->text(), "NEW 2");
}

TEST_F(SingerListAreaTest, TheDetailPanelFollowsThePointerWhileTheWheelScrolls)
{
    const QList<BaseSingerItem *> items = addOfficial(12);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    ASSERT_TRUE(qovtest::waitUntil([this] { return m_area->verticalScrollBar()->maximum() > 0; }));
    BaseSingerItem *first = items.at(1);
    const QPoint pointer = first->mapToGlobal(QPoint(50, 37));
    QCursor::setPos(pointer);
    ASSERT_EQ(QCursor::pos(), pointer);
    first->showDetailPanel();
    items.at(5)->showDetailPanel();

    const QPointF local = m_area->viewport()->mapFromGlobal(QPointF(pointer));
    // One notch: three lines of 20 px, which puts the next item under the pointer.
    m_area->verticalScrollBar()->setSingleStep(20);
    QWheelEvent wheel(local, QPointF(pointer), QPoint(0, 0), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    m_area->baseWheelEvent(&wheel);
    ASSERT_GT(m_area->verticalScrollBar()->value(), 0);

    int shown = 0;
    for (BaseSingerItem *item : items) {
        const bool under = item->rect().contains(item->mapFromGlobal(pointer));
        const bool visible = item->detailPanel() && item->detailPanel()->isVisible();
        EXPECT_EQ(visible, under) << item->singer()->name().toStdString();
        shown += visible ? 1 : 0;
    }
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(first->detailPanel()->isVisible()) << "the item that moved away";
}

} // namespace
