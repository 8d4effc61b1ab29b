// The dialogs of AI task requests: one on screen at a time, in request order; a waiting id is
// refused, a dialog that is gone is skipped.
#include <gtest/gtest.h>

#include <QDialog>

#include "Feature/AiPluginTask/Scheduler/AiPluginTaskRequestDialogQueue.h"
#include "support/LogCapture.h"

namespace aitasks_scheduler_test {
namespace {

class AiPluginTaskRequestDialogQueueTest : public ::testing::Test
{
protected:
    AiPluginTaskRequestDialogQueue queue;
};

// Order, refusal and withdrawal are covered beside the attempt queue's tests; these are the
// log lines that tell them.
TEST_F(AiPluginTaskRequestDialogQueueTest, LogsTellTheRefusalAndTheEnd)
{
    LogCapture capture;
    QDialog first;
    QDialog second;
    queue.request(11, &first);
    EXPECT_EQ(queue.queueCount(), 0);
    queue.request(12, &second);
    QDialog repeated;
    queue.request(12, &repeated);
    EXPECT_TRUE(capture.contains("is already in the queue!"));
    EXPECT_EQ(queue.queueCount(), 1);
    first.accept();
    capture.clear();
    second.reject();
    EXPECT_TRUE(capture.contains("no more dialogs to open"));
    EXPECT_FALSE(queue.isRunning());
    EXPECT_FALSE(repeated.isVisible());
}

TEST_F(AiPluginTaskRequestDialogQueueTest, AGoneDialogLeavesTheQueueAndIsSkipped)
{
    QDialog open;
    auto *gone = new QDialog;
    QDialog last;
    queue.request(1, &open);
    queue.request(2, gone);
    queue.request(3, &last);
    delete gone;
    EXPECT_FALSE(queue.contains(2));
    EXPECT_EQ(queue.queueCount(), 1);
    open.reject();
    EXPECT_TRUE(last.isVisible());
    last.reject();
}

TEST_F(AiPluginTaskRequestDialogQueueTest, AnOpenDialogDestroyedUnfinishedLetsTheNextOpen)
{
    auto *open = new QDialog;
    QDialog next;
    queue.request(1, open);
    queue.request(2, &next);
    delete open;
    EXPECT_TRUE(next.isVisible());
    EXPECT_EQ(queue.openDialog(), &next);
    next.reject();
}

TEST_F(AiPluginTaskRequestDialogQueueTest, AWaitingDialogClosedEarlyKeepsItsPlace)
{
    LogCapture capture;
    QDialog open;
    QDialog waiting;
    queue.request(1, &open);
    queue.request(2, &waiting);
    waiting.reject();
    EXPECT_TRUE(capture.contains("dialog is not openning dialog, but"));
    EXPECT_TRUE(queue.contains(2));
    open.reject();
    EXPECT_TRUE(waiting.isVisible());
    waiting.reject();
}

TEST_F(AiPluginTaskRequestDialogQueueTest, HidingTheOpenDialogFreesTheScreen)
{
    QDialog open;
    QDialog next;
    queue.request(1, &open);
    open.hide();
    EXPECT_FALSE(queue.isRunning());
    queue.request(2, &next);
    EXPECT_TRUE(next.isVisible());
    next.reject();
}

TEST_F(AiPluginTaskRequestDialogQueueTest, ARemovedRequestIsCutOff)
{
    QDialog open;
    QDialog removed;
    queue.request(1, &open);
    queue.request(2, &removed);
    queue.remove(2);
    EXPECT_FALSE(queue.contains(2));
    // Its finish no longer reaches the queue, and its turn never comes.
    LogCapture capture;
    removed.reject();
    EXPECT_FALSE(capture.contains("dialog is not openning dialog, but"));
    open.reject();
    EXPECT_FALSE(removed.isVisible());
}

// The open dialog asked again under another id: cancelling that id closes it, once.
TEST_F(AiPluginTaskRequestDialogQueueTest, CancellingTheOpenDialogsOtherIdRejectsIt)
{
    QDialog open;
    QDialog next;
    queue.request(1, &open);
    queue.request(2, &open);
    queue.request(3, &next);
    queue.cancel(2);
    EXPECT_EQ(open.result(), int(QDialog::Rejected));
    EXPECT_FALSE(open.isVisible());
    EXPECT_TRUE(next.isVisible());
    EXPECT_TRUE(queue.isQueueEmpty());
    next.reject();
    EXPECT_FALSE(open.isVisible());
}

} // namespace
} // namespace aitasks_scheduler_test
