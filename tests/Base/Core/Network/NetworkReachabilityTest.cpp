/*
 * Checks how reachability reports from the platform become the state of NetworkReachability. The
 * fixture's factory hands the object a source that the test sets by hand, so the results do not
 * depend on the real network. A report moves the state and emits stateChanged, whereas
 * checkState() only answers through checkReachabilityDidFinish.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>

#include "Base/Core/Network/NetworkReachability.h"
#include "Base/Core/Network/internal/ReachabilitySource.h"

namespace {

using Reach = QNetworkInformation::Reachability;

// Every NetworkReachability made in a test gets a forced source the test drives.
class NetworkReachabilityTest : public ::testing::Test
{
protected:
    // The factory must be in place before a test constructs its NetworkReachability. It captures
    // this, so TearDown() has to drop it before the fixture goes.
    void SetUp() override
    {
        ReachabilitySource::setFactory([this](QObject *parent) {
            m_source = new ForcedReachabilitySource(m_available, Reach::Online, parent);
            return m_source.data();
        });
    }
    void TearDown() override { ReachabilitySource::setFactory({}); }

    // Read when the factory runs, so a test changes it before constructing the object.
    bool m_available = true;
    // Not an owner: the source gets a parent, and the pointer turns null once the source is
    // deleted.
    QPointer<ForcedReachabilitySource> m_source;
};

TEST_F(NetworkReachabilityTest, CheckAnswersAtOnceAndLeavesTheStateAlone)
{
    NetworkReachability reachability;
    ASSERT_TRUE(m_source);
    QSignalSpy checked(&reachability, &NetworkReachability::checkReachabilityDidFinish);
    QSignalSpy changed(&reachability, &NetworkReachability::stateChanged);
    const QList<QPair<Reach, NetworkReachability::State>> cases = {
        {Reach::Online, NetworkReachability::Reachable},
        {Reach::Site, NetworkReachability::NotReachable},
        {Reach::Local, NetworkReachability::NotReachable},
        {Reach::Disconnected, NetworkReachability::NotReachable},
        {Reach::Unknown, NetworkReachability::NotReachable},
    };
    for (const auto &c : cases) {
        m_source->setReachability(c.first);
        // The state is first forced to the opposite of the expected answer. A check that wrote its
        // answer into the state would then show, for example Online answering Reachable while the
        // state must stay NotReachable.
        const auto other = c.second == NetworkReachability::Reachable
            ? NetworkReachability::NotReachable
            : NetworkReachability::Reachable;
        reachability.setState(other);
        // Drops the signals that setting up this case caused, so the counts below belong to
        // checkState() alone.
        checked.clear();
        changed.clear();
        reachability.checkState();
        ASSERT_EQ(checked.size(), 1);
        EXPECT_EQ(checked[0][0].value<NetworkReachability::State>(), c.second);
        EXPECT_EQ(reachability.state(), other);
        EXPECT_TRUE(changed.isEmpty());
    }
}

TEST_F(NetworkReachabilityTest, FollowsThePlatformAndAnnouncesEveryChange)
{
    NetworkReachability reachability;
    QSignalSpy changed(&reachability, &NetworkReachability::stateChanged);
    EXPECT_EQ(reachability.state(), NetworkReachability::Reachable);
    m_source->setReachability(Reach::Site);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(reachability.state(), NetworkReachability::NotReachable);
    m_source->setReachability(Reach::Disconnected);
    EXPECT_EQ(changed.size(), 2) << "announced even when the state stays";
    m_source->setReachability(Reach::Online);
    EXPECT_EQ(reachability.state(), NetworkReachability::Reachable);
    reachability.setState(NetworkReachability::Reachable);
    // Site, Disconnected, Online and the setState() to the value already held make four.
    EXPECT_EQ(changed.size(), 4);
    EXPECT_EQ(reachability.property("state").value<NetworkReachability::State>(),
        NetworkReachability::Reachable);
}

TEST_F(NetworkReachabilityTest, WithoutABackEndTheCheckFailsAndTheStateStays)
{
    m_available = false;
    NetworkReachability reachability;
    QSignalSpy checked(&reachability, &NetworkReachability::checkReachabilityDidFinish);
    QSignalSpy changed(&reachability, &NetworkReachability::stateChanged);
    reachability.checkState();
    ASSERT_EQ(checked.size(), 1);
    EXPECT_EQ(checked[0][0].value<NetworkReachability::State>(), NetworkReachability::NotReachable);
    // Without a back end a report is ignored too, so the state keeps its initial Reachable.
    m_source->setReachability(Reach::Disconnected);
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(reachability.state(), NetworkReachability::Reachable);
}

TEST_F(NetworkReachabilityTest, IsOneSharedInstance)
{
    NetworkReachability *first = NetworkReachability::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(NetworkReachability::instance(), first);
}

} // namespace
