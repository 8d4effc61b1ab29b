// The guides' turns: one on screen at a time, the others served first asked first once it
// has gone.
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

#include "Feature/Guide/GuideTurns.h"
#include "support/QtWaiters.h"

namespace {

class GuideTurnsTest : public ::testing::Test
{
protected:
    // Asks for a guide that puts one object on screen and notes its name when shown.
    void ask(const QString &guide)
    {
        m_turns.request(guide, [this, guide] {
            m_shown << guide;
            auto *window = new QObject;
            m_windows.append(window);
            m_turns.hold(window);
        });
    }

    // Ends the guide on screen, as a user's answer would.
    void answer()
    {
        ASSERT_FALSE(m_windows.isEmpty());
        QPointer<QObject> window = m_windows.takeFirst();
        delete window.data();
    }

    void TearDown() override { qDeleteAll(m_windows); }

    GuideTurns m_turns;
    QStringList m_shown;
    QList<QObject *> m_windows;
};

TEST_F(GuideTurnsTest, OneAtATimeInTheOrderAsked)
{
    ask("tip");
    ask("offer");
    ask("question");
    EXPECT_EQ(m_shown, QStringList {"tip"});
    EXPECT_TRUE(m_turns.isBusy());
    EXPECT_TRUE(m_turns.isWaiting("offer"));

    answer();
    ASSERT_TRUE(qovtest::waitUntil([&] { return m_shown.size() == 2; }));
    EXPECT_EQ(m_shown, QStringList({"tip", "offer"}));
    answer();
    ASSERT_TRUE(qovtest::waitUntil([&] { return m_shown.size() == 3; }));
    EXPECT_EQ(m_shown, QStringList({"tip", "offer", "question"}));
    answer();
    EXPECT_TRUE(qovtest::waitUntil([&] { return !m_turns.isBusy(); }));
}

TEST_F(GuideTurnsTest, AskingAgainWhileWaitingKeepsOnePlace)
{
    ask("tip");
    ask("offer");
    ask("offer");
    answer();
    ASSERT_TRUE(qovtest::waitUntil([&] { return m_shown.size() == 2; }));
    answer();
    ASSERT_TRUE(qovtest::waitUntil([&] { return !m_turns.isBusy(); }));
    EXPECT_EQ(m_shown, QStringList({"tip", "offer"}));
    EXPECT_FALSE(m_turns.isWaiting("offer"));
}

// A guide whose turn comes when it has nothing to show (its flag was set meanwhile) passes
// the turn on at once; a withdrawn one never comes.
TEST_F(GuideTurnsTest, NothingShownPassesTheTurnAndWithdrawnGuidesNeverCome)
{
    ask("tip");
    bool skippedRan = false;
    m_turns.request("confirmed meanwhile", [&] { skippedRan = true; });
    ask("withdrawn");
    ask("offer");
    m_turns.withdraw("withdrawn");
    m_turns.withdraw("never asked");

    answer();
    ASSERT_TRUE(qovtest::waitUntil([&] { return m_shown.size() == 2; }));
    EXPECT_TRUE(skippedRan);
    EXPECT_EQ(m_shown, QStringList({"tip", "offer"}));
}

// An answer that brings up a follow-up (the tip's install question) keeps the turn: the
// follow-up is held before the answered guide goes.
TEST_F(GuideTurnsTest, AFollowUpHeldBeforeTheGuideGoesKeepsTheTurn)
{
    ask("tip");
    ask("offer");
    auto followUp = std::make_unique<QObject>();
    m_turns.hold(followUp.get());
    m_turns.hold(nullptr);
    answer();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_shown, QStringList {"tip"});
    EXPECT_TRUE(m_turns.isBusy());

    followUp.reset();
    ASSERT_TRUE(qovtest::waitUntil([&] { return m_shown.size() == 2; }));
    EXPECT_EQ(m_shown, QStringList({"tip", "offer"}));
}

} // namespace
