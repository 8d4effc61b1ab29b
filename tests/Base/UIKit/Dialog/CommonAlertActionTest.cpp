/*
 * Pins the signals of CommonAlertAction: its setters emit on every call, and emitClickAction()
 * emits actionClicked once per call.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Base/UIKit/Dialog/CommonAlertAction.h"

TEST(CommonAlertActionTest, SettersEmitEvenWhenUnchanged)
{
    CommonAlertAction action;
    EXPECT_TRUE(action.title().isEmpty());
    EXPECT_EQ(action.style(), CommonAlertAction::Primary);
    EXPECT_EQ(int(CommonAlertAction::Secondary), 1);

    QSignalSpy titleSpy(&action, &CommonAlertAction::titleChanged);
    QSignalSpy styleSpy(&action, &CommonAlertAction::styleChanged);
    action.setTitle(QStringLiteral("OK"));
    // An equal value must still bring the count to 2, so a listener cannot take the signal as
    // proof of a change.
    action.setTitle(QStringLiteral("OK"));
    action.setStyle(CommonAlertAction::Secondary);
    action.setStyle(CommonAlertAction::Secondary);
    EXPECT_EQ(titleSpy.count(), 2);
    EXPECT_EQ(styleSpy.count(), 2);
    EXPECT_EQ(action.title(), "OK");
    EXPECT_EQ(action.style(), CommonAlertAction::Secondary);
}

TEST(CommonAlertActionTest, EmitClickActionOnlyEmits)
{
    CommonAlertAction action;
    QSignalSpy clicked(&action, &CommonAlertAction::actionClicked);
    action.emitClickAction();
    EXPECT_EQ(clicked.count(), 1);
}
