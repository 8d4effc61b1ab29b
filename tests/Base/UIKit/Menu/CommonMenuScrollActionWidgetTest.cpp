/*
 * Checks the scrolling list of checkable rows that can be embedded in a menu. Rows and separators
 * decide the size hint, which stops growing after five rows; the remaining rows are reached
 * through an overlay scroll bar that stands in for the hidden native one. A left release on a row
 * goes from the row's signal to the list's signal with the row's data, and the last test follows
 * that path through a real menu until it closes.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidgetAction>

#include "Base/UIKit/Menu/CommonMenu.h"
#include "Base/UIKit/Menu/CommonMenuScrollActionItem.h"
#include "Base/UIKit/Menu/CommonMenuScrollActionWidget.h"
#include "Base/UIKit/Scroll/ScrollAreaVScrollBar.h"
#include "support/QtWaiters.h"

namespace {

// Seven rows with a separator between each two.
void fillSevenRows(CommonMenuScrollActionWidget &list)
{
    // A separator goes before each row but the first, which makes six for seven rows. Row i
    // carries i as its data, and row 2 starts checked.
    for (int i = 0; i < 7; ++i) {
        if (i > 0)
            list.addLine();
        list.addItem(QStringLiteral("Tool %1").arg(i), i == 2)->setItemData(i);
    }
}

ScrollAreaVScrollBar *overlayOf(CommonMenuScrollActionWidget &list)
{
    return list.findChild<ScrollAreaVScrollBar *>();
}

} // namespace

TEST(CommonMenuScrollActionWidgetTest, AnEmptyListHintsNothing)
{
    CommonMenuScrollActionWidget list;
    EXPECT_EQ(list.sizeHint(), QSize(0, 0));
    EXPECT_TRUE(list.getItems().isEmpty());
}

TEST(CommonMenuScrollActionWidgetTest, HintShowsAtMostFiveRowsPlusEverySeparator)
{
    const struct
    {
        int rows;
        int lines;
        // A row takes 28 px and a separator 1 px, with at most five rows counted: seven rows and
        // six separators give 5 × 28 + 6 = 146, two rows and one separator give 57.
        int height;
    } cases[] = {{1, 0, 28}, {5, 0, 140}, {7, 6, 146}, {2, 1, 57}};
    for (const auto &c : cases) {
        CommonMenuScrollActionWidget list;
        for (int i = 0; i < c.rows; ++i)
            list.addItem(QStringLiteral("Row %1").arg(i), false);
        // Added after all the rows: the hint depends on how many separators there are, not on
        // where they stand.
        for (int i = 0; i < c.lines; ++i)
            list.addLine();
        EXPECT_EQ(list.sizeHint().height(), c.height) << c.rows << " rows, " << c.lines;
        EXPECT_EQ(list.getItems().size(), c.rows);
    }
}

TEST(CommonMenuScrollActionWidgetTest, HintIsAsWideAsTheWidestRow)
{
    CommonMenuScrollActionWidget list;
    auto *narrow = list.addItem(QStringLiteral("Pen"), false);
    auto *wide = list.addItem(QStringLiteral("Vibrato brush and more"), false);
    list.addItem(QStringLiteral("Cut"), false);
    EXPECT_GT(wide->getWidth(), narrow->getWidth());
    EXPECT_EQ(list.sizeHint().width(), wide->getWidth());

    auto *label = wide->findChild<QLabel *>(QStringLiteral("textLabel"));
    EXPECT_EQ(label->font().pixelSize(), 13);
    // The text's width at 13 px plus a fixed 52 px for the rest of the row.
    EXPECT_EQ(
        wide->getWidth(), QFontMetrics(label->font()).boundingRect(label->text()).width() + 52);
    EXPECT_EQ(wide->height(), 28);
}

TEST(CommonMenuScrollActionWidgetTest, RowsKeepLayoutOrder)
{
    CommonMenuScrollActionWidget list;
    fillSevenRows(list);
    const auto items = list.getItems();
    ASSERT_EQ(items.size(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(items[i]->itemData().toInt(), i);
}

TEST(CommonMenuScrollActionWidgetTest, CheckMarkShowsOnlyOnCheckableCheckedRows)
{
    CommonMenuScrollActionWidget list;
    auto *unchecked = list.addItem(QStringLiteral("Off"), false);
    auto *checked = list.addItem(QStringLiteral("On"), true);
    auto *fixed = list.addItem(QStringLiteral("Fixed"), false);
    // This row is checked but not checkable, so its mark has to stay hidden.
    fixed->setItemCheckable(false);
    fixed->setItemChecked(true);
    list.show();
    // A child counts as visible only when its parents are shown too, so the checks below need the
    // list on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    auto checkOf
        = [](QWidget *row) { return row->findChild<QLabel *>(QStringLiteral("checkLabel")); };
    EXPECT_FALSE(checkOf(unchecked)->isVisible());
    EXPECT_TRUE(checkOf(checked)->isVisible());
    EXPECT_FALSE(checkOf(fixed)->isVisible());
    // The check column stays, so texts line up.
    auto *column = unchecked->findChild<QFrame *>(QStringLiteral("frame"));
    EXPECT_TRUE(column->isVisible());
    EXPECT_EQ(column->size(), QSize(20, 20));

    checked->setItemChecked(false);
    EXPECT_FALSE(checkOf(checked)->isVisible());
}

TEST(CommonMenuScrollActionWidgetTest, OnlyALeftReleaseInsideTheRowReports)
{
    CommonMenuScrollActionWidget list;
    auto *row = list.addItem(QStringLiteral("Pen"), false);
    row->setItemData(QStringLiteral("pen"));
    list.resize(200, 100);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QSignalSpy rowSpy(row, &CommonMenuScrollActionItem::itemClicked);
    QSignalSpy listSpy(&list, &CommonMenuScrollActionWidget::clickAction);

    const QPoint inside = row->rect().center();
    // The releases come without a press before them, so only the button and the position decide.
    // The last two positions lie just outside the row, 5 px below its height and 1 px to its left.
    const struct
    {
        Qt::MouseButton button;
        QPoint pos;
        int reports;
    } cases[] = {
        {Qt::LeftButton, inside, 1},
        {Qt::RightButton, inside, 0},
        {Qt::LeftButton, QPoint(inside.x(), row->height() + 5), 0},
        {Qt::LeftButton, QPoint(-1, inside.y()), 0},
    };
    for (const auto &c : cases) {
        rowSpy.clear();
        listSpy.clear();
        QTest::mouseRelease(row, c.button, {}, c.pos);
        EXPECT_EQ(rowSpy.count(), c.reports) << c.pos.x() << "," << c.pos.y();
        ASSERT_EQ(listSpy.count(), c.reports);
        if (c.reports) {
            EXPECT_EQ(listSpy.at(0).at(0).toString(), QStringLiteral("pen"));
        }
    }
}

TEST(CommonMenuScrollActionWidgetTest, OverlayBarSitsAtTheRightEdgeAndScrollsToTheLastRows)
{
    CommonMenuScrollActionWidget list;
    fillSevenRows(list);
    list.setFixedSize(list.sizeHint());
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    auto *area = list.findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    QScrollBar *native = area->verticalScrollBar();
    ScrollAreaVScrollBar *overlay = overlayOf(list);
    ASSERT_TRUE(overlay);
    // The overlay may take over the native bar's range only after the window is exposed, so the
    // test waits until they agree.
    ASSERT_TRUE(qovtest::waitUntil([&] { return overlay->maximum() == native->maximum(); }));
    EXPECT_FALSE(native->isVisible());
    // The content is 7 × 28 + 6 = 202 px high and 146 px of it show, which leaves 56 px to scroll.
    EXPECT_EQ(native->maximum(), 7 * 28 + 6 - 146);
    // Being 8 px wide and starting 11 px from the right edge, the bar leaves a gap of 3 px.
    EXPECT_EQ(overlay->geometry(), QRect(list.width() - 11, 0, 8, area->height()));

    // Dragging the overlay asks for a value; the list scrolls and feeds it back.
    overlay->setValue(native->maximum());
    EXPECT_EQ(native->value(), native->maximum());
    ASSERT_TRUE(qovtest::waitUntil([&] { return overlay->value() == native->maximum(); }));

    const auto items = list.getItems();
    const QRect viewport = area->viewport()->rect();
    // Row 5 starts at 5 × 29 = 145, so before scrolling only its first pixel shows and row 6 is
    // hidden. Scrolled by 56 they start at 89 and 118, and row 6 ends exactly at the lower edge,
    // 146.
    for (int i = 5; i < 7; ++i) {
        const QRect shown(items[i]->mapTo(area->viewport(), QPoint(0, 0)), items[i]->size());
        EXPECT_TRUE(viewport.contains(shown)) << i;
    }
}

TEST(CommonMenuScrollActionWidgetTest, HostedInAMenuAClickReportsTheDataAndClosesTheMenu)
{
    QWidget opener;
    // On the heap because the menu deletes itself after closing; the guarded pointer shows when
    // that has happened.
    auto *menu = new CommonMenu();
    QPointer<CommonMenu> menuGuard = menu;
    menu->setNoReplayForWidget(&opener);
    auto *list = new CommonMenuScrollActionWidget();
    auto *action = new QWidgetAction(menu);
    // The action takes ownership of the list and is itself a child of the menu, so both go with
    // the menu.
    action->setDefaultWidget(list);
    menu->addAction(action);
    fillSevenRows(*list);
    QVariant chosen;
    QObject::connect(list, &CommonMenuScrollActionWidget::clickAction,
        [&](const QVariant &data) { chosen = data; });
    // Passes the click on to the hosting action, through which the menu learns that a choice was
    // made. Connected second, so the data is stored before the action is triggered.
    QObject::connect(
        list, &CommonMenuScrollActionWidget::clickAction, action, &QWidgetAction::trigger);
    menu->setFixedSize(list->sizeHint() + QSize(0, 12));

    bool watchdogFired = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        watchdogFired = true;
        if (menuGuard)
            menuGuard->close();
    });
    // exec() blocks in its own event loop, so both timers have to be started before it. This one
    // closes the menu after five seconds if the click fails to, so that the test fails and does
    // not hang.
    watchdog.start(5000);
    QTimer::singleShot(50, [list] {
        CommonMenuScrollActionItem *row = list->getItems().at(3);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    });
    menu->exec(QPoint(100, 100));

    EXPECT_FALSE(watchdogFired);
    EXPECT_EQ(chosen.toInt(), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menuGuard.isNull());
}
