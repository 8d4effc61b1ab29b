/*
 * Drives a QOVBridgeService over a loopback connection to a FakeBridgePlugin and checks what each
 * end observes. A test links the two with connectPrepared(), lets the plug-in send topics or
 * scripted blocks, and then uses roundTrip() as a barrier, so that a check for something that must
 * not happen is made after the service had its chance to do it. Plug-in mode, the project and the
 * project loader are reached through instance(), so their state outlives a single test; the
 * fixture clears plug-in mode on both sides of each one.
 */
#include "Component/Service/QOVBridge/QOVBridgeService.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "Component/AudioModel/QOVBridgeWrapper.h"
#include "Component/Project/Project.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Service/QOVBridge/AudioSender.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "support/FakeBridgePlugin.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

// A service of its own against the fake plug-in over loopback: the switch into and out of
// plug-in mode, the project exchange, the studio's calls and what the service ignores.
namespace {

class QOVBridgeServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        QOVBridgeWrapper::instance()->setPluginMode(false);
        m_service = std::make_unique<QOVBridgeService>();
        ASSERT_TRUE(m_plugin.listen());
    }

    void TearDown() override
    {
        // The service goes first: whatever its destruction does to plug-in mode, the line after it
        // has the last word before the next test.
        m_service.reset();
        QOVBridgeWrapper::instance()->setPluginMode(false);
    }

    // Connects and waits until the plug-in has heard studio_prepared.
    void connectPrepared()
    {
        m_service->setupPluginConnectAction(m_plugin.port());
        ASSERT_TRUE(qovtest::waitUntil([this] { return m_plugin.isPrepared(); }));
        ASSERT_TRUE(m_service->isBridgeActive());
    }

    // Sends ask_project_data and waits for the answer: everything the plug-in sent before
    // has been handled once it is there.
    qovvst::QOVvstMsg roundTrip()
    {
        // Counted before sending, so that an answer left from an earlier round trip cannot end the
        // wait.
        const size_t before = answers();
        // EXPECT instead of ASSERT: the fatal macros return without a value, which does not
        // compile in a function that returns a message.
        EXPECT_TRUE(m_plugin.sendTopic("ask_project_data"));
        EXPECT_TRUE(qovtest::waitUntil([&] { return answers() > before; }));
        // Searched from the newest message backwards, because the list still holds the answers of
        // earlier round trips.
        for (auto it = m_plugin.messages().rbegin(); it != m_plugin.messages().rend(); ++it) {
            if (it->topic() == "send_project_data")
                return *it;
        }
        // Reached when no answer came at all. The default message has an empty topic and empty
        // project data, so a caller that inspects it fails its own checks as well.
        return {};
    }

    size_t answers() const
    {
        return size_t(m_plugin.topics().count(QStringLiteral("send_project_data")));
    }

    // The position of every studio_call_play the plug-in received.
    QList<qint64> playPositions() const
    {
        // Kept in order of arrival and with repeats, so that a test can match each call to its
        // position.
        QList<qint64> positions;
        for (const qovvst::QOVvstMsg &message : m_plugin.messages()) {
            if (message.topic() == "studio_call_play")
                positions.append(message.studio_call_play().position());
        }
        return positions;
    }

    // Members are destroyed in reverse order, so the temporary home outlasts the plug-in and the
    // service.
    TempHome m_home;
    FakeBridgePlugin m_plugin;
    std::unique_ptr<QOVBridgeService> m_service;
};

TEST_F(QOVBridgeServiceTest, PreConnectWorkRunsBeforePluginModeThenPreparedFollowsTheProof)
{
    QObject owner;
    QList<bool> activeDuringWork;
    // The work captures locals of this test. Its owner is a local too and is gone before TearDown
    // resets the service; work whose owner is gone is skipped.
    m_service->registerOnPreConnect(
        &owner, [&] { activeDuringWork.append(m_service->isBridgeActive()); });
    // A spy records only what is emitted after its construction, so it has to exist before the
    // connection is asked for.
    QSignalSpy active(m_service.get(), &QOVBridgeService::bridgeActiveChanged);

    connectPrepared();
    EXPECT_EQ(activeDuringWork, QList<bool> {false}) << "the studio stops before the switch";
    EXPECT_TRUE(m_plugin.proofAccepted());
    ASSERT_GE(m_plugin.topics().size(), 2);
    EXPECT_EQ(m_plugin.topics().mid(0, 2), (QStringList {"bridge_answer", "studio_prepared"}));
    ASSERT_EQ(active.count(), 1);
    EXPECT_TRUE(active.at(0).at(0).toBool());
    EXPECT_TRUE(m_service->isConnected());
    EXPECT_EQ(m_service->port(), m_plugin.port());

    // Connected already: a hand-over of the port changes nothing.
    m_service->setupPluginConnectAction(m_plugin.port());
    // Gives a second connection time to show up before the count is read.
    roundTrip();
    EXPECT_EQ(m_plugin.connectionCount(), 1);
}

