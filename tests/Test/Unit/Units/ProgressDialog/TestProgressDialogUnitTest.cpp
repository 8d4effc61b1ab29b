/*
 * Runs a TestProgressDialogUnit to completion, restarts it, cancels it and destroys it while its
 * dialog is open, checking dialog and unit after each. One test lets the unit's 1 ms timer tick
 * under the event loop; the stepping tests set a 1 h interval and call onTimerTimeOut themselves,
 * a tenth of the progress per call. Dialogs are held in QPointer, which turns null on deletion, so
 * a closed dialog can be told from a destroyed one.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include "Base/UIKit/ProgressDialog/CommonProgressDialog.h"
#include "Test/Unit/Units/ProgressDialog/TestProgressDialogUnit.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

using namespace std::chrono_literals;

QStringList progressLines(const LogCapture &log)
{
    return log.messages(QtDebugMsg).filter("onTimerTimeOut progress = ");
}

TEST(TestProgressDialogUnitTest, TenTicksFillTheDialogAndCloseIt)
{
    TestProgressDialogUnit unit;
    unit.setTickInterval(1ms);
    // Captures from before exec, so the line of the first tick is among the ten counted below.
    LogCapture log;

    unit.exec();
    QPointer<CommonProgressDialog> dialog = unit.dialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), "Test Title");
    EXPECT_EQ(dialog->progressTintColor(), "#F1C970");
    EXPECT_TRUE(dialog->isVisible());
    // The spy keeps its count after the dialog is deleted, so it can still be read at the end.
    QSignalSpy cancelled(dialog.data(), &CommonProgressDialog::cancelClicked);

    ASSERT_TRUE(qovtest::waitUntil([&] { return !unit.isRunning(); }));
    EXPECT_FLOAT_EQ(unit.progress(), 1.0f);
    const QStringList lines = progressLines(log);
    ASSERT_EQ(lines.size(), 10);
    EXPECT_TRUE(lines.first().endsWith(" 0.1")) << lines.first().toStdString();
    // The leading space matters: " 1" does not match a line ending in "0.1".
    EXPECT_TRUE(lines.last().endsWith(" 1")) << lines.last().toStdString();
    EXPECT_TRUE(qovtest::waitUntil([&] { return dialog.isNull(); })) << "closes itself at 100 %";
    EXPECT_EQ(cancelled.count(), 0) << "finishing is no cancel";
    EXPECT_EQ(unit.dialog(), nullptr);
}

TEST(TestProgressDialogUnitTest, ASecondRunReplacesTheDialogAndStartsOver)
{
    TestProgressDialogUnit unit;
    // Ticks come only from the test, so the order of events is fixed.
    unit.setTickInterval(1h);
    unit.exec();
    QPointer<CommonProgressDialog> first = unit.dialog();
    for (int tick = 0; tick < 4; ++tick)
        unit.onTimerTimeOut();

    unit.exec();
    QPointer<CommonProgressDialog> second = unit.dialog();
    ASSERT_TRUE(second);
    EXPECT_NE(first.data(), second.data());
    EXPECT_FLOAT_EQ(unit.progress(), 0.0f);
    EXPECT_TRUE(unit.isRunning()) << "closing the old dialog does not cancel the new run";
    ASSERT_TRUE(qovtest::waitUntil([&] { return first.isNull(); }));
    EXPECT_EQ(unit.dialog(), second.data()) << "the old dialog's end keeps the new one";

    // Nine ticks reach 0.9 only if the four of the first run were dropped. The tolerance allows
    // for tenths that do not add up exactly in floating point.
    for (int tick = 0; tick < 9; ++tick)
        unit.onTimerTimeOut();
    EXPECT_NEAR(second->progress(), 0.9, 1e-5);
    EXPECT_TRUE(second->isVisible());
    unit.onTimerTimeOut();
    EXPECT_FALSE(unit.isRunning());
    EXPECT_TRUE(qovtest::waitUntil([&] { return second.isNull(); }));
}

TEST(TestProgressDialogUnitTest, CancelStopsTheTicksAndANewRunStartsFromZero)
{
    TestProgressDialogUnit unit;
    unit.setTickInterval(1h);
    unit.exec();
    for (int tick = 0; tick < 3; ++tick)
        unit.onTimerTimeOut();

    QPointer<CommonProgressDialog> dialog = unit.dialog();
    dialog->reject();
    EXPECT_FALSE(unit.isRunning());
    // Cancelling leaves the progress where three ticks brought it; the next exec puts it back to
    // zero.
    EXPECT_NEAR(unit.progress(), 0.3f, 1e-5);
    EXPECT_TRUE(qovtest::waitUntil([&] { return dialog.isNull(); }));

    unit.exec();
    EXPECT_TRUE(unit.isRunning());
    EXPECT_FLOAT_EQ(unit.progress(), 0.0f);
}

TEST(TestProgressDialogUnitTest, TheUnitsEndTakesAnOpenDialogWithIt)
{
    QPointer<CommonProgressDialog> dialog;
    {
        TestProgressDialogUnit unit;
        unit.setTickInterval(1h);
        unit.exec();
        dialog = unit.dialog();
        ASSERT_TRUE(dialog);
    }
    ASSERT_TRUE(dialog) << "deleted by the event loop, not at once";
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(qovtest::waitUntil([&] { return dialog.isNull(); }));
}

} // namespace
