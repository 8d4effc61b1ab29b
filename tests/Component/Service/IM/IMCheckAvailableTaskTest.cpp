/*
 * Checks the three ways a connection check can end: at once when the service is already connected,
 * by its time limit, or by a start result that arrives while it waits. The state under test lives
 * in the IMService singleton, which setConnected switches through the same event entry point the
 * kit uses. The fixture's run helper attaches the answer callback, starts the check, optionally
 * changes the state, and collects the answers.
 */
#include "Component/Service/IM/IMCheckAvailableTask.h"

#include <QList>

#include <functional>

#include <gtest/gtest.h>

#include "Component/Service/IM/IMService.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

// The service's connection state, set the way the kit's events set it.
void setConnected(bool connected)
{
    IMService::instance()->onSDKEventMsg(
        connected ? IMSDKListener::ConnectSuccess : IMSDKListener::ConnectFailed);
}

class IMCheckAvailableTaskTest : public ::testing::Test
{
protected:
    // The singleton keeps its state between tests, so each one ends disconnected.
    void TearDown() override { setConnected(false); }

    // Runs a check and waits for its answers (more than one would be a fault).
    QList<bool> run(IMCheckAvailableTask &check, const std::function<void()> &meanwhile = {})
    {
        QList<bool> answers;
        check.connectFinished(&check, [&](bool up) { answers.append(up); });
        check.handle();
        // Runs after handle(), so a state change made here meets a check that is already waiting.
        if (meanwhile)
            meanwhile();
        EXPECT_TRUE(qovtest::waitUntil([&] { return !answers.isEmpty(); }));
        // Gives a second, queued answer the chance to land in the list, where the comparison with
        // a one-element list would fail.
        QCoreApplication::processEvents();
        return answers;
    }
};

TEST_F(IMCheckAvailableTaskTest, ConnectedServiceAnswersAtOnceWithoutWaiting)
{
    setConnected(true);
    LogCapture log;
    IMCheckAvailableTask check(60000);
    QList<bool> answers;
    check.connectFinished(&check, [&](bool up) { answers.append(up); });
    check.handle();
    EXPECT_EQ(answers, QList<bool> {true}); // before any event-loop turn
    EXPECT_FALSE(log.contains("wait for IM start"));
}

TEST_F(IMCheckAvailableTaskTest, TimeOutAnswersWhetherTheServiceIsConnectedByThen)
{
    setConnected(false);
    LogCapture log;
    // With 20 ms and no start event, only the time limit can end this check.
    IMCheckAvailableTask check(20);
    EXPECT_EQ(run(check), QList<bool> {false});
    EXPECT_TRUE(log.contains("wait for IM start"));
    EXPECT_TRUE(log.contains("IM start timeout"));
}

TEST_F(IMCheckAvailableTaskTest, StartResultEndsTheWaitOnceWithItsValue)
{
    const struct
    {
        bool result;
        const char *line;
    } cases[] = {{true, "IM start success"}, {false, "IM start failed"}};
    for (const auto &c : cases) {
        setConnected(false);
        LogCapture log;
        // The 60 s limit keeps a timeout from being mistaken for the start result.
        IMCheckAvailableTask check(60000);
        const QList<bool> answers = run(check, [&] {
            setConnected(c.result);
            setConnected(!c.result); // a later result is ignored
        });
        EXPECT_EQ(answers, QList<bool> {c.result});
        EXPECT_TRUE(log.contains(c.line)) << c.line;
    }
}

} // namespace