TEST_F(QOVBridgeServiceTest, AGoneOwnerIsSkippedAndSeveralOwnersSwitchOnce)
{
    auto gone = std::make_unique<QObject>();
    QObject stays;
    int work = 0;
    m_service->registerOnPreConnect(gone.get(), [&] { ++work; });
    m_service->registerOnPreConnect(&stays, [&] { work += 10; });
    m_service->registerOnPreConnect(&stays, [&] { work += 100; });
    // Destroyed after registering but before the connection, so the service holds an entry whose
    // owner no longer exists when the switch runs.
    gone.reset();

    connectPrepared();
    roundTrip();
    // 10 + 100 from the two entries of the living owner. Work run for the gone owner would make it
    // 111, and a second switch would add another 110.
    EXPECT_EQ(work, 110);
    EXPECT_EQ(m_plugin.topics().count(QStringLiteral("studio_prepared")), 1);
}

TEST_F(QOVBridgeServiceTest, AskProjectDataIsAnsweredWithTheLiveProject)
{
    connectPrepared();
    // Set after the link is up, so the answer can hold this value only if the project is read when
    // it is asked for.
    Project::instance()->setDuration(123456);

    const qovvst::QOVvstMsg answer = roundTrip();
    const std::string &data = answer.send_project_data().data();
    ASSERT_FALSE(data.empty());
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    // The size is passed explicitly, so the copy does not end at a zero byte.
    const ProjectInfo info = ProjectFileIO::parseProject(
        QByteArray(data.data(), qsizetype(data.size())), QString(), &error);
    EXPECT_EQ(error, ProjectFileIO::NoError);
    EXPECT_EQ(info.duration, 123456);
}

TEST_F(QOVBridgeServiceTest, OnlyANonEmptyProjectFromThePluginIsOpened)
{
    connectPrepared();
    roundTrip(); // the empty project text the fake answers studio_prepared with
    // Created after the round trip, so that the handling of the fake's first project text lies
    // outside the count.
    QSignalSpy loads(RIRProjectIO::instance(), &RIRProjectIO::newProjectMayAboutToBeLoaded);

    ASSERT_TRUE(m_plugin.sendProjectData(QByteArray()));
    ASSERT_TRUE(m_plugin.sendTopic("send_project_data")); // no sub-message: empty data
    roundTrip();
    EXPECT_EQ(loads.count(), 0);

    ProjectInfo info;
    info.duration = 7777;
    QByteArray bytes;
    ProjectFileIO::composeProject(info, bytes, QString(), nullptr);
    ASSERT_TRUE(m_plugin.sendProjectData(bytes));
    // Sending returns before the service has opened the project, so the duration serves as the
    // sign that the load took effect. The round trip after it would let a second load show up in
    // the count.
    ASSERT_TRUE(qovtest::waitUntil([] { return Project::instance()->duration() == 7777; }));
    roundTrip();
    EXPECT_EQ(loads.count(), 1);
    EXPECT_TRUE(RIRProjectIO::instance()->isPluginProject());
}

TEST_F(QOVBridgeServiceTest, StudioPlayStartsFromTheHostPositionWithoutAUsableTime)
{
    connectPrepared();
    // One block of 512 samples from position 0 at 44100 Hz: the host position becomes 0 + 512 =
    // 512, and the rate is what converts seconds to samples in the checks.
    m_plugin.scriptBlocks({FakeBridgePlugin::block(0, 512, 44100, 1, 2)});
    ASSERT_TRUE(qovtest::waitUntil([this] { return m_plugin.isScriptFinished(); }));
    ASSERT_TRUE(qovtest::waitUntil([this] { return m_service->playState() == QOVBridgeService::HostPlaying; }));

    m_service->studioAskPlay(-1.0);
    m_service->studioAskPlay(std::nullopt);
    m_service->studioAskPlay(std::numeric_limits<double>::quiet_NaN());
    m_service->studioAskPlay(2.5);
    roundTrip();
    // A negative time, no time and NaN each fall back to the host position 512. The usable 2.5 s
    // becomes 2.5 * 44100 = 110250.
    EXPECT_EQ(playPositions(), (QList<qint64> {512, 512, 512, 110250}));
}

