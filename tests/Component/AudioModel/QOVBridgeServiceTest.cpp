/*
 * Checks how the bridge service handles position, play state and requests. Reports go in through
 * the relay calls and come out as getters and change signals, while requests from the studio are
 * caught as messages by BridgeSendRecorder. The plug-in mode belongs to the QOVBridgeWrapper
 * singleton, which the service follows, so the test that turns it on also turns it off again.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <limits>
#include <memory>
#include <optional>

#include "Component/AudioModel/QOVBridgeWrapper.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "support/BridgeSendRecorder.h"
#include "support/FakeEngine.h"
#include "support/LogCapture.h"

// The transport side of the bridge service, over the fake engine's plug-in mode; the link
// itself is tested against a fake plug-in beside the service.
namespace {

TEST(QOVBridgeServiceTest, ActiveFollowsPluginModeAndForgetsTheOldPosition)
{
    QOVBridgeService service;
    QSignalSpy active(&service, &QOVBridgeService::bridgeActiveChanged);
    // Puts in a position other than 0, so that the reset on the mode switch can be seen.
    service.relayProgressUpdate(3.0);
    ASSERT_EQ(service.playbackProgress(), 3.0);

    QOVBridgeWrapper::instance()->setPluginMode(true);
    EXPECT_TRUE(service.isBridgeActive());
    EXPECT_EQ(service.playbackProgress(), 0.0);
    QOVBridgeWrapper::instance()->setPluginMode(false);
    EXPECT_FALSE(service.isBridgeActive());
    // One signal for each switch, carrying the new state: first true, then false.
    ASSERT_EQ(active.count(), 2);
    EXPECT_TRUE(active.at(0).at(0).toBool());
    EXPECT_FALSE(active.at(1).at(0).toBool());
}

TEST(QOVBridgeServiceTest, RelayStepsAnnounceOnlyChanges)
{
    QOVBridgeService service;
    QSignalSpy progress(&service, &QOVBridgeService::progressChanged);
    QSignalSpy state(&service, &QOVBridgeService::playStateChanged);

    service.relayProgressUpdate(2.0);
    service.relayProgressUpdate(2.0 + 1e-14); // equal in the fuzzy sense
    service.relayProgressUpdate(2.5);
    service.relayPlayStateUpdate(QOVBridgeService::HostPlaying);
    service.relayPlayStateUpdate(QOVBridgeService::HostPlaying);

    // Three updates give two signals, for 2.0 and 2.5. The repeated play state is dropped in the
    // same way.
    EXPECT_EQ(progress.count(), 2);
    EXPECT_EQ(service.playbackProgress(), 2.5);
    ASSERT_EQ(state.count(), 1);
    EXPECT_EQ(service.playState(), QOVBridgeService::HostPlaying);
}

TEST(QOVBridgeServiceTest, RequestsCarryHostSamples)
{
    QOVBridgeService service;
    BridgeSendRecorder sent(service);
    const struct
    {
        std::optional<double> seconds;
        // In samples, not seconds: 2.5 s at 48000 Hz is 120000, and the seek to 12.5 s below is
        // 600000.
        qint64 position;
    } plays[] = {
        {std::nullopt, 0}, // the host's last position: none reported yet
        {-1.0, 0}, {std::numeric_limits<double>::quiet_NaN(), 0},
        {2.5, 120000}, // at the host's 48000 Hz until it reports a rate
    };
    for (const auto &play : plays)
        service.studioAskPlay(play.seconds);
    service.studioAskPause();
    service.studioAskSeek(12.5);
    LogCapture log;
    // A play with a NaN time is still sent, at position 0, but this seek sends nothing. Seven
    // calls therefore leave six requests.
    service.studioAskSeek(std::numeric_limits<double>::infinity());
    EXPECT_TRUE(log.contains("studio call seek ignored"));

    const QList<qovvst::QOVvstMsg> requests = sent.messages();
    ASSERT_EQ(requests.size(), 6);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(requests[i].topic(), "studio_call_play");
        EXPECT_EQ(BridgeSendRecorder::position(requests[i]), plays[i].position) << i;
    }
    EXPECT_EQ(requests[4].topic(), "studio_call_pause");
    EXPECT_TRUE(requests[4].has_studio_call_pause());
    EXPECT_EQ(requests[5].topic(), "studio_call_seek");
    EXPECT_EQ(BridgeSendRecorder::position(requests[5]), 600000);
}

TEST(QOVBridgeServiceTest, PreConnectWorkRunsThenTheSwitchGoesOn)
{
    QOVBridgeService service;
    QSignalSpy connectFinished(&service, &QOVBridgeService::pauseDuetoConnectVstFinished);
    QSignalSpy disconnectFinished(&service, &QOVBridgeService::pauseDuetoDisconnectVstFinished);
    int work = 0;
    // Held by pointer so that it can be destroyed halfway through, while the service lives on.
    auto owner = std::make_unique<QObject>();
    service.registerOnPreConnect(owner.get(), [&] { ++work; });
    // Adds 10 where the connect work adds 1, so the total tells which of the two ran.
    service.registerOnPreDisconnect(owner.get(), [&] { work += 10; });

    // Emitted by hand in place of a real switch. The work and the finished signal both happen
    // within the emit, so nothing has to be waited for.
    Q_EMIT service.requestPauseDuetoConnect();
    EXPECT_EQ(work, 1);
    EXPECT_EQ(connectFinished.count(), 1);
    Q_EMIT service.requestPauseDuetoDisconnect();
    EXPECT_EQ(work, 11);
    EXPECT_EQ(disconnectFinished.count(), 1);

    owner.reset();
    Q_EMIT service.requestPauseDuetoConnect();
    EXPECT_EQ(work, 11) << "a gone owner's work does not run";
}

} // namespace
