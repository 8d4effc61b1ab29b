/*
 * Checks play, stop, seek and toggle of the engine front over its two backends: the fake audio
 * engine, and the bridge to a host. The tests switch the backend through the context and the
 * plug-in mode, then compare return values, signal order and the calls or messages sent. Many feed
 * positions straight into tryUpdatePlaybackPosition, the path that also triggers the loop jump,
 * the recording limit and the stop at the project's end. Since the clock is pinned, a test must
 * advance it whenever a small step is meant to get past the throttle.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <optional>

#include "Component/AudioModel/RIRAudioEngineFixture.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "support/BridgeSendRecorder.h"
#include "support/FakeBridgePlugin.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

using RIRAudioEngineTransportTest = RIRAudioEngineFixture;

// The return value says whether the call changed the state. A call that changes nothing, such as a
// second play or a stop while stopped, must not even send isPlayingAboutToChange, so listeners see
// one announcement for each real change.
TEST_F(RIRAudioEngineTransportTest, StartAndStopReportOnlyChanges)
{
    FakeEngine::setContextExists(true);
    QSignalSpy playing(m_engine.get(), &RIRAudioEngine::isPlayingChanged);
    QSignalSpy aboutToChange(m_engine.get(), &RIRAudioEngine::isPlayingAboutToChange);

    EXPECT_FALSE(m_engine->stop());
    EXPECT_EQ(aboutToChange.count(), 0);

    EXPECT_TRUE(m_engine->play());
    EXPECT_TRUE(m_engine->isPlaying());
    EXPECT_EQ(FakeEngine::count("startBeat"), 1);
    EXPECT_FALSE(m_engine->play());
    EXPECT_EQ(FakeEngine::count("startBeat"), 1);
    EXPECT_EQ(aboutToChange.count(), 1);

    EXPECT_TRUE(m_engine->stop());
    EXPECT_EQ(FakeEngine::count("stopBeat"), 1);
    EXPECT_FALSE(m_engine->stop());
    // Asserted rather than expected, because the lines below index both entries.
    ASSERT_EQ(playing.count(), 2);
    EXPECT_TRUE(playing.at(0).at(0).toBool());
    EXPECT_FALSE(playing.at(1).at(0).toBool());
    EXPECT_EQ(aboutToChange.count(), 2);
}

// The startBeat count tells the refusals apart. A missing context or a reloading project is
// noticed before the backend is asked, giving 0 calls, while a refusing engine has been asked
// once. In each case the engine stays stopped and sends no isPlayingChanged.
TEST_F(RIRAudioEngineTransportTest, RefusedStartStaysStopped)
{
    const struct
    {
        const char *name;
        std::function<void(RIRAudioEngineTransportTest *)> arrange;
        int startBeatCalls;
    } cases[] = {
        {"no audio context", [](auto *) { FakeEngine::setContextExists(false); }, 0},
        {"the engine refuses",
            [](auto *) {
                FakeEngine::setContextExists(true);
                FakeEngine::configure([](FakeEngine::Script &s) { s.startBeatResult = false; });
            },
            1},
        {"the project reloads",
            [](auto *test) {
                FakeEngine::setContextExists(true);
                test->m_model->setProjectBackendReloading(true);
            },
            0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(this);
        // Cleared after the arrangement, so that the count holds only what play() itself asked
        // for.
        FakeEngine::clearCalls();
        QSignalSpy playing(m_engine.get(), &RIRAudioEngine::isPlayingChanged);

        EXPECT_FALSE(m_engine->play());
        EXPECT_FALSE(m_engine->isPlaying());
        EXPECT_EQ(playing.count(), 0);
        EXPECT_EQ(FakeEngine::count("startBeat"), c.startBeatCalls);
        EXPECT_FALSE(m_engine->stop()) << "nothing to stop";

        m_model->setProjectBackendReloading(false);
        FakeEngine::configure([](FakeEngine::Script &s) { s.startBeatResult.reset(); });
    }
}

// Playback is started before the reload on purpose: stop() on a stopped engine returns false
// anyway and would prove nothing about the lock.
TEST_F(RIRAudioEngineTransportTest, ReloadRefusesEveryCommandAndAnnouncesIt)
{
    FakeEngine::setContextExists(true);
    ASSERT_TRUE(m_engine->play());
    QSignalSpy allowed(m_engine.get(), &RIRAudioEngine::isControlAllowedChanged);

    m_model->setProjectBackendReloading(true);
    EXPECT_EQ(allowed.count(), 1);
    EXPECT_FALSE(m_engine->isControlAllowed());
    FakeEngine::clearCalls();
    EXPECT_FALSE(m_engine->stop());
    EXPECT_FALSE(m_engine->seek(3.0));
    // Playback is on, so this toggle amounts to a stop and is refused like one.
    EXPECT_FALSE(m_engine->toggle(false));
    EXPECT_TRUE(m_engine->isPlaying());
    EXPECT_EQ(FakeEngine::count("stopBeat"), 0);
    EXPECT_EQ(FakeEngine::count("seek"), 0);

    // The signal goes out on both edges, once when the lock closes and once when it opens, and the
    // same stop() then succeeds.
    m_model->setProjectBackendReloading(false);
    EXPECT_EQ(allowed.count(), 2);
    EXPECT_TRUE(m_engine->stop());
}

// While the host itself plays, the engine shows playing but refuses every transport command.
// HostPlaying differs in this from Playing, under which a seek is still accepted and passed on.
TEST_F(RIRAudioEngineTransportTest, HostPlayingLocksTheTransport)
{
    // Plug-in mode and the stopped state are in place before the listeners connect, so the list
    // holds only what the change to HostPlaying causes.
    bridgeWithHost(QOVBridgeService::Stopped);
    QStringList order;
    QObject::connect(m_engine.get(), &RIRAudioEngine::isControlAllowedChanged, m_engine.get(),
        [&] { order.append("isControlAllowedChanged"); });
    QObject::connect(m_engine.get(), &RIRAudioEngine::isPlayingChanged, m_engine.get(),
        [&](bool playing) { order.append(playing ? "playing" : "stopped"); });
    BridgeSendRecorder sent(*m_bridge);

    m_bridge->relayPlayStateUpdate(QOVBridgeService::HostPlaying);
    // The lock is announced before the playing state, so whoever reacts to isPlayingChanged
    // already finds control refused.
    EXPECT_EQ(order, (QStringList {"isControlAllowedChanged", "playing"}));
    EXPECT_TRUE(m_engine->isPlaying());
    EXPECT_FALSE(m_engine->isControlAllowed());
    EXPECT_FALSE(m_engine->toggle(true)) << "toggle stops, and stopping is refused";
    EXPECT_FALSE(m_engine->stop());
    EXPECT_FALSE(m_engine->play());
    EXPECT_FALSE(m_engine->seek(3.0));
    EXPECT_EQ(sent.count(), 0) << "nothing asked of the host";
}

// With a stopped host the engine publishes the new position itself and sends nothing. With a
// playing host it only sends the request, and its own position stays put until the host reports
// progress. seek() returns true both ways, so its result does not mean that the position has
// moved.
TEST_F(RIRAudioEngineTransportTest, BridgeSeekPublishesOnlyForAStoppedHost)
{
    const struct
    {
        QOVBridgeService::PlayState host;
        bool published;
    } cases[] = {{QOVBridgeService::Stopped, true}, {QOVBridgeService::Playing, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.host));
        bridgeWithHost(c.host);
        // Gives both cases the same base of 0.0; otherwise the second would start from the 12.5
        // that the first one published.
        m_engine->tryUpdatePlaybackPosition(0.0);
        UtcClock::advance(20);
        BridgeSendRecorder sent(*m_bridge);

        EXPECT_TRUE(m_engine->seek(12.5));
        EXPECT_EQ(m_engine->playbackPosition(), c.published ? 12.5 : 0.0);
        const QList<qovvst::QOVvstMsg> requests = sent.messages();
        if (c.published) {
            EXPECT_TRUE(requests.isEmpty());
        } else {
            ASSERT_EQ(requests.size(), 1);
            EXPECT_EQ(requests[0].topic(), "studio_call_seek");
            EXPECT_EQ(BridgeSendRecorder::position(requests[0]), 600000)
                << "12.5 s at the host's 48000 Hz";
        }
    }
}

// play() without an argument starts from the published position, 3.0 s times 48000 or sample
// 144000, and play(2.0) sends 96000. The engine counts as playing as soon as the request is out,
// without waiting for the host's answer, and the audio engine's startBeat is never used.
TEST_F(RIRAudioEngineTransportTest, BridgePlayAsksTheHostFromWhereToStart)
{
    bridgeWithHost(QOVBridgeService::Stopped);
    ASSERT_TRUE(m_engine->seek(3.0));
    BridgeSendRecorder sent(*m_bridge);

    ASSERT_TRUE(m_engine->play());
    EXPECT_TRUE(m_engine->isPlaying());
    ASSERT_TRUE(m_engine->stop());
    ASSERT_TRUE(m_engine->play(2.0));

    const QList<qovvst::QOVvstMsg> requests = sent.messages();
    ASSERT_EQ(sent.topics(),
        (QStringList {"studio_call_play", "studio_call_pause", "studio_call_play"}));
    EXPECT_EQ(BridgeSendRecorder::position(requests[0]), 144000) << "the published 3 s";
    EXPECT_EQ(BridgeSendRecorder::position(requests[2]), 96000);
    EXPECT_EQ(FakeEngine::count("startBeat"), 0);
}

// A hold separates what the user sees from what the backend does: play() succeeds and isPlaying()
// turns true, but startBeat waits until the registered callback answers false.
TEST_F(RIRAudioEngineTransportTest, AHoldStartsNoBackendUntilItLetsGo)
{
    FakeEngine::setContextExists(true);
    QObject owner;
    bool hold = true;
    m_engine->registerAskIfNeedInterruptCallback(&owner, [&] { return hold; });
    QStringList order;
    QObject::connect(m_engine.get(), &RIRAudioEngine::isInterruptingChanged, m_engine.get(),
        [&](bool on) { order.append(on ? "held" : "released"); });
    QObject::connect(m_engine.get(), &RIRAudioEngine::isPlayingChanged, m_engine.get(),
        [&](bool on) { order.append(on ? "playing" : "stopped"); });

    EXPECT_TRUE(m_engine->play());
    // The hold is known before playing is announced, so a listener of isPlayingChanged can already
    // see that no sound will come yet.
    EXPECT_EQ(order, (QStringList {"held", "playing"}));
    EXPECT_EQ(FakeEngine::count("startBeat"), 0);

    // Stopping while held leaves the backend and the hold alone.
    ASSERT_TRUE(m_engine->stop());
    EXPECT_EQ(FakeEngine::count("stopBeat"), 0);
    EXPECT_TRUE(m_engine->isInterrupting());
    ASSERT_TRUE(m_engine->play());

    // Changing the flag does not reach the engine by itself; infromNeedInterruptChanged makes it
    // ask the callback again and act on the answer.
    hold = false;
    m_engine->infromNeedInterruptChanged();
    EXPECT_FALSE(m_engine->isInterrupting());
    EXPECT_EQ(FakeEngine::count("startBeat"), 1);
    EXPECT_EQ(FakeEngine::count("seek"), 0) << "the backend goes on from where it is";

    // Held again while the backend plays: it stops, and playing stays on.
    hold = true;
    m_engine->infromNeedInterruptChanged();
    // A new hold stops just the backend. The user's wish to play remains, so the next release can
    // start it again.
    EXPECT_EQ(FakeEngine::count("stopBeat"), 1);
    EXPECT_TRUE(m_engine->isPlaying());
}

// The context object bounds the callback's life. Both predicates would answer true if asked, so a
// wrong call shows twice: in the counter and as a hold.
TEST_F(RIRAudioEngineTransportTest, ACallbackWhoseContextIsGoneIsNeverAsked)
{
    FakeEngine::setContextExists(true);
    int asked = 0;
    m_engine->registerAskIfNeedInterruptCallback(nullptr, [&] { return ++asked > 0; });
    EXPECT_TRUE(m_engine->play());
    EXPECT_FALSE(m_engine->isInterrupting());

    auto owner = std::make_unique<QObject>();
    m_engine->registerAskIfNeedInterruptCallback(owner.get(), [&] { return ++asked > 0; });
    // Destroyed before the engine is told to ask again, because a callback may refer to data that
    // ends with its owner.
    owner.reset();
    m_engine->infromNeedInterruptChanged();
    EXPECT_FALSE(m_engine->isInterrupting());
    EXPECT_EQ(asked, 0);
}

// A held start from a given position goes there, so that the callback is asked about the
// place playback will start from.
TEST_F(RIRAudioEngineTransportTest, AHeldStartStillMovesToItsStart)
{
    FakeEngine::setContextExists(true);
    QObject owner;
    const struct
    {
        double holdBefore; // held while the position is below this
        bool heldAfter;
        // Both cases start at 0.0, where either callback would hold, and then play from 6.0. Since
        // 6.0 is not below 5.0, the first lets go and startBeat is called once; since 6.0 is below
        // 100.0, the second holds and it is not called. Asking before the move would give the
        // first case the wrong answer.
        int starts;
    } cases[] = {{5.0, false, 1}, {100.0, true, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.holdBefore);
        ASSERT_TRUE(m_engine->seek(0.0));
        m_engine->registerAskIfNeedInterruptCallback(
            &owner, [&] { return m_engine->playbackPosition() < c.holdBefore; });
        UtcClock::advance(20);
        FakeEngine::clearCalls();

        EXPECT_TRUE(m_engine->play(6.0));
        EXPECT_EQ(m_engine->playbackPosition(), 6.0);
        EXPECT_EQ(m_engine->isInterrupting(), c.heldAfter);
        EXPECT_EQ(FakeEngine::count("startBeat"), c.starts);
        EXPECT_TRUE(m_engine->isPlaying());
        m_engine->stop();
        // Takes the callback away and has the engine ask again, which ends a hold left by this
        // case. The callback also refers to the current table row, so it should not outlive the
        // round.
        m_engine->registerAskIfNeedInterruptCallback(nullptr, {});
        m_engine->infromNeedInterruptChanged();
    }
}

// Times add up from row to row, and the gap is measured from the last published position, not from
// the last report. The jump to 10.5 goes out at 4 ms; 10.52 comes at 12 ms, exactly 8 ms later,
// and is dropped; 10.53 at 13 ms passes. A repeated position is not sent again however long the
// pause.
TEST_F(RIRAudioEngineTransportTest, SmallStepsWithin8MsAreThinnedOut)
{
    QSignalSpy published(m_engine.get(), &RIRAudioEngine::playbackPositionChanged);
    const struct
    {
        qint64 afterMs;
        double seconds;
        bool publishes;
    } steps[] = {
        {0, 10.0, true}, {2, 10.01, false}, {2, 10.5, true}, // a jump passes at once
        {8, 10.52, false}, // 8 ms after the last one published
        {1, 10.53, true}, {20, 10.53, false}, // no move
    };
    for (const auto &step : steps) {
        UtcClock::advance(step.afterMs);
        const int before = published.count();
        m_engine->tryUpdatePlaybackPosition(step.seconds);
        EXPECT_EQ(published.count() - before, step.publishes ? 1 : 0) << step.seconds;
    }
    EXPECT_EQ(m_engine->playbackPosition(), 10.53);
}

TEST_F(RIRAudioEngineTransportTest, PositionsComeFromTheActiveBackendOnly)
{
    FakeEngine::setContextExists(true);
    // Sets the state on the fake directly, so no play() is involved and the only position
    // published is the one fired below.
    FakeEngine::setPlaying(true);
    QSignalSpy published(m_engine.get(), &RIRAudioEngine::playbackPositionChanged);

    ASSERT_TRUE(FakeEngine::fireProgress(3.0));
    ASSERT_TRUE(qovtest::waitForSignals(published, 1));
    // takeFirst also empties the spy, leaving only the bridge part's reports for the final
    // comparison.
    EXPECT_EQ(published.takeFirst().at(0).toDouble(), 3.0);

    bridgeWithHost(QOVBridgeService::Stopped);
    UtcClock::advance(20);
    m_bridge->relayProgressUpdate(4.0); // a stopped host's position is not followed
    m_bridge->relayPlayStateUpdate(QOVBridgeService::Playing);
    m_bridge->relayProgressUpdate(5.0);
    ASSERT_TRUE(FakeEngine::fireProgress(6.0));
    // Proving that 6.0 is ignored takes more than a missing signal: the fake's thread must be done
    // and its queued events handled, or a late report could slip in after the check.
    FakeEngine::waitIdle();
    QCoreApplication::processEvents();
    QList<double> values;
    for (const QList<QVariant> &report : published)
        values.append(report.at(0).toDouble());
    EXPECT_EQ(values, (QList<double> {5.0}));
}

// Whether playback loops depends on the last place sought, compared with the current loop end.
// Sought at 2.0 with the end at 8.0, reaching 8.0 jumps to the loop start at 4.0; sought at 9.0,
// it plays on. Starting with play(2.0) does not change that, as the last seek is still 9.0. Moving
// the end to 12.0 puts 9.0 before it, and the jump comes back at 12.0.
TEST_F(RIRAudioEngineTransportTest, LoopJumpsBackOnlyFromBeforeItsEnd)
{
    FakeEngine::setContextExists(true);
    Project *project = Project::instance();
    project->setLoopStart(4 * kTicksPerSecond);
    project->setLoopEnd(8 * kTicksPerSecond);
    project->setLoop(true);

    const struct
    {
        const char *name;
        std::function<void(RIRAudioEngine *)> start;
        QList<double> positions;
        bool jumps;
    } cases[] = {
        {"sought before the end",
            [](RIRAudioEngine *e) {
                e->seek(2.0);
                e->play();
            },
            {7.9, 8.0}, true},
        {"sought behind the end",
            [](RIRAudioEngine *e) {
                e->seek(9.0);
                e->play();
            },
            {9.5, 10.0}, false},
        {"a start position does not count",
            [](RIRAudioEngine *e) {
                e->seek(9.0);
                e->play(2.0);
            },
            {7.9, 8.0}, false},
        {"the loop end moved behind the position",
            [project](RIRAudioEngine *e) {
                e->seek(9.0);
                project->setLoopEnd(12 * kTicksPerSecond);
                // Sent by hand after the project's value has changed, so that whoever listens
                // reads the new loop end.
                Q_EMIT TimelineGlobalState::instance()->loopChanged();
                e->play();
            },
            {11.9, 12.0}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The last case moves the loop end to 12 s, so every round sets it to 8 s before its own
        // start.
        project->setLoopEnd(8 * kTicksPerSecond);
        UtcClock::advance(20);
        c.start(m_engine.get());
        ASSERT_TRUE(m_engine->isPlaying());
        // Starting may seek as well, so only seeks made while the positions run count as jumps.
        FakeEngine::clearCalls();
        for (const double seconds : c.positions) {
            // 20 ms between positions keeps the throttle from dropping one; a lost report at the
            // loop end would look like a missing jump.
            UtcClock::advance(20);
            m_engine->tryUpdatePlaybackPosition(seconds);
        }
        EXPECT_EQ(callsWith("seek", 4.0), c.jumps ? 1 : 0);
        m_engine->stop();
    }
}

// The limit has a small tolerance: 899.9995 s, half a millisecond short, already counts as 900 s,
// while 899.998 s, two milliseconds short, does not. The recording state is set on the fake, so no
// real recording is needed.
TEST_F(RIRAudioEngineTransportTest, ARecordingStopsAt900Seconds)
{
    const struct
    {
        double seconds;
        bool stops;
    } cases[] = {{899.9995, true}, {899.998, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        FakeEngine::setRecording(true);
        FakeEngine::clearCalls();
        UtcClock::advance(20);
        m_engine->tryUpdatePlaybackPosition(c.seconds);
        EXPECT_EQ(FakeEngine::count("stopRecording"), c.stops ? 1 : 0);
        // Puts the position back to the start, so the next case again arrives from far away and
        // not from almost the same place.
        m_engine->tryUpdatePlaybackPosition(0.0);
    }
}

// The project lasts 60 s and looping is off. A report of 60.2 overshoots, so the engine stops the
// backend and seeks back to exactly 60.0, which is also the position it publishes; 59.9 must leave
// playback alone.
TEST_F(RIRAudioEngineTransportTest, PassingTheProjectEndStopsThere)
{
    FakeEngine::setContextExists(true);
    ASSERT_TRUE(m_engine->play());
    FakeEngine::clearCalls();

    UtcClock::advance(20);
    m_engine->tryUpdatePlaybackPosition(59.9);
    EXPECT_TRUE(m_engine->isPlaying());
    UtcClock::advance(20);
    m_engine->tryUpdatePlaybackPosition(60.2);
    EXPECT_FALSE(m_engine->isPlaying());
    EXPECT_EQ(FakeEngine::count("stopBeat"), 1);
    EXPECT_EQ(callsWith("seek", 60.0), 1);
    EXPECT_EQ(m_engine->playbackPosition(), 60.0);
}

// Without predicates the shortcut is allowed, and a single false forbids it. A predicate whose
// context has been destroyed makes one query answer false and is removed by it, so the second
// query depends only on the living ones.
TEST_F(RIRAudioEngineTransportTest, ShortcutPredicatesAllAskedAndGoneOnesDropped)
{
    EXPECT_TRUE(m_engine->canProcessPlaybackShortcut());

    QObject keeper;
    auto goner = std::make_unique<QObject>();
    m_engine->registerCanProcessPlaybackShortcutPred(goner.get(), [] { return true; });
    m_engine->registerCanProcessPlaybackShortcutPred(&keeper, [] { return true; });
    goner.reset();
    EXPECT_FALSE(m_engine->canProcessPlaybackShortcut()) << "once, for the destroyed context";
    EXPECT_TRUE(m_engine->canProcessPlaybackShortcut());

    int asked = 0;
    m_engine->registerCanProcessPlaybackShortcutPred(&keeper, [] { return false; });
    // Registered after the predicate that says no. Its counter shows that the query does not stop
    // at the first refusal, so a predicate may rely on being asked each time.
    m_engine->registerCanProcessPlaybackShortcutPred(&keeper, [&] { return ++asked > 0; });
    EXPECT_FALSE(m_engine->canProcessPlaybackShortcut());
    EXPECT_EQ(asked, 1) << "asked after another said no";

    LogCapture log;
    // A null context is rejected with a logged assertion, unlike the interrupt callback, where
    // null with an empty function serves to clear it.
    m_engine->registerCanProcessPlaybackShortcutPred(nullptr, [] { return true; });
    EXPECT_TRUE(log.contains(QStringLiteral("!!A_ASSERT failed: \"context\"")));
}

// Each trigger is a signal from another part of the program, and playback must be off by the time
// the emit returns. The next round's ASSERT on play() also confirms that the previous one really
// ended stopped.
TEST_F(RIRAudioEngineTransportTest, SwitchingTheBridgeOrProjectStopsPlayback)
{
    FakeEngine::setContextExists(true);
    QSignalSpy finished(m_bridge.get(), &QOVBridgeService::pauseDuetoConnectVstFinished);
    const struct
    {
        const char *name;
        std::function<void(RIRAudioEngineTransportTest *)> trigger;
    } cases[] = {
        {"before the bridge connects",
            [](auto *test) { Q_EMIT test->m_bridge->requestPauseDuetoConnect(); }},
        {"before the bridge disconnects",
            [](auto *test) { Q_EMIT test->m_bridge->requestPauseDuetoDisconnect(); }},
        {"a project is about to load",
            [](auto *) { Q_EMIT RIRProjectIO::instance()->newProjectMayAboutToBeLoaded(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_engine->play());
        FakeEngine::clearCalls();
        c.trigger(this);
        EXPECT_FALSE(m_engine->isPlaying());
        EXPECT_GE(FakeEngine::count("stopBeat"), 1);
    }
    // The spy covers all three rounds. Only the request before connecting is answered, so one
    // signal in total shows that neither the disconnect nor the project load sends it.
    EXPECT_EQ(finished.count(), 1) << "the connect goes on after the stop";

    // A new audio context puts the position back to 0.
    UtcClock::advance(20);
    ASSERT_TRUE(m_engine->seek(7.0));
    FakeEngine::clearCalls();
    Q_EMIT m_model->newAudioContextReady();
    EXPECT_EQ(callsWith("seek", 0.0), 1);
}

// The play button shows what isPlayingChanged last said; after a lost link it must agree
// with isPlaying(), so that the first press starts the studio.
TEST_F(RIRAudioEngineTransportTest, ALinkLostWhileTheHostPlaysShowsTheStudioStopped)
{
    FakeEngine::setContextExists(true);
    // Plug-in mode is off at first, so the bridge becomes active through a real connection to the
    // fake plug-in and not through the shortcut the other tests use.
    QOVBridgeWrapper::instance()->setPluginMode(false);
    FakeBridgePlugin plugin;
    ASSERT_TRUE(plugin.listen());
    m_bridge->setupPluginConnectAction(plugin.port());
    ASSERT_TRUE(qovtest::waitUntil([&] { return plugin.isPrepared(); }));
    // Empty until the first signal, which keeps "nothing reported yet" apart from a reported
    // false.
    std::optional<bool> shown;
    QObject::connect(m_engine.get(), &RIRAudioEngine::isPlayingChanged, m_engine.get(),
        [&](bool playing) { shown = playing; });
    plugin.scriptBlocks({FakeBridgePlugin::block(0, 512, 48000, 1, 2)});
    ASSERT_TRUE(qovtest::waitUntil([&] { return shown == true; }));
    // Confirms that the host holds the transport before the link is cut; otherwise the unlocking
    // checked below would prove nothing.
    ASSERT_FALSE(m_engine->isControlAllowed());

    plugin.disconnectClient();
    // The loss is noticed through the event loop, so the state is checked only once the bridge
    // reports itself inactive. By then the stop must have been signalled too, as shown still holds
    // true from before.
    ASSERT_TRUE(qovtest::waitUntil([&] { return !m_bridge->isBridgeActive(); }));
    EXPECT_FALSE(m_engine->isPlaying());
    EXPECT_EQ(shown, false);
    EXPECT_TRUE(m_engine->isControlAllowed());

    FakeEngine::clearCalls();
    // toggle() goes by isPlaying(). Had that stayed true after the link was lost, this first press
    // would have been a stop; instead it starts the audio engine with one startBeat, and the
    // second press stops it.
    EXPECT_TRUE(m_engine->toggle(false));
    EXPECT_EQ(FakeEngine::count("startBeat"), 1);
    EXPECT_EQ(shown, true);
    EXPECT_TRUE(m_engine->toggle(false));
    EXPECT_EQ(shown, false);
}

} // namespace