TEST_F(QOVBridgeServiceTest, ItsOwnTopicsComingBackAreIgnored)
{
    connectPrepared();
    roundTrip();
    const QStringList before = m_plugin.topics();
    for (const char *topic : {"return_audio", "studio_call_play", "studio_call_pause",
             "studio_call_seek", "studio_prepared", "bridge_challenge", "bridge_answer",
             "bridge_accept", "bridge_hello", "no_such_topic", ""})
        ASSERT_TRUE(m_plugin.sendTopic(topic)) << topic;
    roundTrip();
    // Any reply to one of the topics would stand before the round trip's own answer, so a tail of
    // exactly one entry shows that none was given.
    EXPECT_EQ(m_plugin.topics().mid(before.size()), QStringList {"send_project_data"});
    EXPECT_TRUE(m_service->isConnected());
    EXPECT_TRUE(m_plugin.chunks().empty());
}

TEST_F(QOVBridgeServiceTest, ADisconnectStopsTheTransportBeforePluginModeGoesAndNoChunkFollows)
{
    QObject owner;
    QList<bool> activeDuringWork;
    m_service->registerOnPreDisconnect(
        &owner, [&] { activeDuringWork.append(m_service->isBridgeActive()); });
    connectPrepared();
    m_plugin.scriptBlocks({FakeBridgePlugin::block(0, 512, 48000, 3, 2)});
    ASSERT_TRUE(qovtest::waitUntil([this] { return m_plugin.isScriptFinished(); }));
    // Makes sure that there is a stream to stop; otherwise the checks after the disconnect would
    // hold trivially.
    ASSERT_TRUE(m_service->audioSender()->isSending());
    QSignalSpy chunks(&m_plugin, &FakeBridgePlugin::chunkReceived);

    m_plugin.disconnectClient();
    ASSERT_TRUE(qovtest::waitUntil([this] { return !m_service->isBridgeActive(); }));
    // True, because the work runs while the bridge still counts as active; the wait above ended
    // only after that state was gone.
    EXPECT_EQ(activeDuringWork, QList<bool> {true});
    EXPECT_FALSE(m_service->audioSender()->isSending());
    EXPECT_EQ(m_service->audioSender()->playState(), 0);

    // The next link starts quiet: no chunk of the old stream arrives on it.
    connectPrepared();
    roundTrip();
    EXPECT_EQ(chunks.count(), 0);
}

TEST_F(QOVBridgeServiceTest, ALinkLostWhileTheHostPlaysLeavesItStoppedBeforePluginModeGoes)
{
    QList<std::pair<QOVBridgeService::PlayState, bool>> announced; // state, bridge active
    // Records the bridge state at the moment of the signal. Reading it after the disconnect could
    // not tell whether Stopped came before or after the bridge went inactive.
    QObject::connect(m_service.get(), &QOVBridgeService::playStateChanged, m_service.get(),
        [&](QOVBridgeService::PlayState state) {
            announced.append({state, m_service->isBridgeActive()});
        });
    connectPrepared();
    m_plugin.scriptBlocks({FakeBridgePlugin::block(0, 512, 48000, 1, 2)});
    ASSERT_TRUE(qovtest::waitUntil(
        [this] { return m_service->playState() == QOVBridgeService::HostPlaying; }));

    m_plugin.disconnectClient();
    ASSERT_TRUE(qovtest::waitUntil([this] { return !m_service->isBridgeActive(); }));
    EXPECT_EQ(m_service->playState(), QOVBridgeService::Stopped);
    // Exact equality also rules out repeats: one start and one stop, both announced with the
    // bridge active.
    EXPECT_EQ(announced,
        (QList<std::pair<QOVBridgeService::PlayState, bool>> {
            {QOVBridgeService::HostPlaying, true}, {QOVBridgeService::Stopped, true}}))
        << "the engine follows the host's state only while the bridge is active";

    // The next link does not inherit the old host's state.
    connectPrepared();
    EXPECT_EQ(m_service->playState(), QOVBridgeService::Stopped);
}

} // namespace
