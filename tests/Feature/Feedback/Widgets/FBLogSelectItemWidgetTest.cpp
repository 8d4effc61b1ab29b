/*
 * Checks a single log row on its own: a click must report the row's current index through
 * itemSelected, hovering must swap the inner panel's style sheet, and the date label must be wide
 * enough for its text. The inner widgets are found by object name, so a renamed one stops its
 * test.
 */
#include "Feature/Feedback/Widgets/FBLogSelectItemWidget.h"

#include <QFrame>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "support/PointerEvents.h"

namespace {

TEST(FBLogSelectItemWidgetTest, HoverHighlightsAndReleaseReportsTheIndex)
{
    FBLogSelectItemWidget row;
    QWidget *panel = row.findChild<QWidget *>("logSIMainWid");
    ASSERT_TRUE(panel);
    QSignalSpy selected(&row, &FBLogSelectItemWidget::itemSelected);

    // Clicking before setIndex pins the starting index of -1; the second click must then report 4.
    QTest::mouseClick(&row, Qt::LeftButton);
    row.setIndex(4);
    QTest::mouseClick(&row, Qt::LeftButton);
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.at(0).at(0).toInt(), -1);
    EXPECT_EQ(selected.at(1).at(0).toInt(), 4);

    qovtest::sendEnter(&row, QPointF(3, 3));
    EXPECT_EQ(panel->styleSheet(), QString(FBLogSelectItemWidget::k_logSIMainWidHover));
    qovtest::sendLeave(&row);
    EXPECT_EQ(panel->styleSheet(), QString(FBLogSelectItemWidget::k_logSIMainWidNormal));
}

TEST(FBLogSelectItemWidgetTest, DateFitsItsLabelAndTheLineCanGo)
{
    FBLogSelectItemWidget row;
    auto *label = row.findChild<QLabel *>("logDateLabel");
    auto *line = row.findChild<QFrame *>("logSIWBottomLine");
    ASSERT_TRUE(label && line);
    const QString date = "2022.08.02-13:12 至 2022.08.03-00:45 and a longer tail";
    row.setLogDate(date);
    EXPECT_EQ(label->text(), date);
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(date));
    row.setShowBottomLine(false);
    // isHidden reads the explicit hide flag, so it works here although the row is never shown;
    // isVisible would be false both times.
    EXPECT_TRUE(line->isHidden());
    row.setShowBottomLine(true);
    EXPECT_FALSE(line->isHidden());
}

} // namespace
