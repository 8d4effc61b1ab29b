/*
 * Tests how the engine front treats a choice of output device, channels, rate or device type,
 * before and after the audio device is set up. An early choice is kept pending and applied, or
 * replaced by a fallback, on the first device report; a later one is checked at once against what
 * the device offers. A typical test scripts the fake, calls freshDevice, makes its requests, calls
 * setUpDevice and reads the recorded calls, the script or the log. The script has to be in place
 * before a report, because the wrapper answers from a cache.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QSignalSpy>

#include <functional>
#include <string>
#include <vector>

#include "Component/AudioModel/RIRAudioEngineFixture.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

class RIRAudioEngineDeviceTest : public RIRAudioEngineFixture
{
protected:
    // A device wrapper that was never set up, and a front on it.
    void freshDevice()
    {
        // The front holds plain pointers to its backends, so it has to go before the device
        // wrapper it points to is replaced.
        m_engine.reset();
        m_device = std::make_unique<AudioDeviceWrapper>();
        m_engine = std::make_unique<RIRAudioEngine>(RIRAudioEngine::Backends {
            m_transport.get(), m_bridge.get(), m_device.get(), m_model.get()});
        // Sent only once the new front exists, as an emit reaches no object that connects later.
        Q_EMIT CreateManager::instance()->mainStudioWidgetConstructed();
    }

    // The first device report, handled on this thread as a queued one would be.
    void setUpDevice()
    {
        // Only the first report counts as the setup, so this can be called once after each
        // freshDevice. A failed assertion ends this helper but not the test that called it.
        ASSERT_FALSE(m_device->hasAudioDeviceSetuped());
        QSignalSpy setuped(m_engine.get(), &RIRAudioEngine::deviceSetuped);
        Q_EMIT m_device->deviceMayChanged();
        ASSERT_EQ(setuped.count(), 1);
    }

    // Later device reports refresh the wrapper's cache.
    void reportDeviceChange() { Q_EMIT m_device->deviceMayChanged(); }

    static QString lastArg(const QString &call)
    {
        const std::optional<FakeEngine::Call> last = FakeEngine::lastCall(call);
        return last && !last->args.isEmpty() ? last->args.first().toString() : QString();
    }
};

TEST_F(RIRAudioEngineDeviceTest, PendingOutputDeviceWaitsForTheFirstSetup)
{
    // X is on offer and gets set. Z is not, so A, the first in the list, takes its place and the
    // log names the devices there are.
    const struct
    {
        QString asked;
        QString set;
        bool listsDevices;
    } cases[] = {{"X", "X", false}, {"Z", "A", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asked.toStdString());
        FakeEngine::configure([](FakeEngine::Script &s) {
            s.outputDeviceNames = {"A", "X"};
            s.currentOutputDeviceName = "";
        });
        freshDevice();
        FakeEngine::clearCalls();
        // True means only that the choice was taken in. Even the unknown Z is accepted, because
        // there is no device yet to check it against.
        EXPECT_TRUE(m_engine->setCurrentOutputAudioDevice(c.asked));
        EXPECT_EQ(FakeEngine::count("setCurrentOutputAudioDevice"), 0);

        // A failed setup is only passed on; the pending device waits on.
        QSignalSpy failed(m_engine.get(), &RIRAudioEngine::deviceSetupFailed);
        ASSERT_TRUE(FakeEngine::fireDeviceSetupResult("no device"));
        // The result comes from the fake's thread, so it needs the event loop to arrive here,
        // unlike the direct emit in setUpDevice.
        ASSERT_TRUE(qovtest::waitForSignals(failed, 1));
        EXPECT_EQ(failed.at(0).at(0).toString(), "no device");
        EXPECT_EQ(FakeEngine::count("setCurrentOutputAudioDevice"), 0);

        LogCapture log;
        QSignalSpy setuped(m_engine.get(), &RIRAudioEngine::deviceSetuped);
        // The first change report completes the setup, and with it the pending choice finally goes
        // to the engine.
        ASSERT_TRUE(FakeEngine::fireDeviceChanged());
        ASSERT_TRUE(qovtest::waitForSignals(setuped, 1));
        EXPECT_EQ(lastArg("setCurrentOutputAudioDevice"), c.set);
        EXPECT_EQ(log.contains("available devices:"), c.listsDevices);
    }
}

TEST_F(RIRAudioEngineDeviceTest, PendingOutputChannelsTakeTheLaterRequest)
{
    FakeEngine::configure([](FakeEngine::Script &s) {
        s.outputChannelNames = {"Out 1/2", "Out 3/4"};
        // Neither channel pair is current at the start, so the 1 read at the end must come from a
        // request.
        s.currentOutputChannelsIndex = -1;
    });
    freshDevice();
    // The name stands for index 0, and the later request for index 1 replaces it. A single engine
    // call shows that the earlier one was dropped and not applied first.
    m_engine->setCurrentOutputChannelsByName("Out 1/2");
    m_engine->setCurrentOutputChannelsIndex(1);
    setUpDevice();
    EXPECT_EQ(FakeEngine::count("setCurrentOutputChannelsIndex"), 1);
    EXPECT_EQ(FakeEngine::script().currentOutputChannelsIndex, 1);
}

TEST_F(RIRAudioEngineDeviceTest, PendingChannelsAndRateFallBackToWhatTheDeviceOffers)
{
    const struct
    {
        const char *name;
        // The request and the check are functions because each case builds its own engine, and the
        // check must run after the setup.
        std::function<void(RIRAudioEngine *)> ask;
        std::function<bool()> applied;
        QString logLine; // empty: none of the fallback lines
    } cases[] = {
        {"channel index past the names",
            [](RIRAudioEngine *e) { e->setCurrentOutputChannelsIndex(5); },
            [] { return FakeEngine::script().currentOutputChannelsIndex == 0; },
            "invalid index 5 , change to 0"},
        {"channel index -1 passes", [](RIRAudioEngine *e) { e->setCurrentOutputChannelsIndex(-1); },
            [] { return FakeEngine::script().currentOutputChannelsIndex == -1; }, ""},
        {"unknown channel name",
            [](RIRAudioEngine *e) { e->setCurrentOutputChannelsByName("Out 9/10"); },
            [] { return FakeEngine::script().currentOutputChannelsIndex == 0; },
            "invalid channel name: Out 9/10 , fallback to default"},
        {"rate the device lacks", [](RIRAudioEngine *e) { e->setCurrentDeviceSampleRate(96000); },
            [] { return lastArg("setCurrentDeviceSampleRate").toDouble() == 44100.0; },
            "invalid device sampleRate. Fallback to default."},
        {"unknown device type", [](RIRAudioEngine *e) { e->setCurrentAudioDeviceType("ASIO"); },
            [] { return lastArg("setCurrentAudioDeviceType") == "ALSA"; },
            "pending audio device type ASIO is not supported, fallback to default type. ALSA"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeEngine::configure([](FakeEngine::Script &s) {
            s.outputChannelNames = {"Out 1/2", "Out 3/4"};
            // The current values are the second ones on offer, index 1 and 48000 Hz. A fallback
            // goes to the first, index 0 and 44100 Hz, so it shows as a change.
            s.currentOutputChannelsIndex = 1;
            s.sampleRates = {44100.0, 48000.0};
            s.currentDeviceSampleRate = 48000.0;
        });
        freshDevice();
        c.ask(m_engine.get());
        // Starts after the request, so a line found in it was logged by the setup.
        LogCapture log;
        setUpDevice();
        EXPECT_TRUE(c.applied());
        if (!c.logLine.isEmpty()) {
            EXPECT_TRUE(log.contains(c.logLine)) << log.messages().join('\n').toStdString();
        }
        // Meant for index -1, the case without a log line: it is passed on as it is, and no index
        // fallback may be logged.
        EXPECT_FALSE(log.contains("invalid index") && c.logLine.isEmpty());
    }
}

TEST_F(RIRAudioEngineDeviceTest, DeviceRateClosestToTheProjectRate)
{
    FakeEngine::configure([](FakeEngine::Script &s) { s.sampleRates = {48000.0, 44100.0}; });
    freshDevice();
    setUpDevice();
    // 96000 lies above both rates, so 48000 is nearer. 32000 is 12100 away from 44100 but 16000
    // from 48000, so simply taking the first rate in the list would fail here.
    const struct
    {
        qint64 project;
        qint64 closest;
    } cases[] = {{96000, 48000}, {32000, 44100}, {48000, 48000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.project);
        FakeEngine::clearCalls();
        m_model->setProjectSampleRate(c.project); // no audio context: announced at once
        EXPECT_EQ(m_engine->findClosestDeviceSampleRateToProjectSampleRate(), c.closest);
        EXPECT_EQ(lastArg("setCurrentDeviceSampleRate").toDouble(), double(c.closest))
            << "the device follows the project";
    }

    FakeEngine::configure([](FakeEngine::Script &s) { s.sampleRates.clear(); });
    // The emptied list counts only after a report has refreshed the wrapper's cache.
    reportDeviceChange();
    FakeEngine::clearCalls();
    // -1 says that there is no rate to choose from; a project rate change must then leave the
    // device alone.
    EXPECT_EQ(m_engine->findClosestDeviceSampleRateToProjectSampleRate(), -1);
    Q_EMIT m_model->projectSampleRateChanged();
    EXPECT_EQ(FakeEngine::count("setCurrentDeviceSampleRate"), 0);
}

TEST_F(RIRAudioEngineDeviceTest, RequestsAfterSetupAreCheckedAgainstTheDevice)
{
    FakeEngine::configure([](FakeEngine::Script &s) {
        s.deviceTypes = {"ALSA", "Virtual"};
        s.currentDeviceType = "ALSA";
        s.outputDeviceNames = {"A", "B"};
        s.currentOutputDeviceName = "A";
        s.samplesPerBlockList = {256, 512};
        s.samplesPerBlock = 512;
    });
    freshDevice();
    setUpDevice();
    // Forgets what the setup itself called, so that the zero counts below speak for the requests
    // alone.
    FakeEngine::clearCalls();
    LogCapture log;

    // The type is already current, so there is neither an engine call nor a warning.
    m_engine->setCurrentAudioDeviceType("ALSA");
    EXPECT_EQ(FakeEngine::count("setCurrentAudioDeviceType"), 0);
    EXPECT_EQ(log.count(QtWarningMsg), 0);
    m_engine->setCurrentAudioDeviceType("ASIO");
    EXPECT_TRUE(log.contains("not supported audio device type ASIO"));
    m_engine->setCurrentAudioDeviceType("Virtual");
    EXPECT_EQ(lastArg("setCurrentAudioDeviceType"), "Virtual");

    EXPECT_TRUE(m_engine->setCurrentOutputAudioDevice("A"));
    EXPECT_FALSE(m_engine->setCurrentOutputAudioDevice("C"));
    EXPECT_TRUE(log.contains("no output device named C"));
    // Neither request got as far as the engine: A is already current, which counts as success, and
    // C is not on offer.
    EXPECT_EQ(FakeEngine::count("setCurrentOutputAudioDevice"), 0);
    FakeEngine::configure([](FakeEngine::Script &s) { s.outputDeviceError = "busy"; });
    // B is on offer, so this one does reach the engine, and the error scripted there turns the
    // result into false.
    EXPECT_FALSE(m_engine->setCurrentOutputAudioDevice("B"));
    EXPECT_TRUE(log.contains("error occurred when setting output device: busy"));

    // 300 lies between the two sizes on offer, but only a listed size is supported.
    m_engine->setBufferSize(300);
    EXPECT_TRUE(log.contains("bufferSize 300 is not supported by device."));
    m_engine->setBufferSize(256);
    EXPECT_EQ(lastArg("setSamplesPerBlock").toInt(), 256);
    m_engine->setCurrentDeviceSampleRate(12345);
    EXPECT_TRUE(log.contains("sampleRate 12345 is not available by device."));
}

TEST_F(RIRAudioEngineDeviceTest, SettingTheCurrentRateStillStopsARecording)
{
    FakeEngine::configure([](FakeEngine::Script &s) { s.currentDeviceSampleRate = 48000.0; });
    freshDevice();
    setUpDevice();
    FakeEngine::setRecording(true);
    FakeEngine::clearCalls();
    // Asking for the rate already in use is not skipped, as it is for the device type and the
    // output device. The recording is stopped and the rate sent again.
    m_engine->setCurrentDeviceSampleRate(48000);
    EXPECT_EQ(FakeEngine::count("stopRecording"), 1);
    EXPECT_EQ(lastArg("setCurrentDeviceSampleRate").toDouble(), 48000.0);
}

TEST_F(RIRAudioEngineDeviceTest, NewOutputDevicesOfTheSameTypeAreAnnounced)
{
    const auto outputs = [](std::vector<std::string> names, std::string type = "ALSA") {
        FakeEngine::configure([&](FakeEngine::Script &s) {
            s.deviceTypes = {"ALSA", "JACK"};
            s.currentDeviceType = type;
            s.outputDeviceNames = names;
        });
    };
    outputs({"A", "B"});
    freshDevice();
    setUpDevice();
    // Made after the setup, which takes A and B as the list to compare with, so only later changes
    // are seen.
    QSignalSpy inform(m_engine.get(), &RIRAudioEngine::shouldInformUserForDeviceChange);

    const struct
    {
        std::vector<std::string> names;
        std::string type;
        // No value means that no signal is expected; an empty set means a signal that names no new
        // device.
        std::optional<QSet<QString>> announced;
    } steps[] = {
        {{"A", "B", "C"}, "ALSA", QSet<QString> {"C"}},
        {{"A"}, "ALSA", QSet<QString> {}}, // only gone: announced all the same
        {{"X"}, "JACK", std::nullopt}, // another type: remembered, not announced
        {{"X", "Y"}, "JACK", QSet<QString> {"Y"}},
    };
    // The steps build on each other, as each list is compared with the one before. In the last
    // step only Y is new, which shows that X was remembered although it was not announced.
    for (const auto &step : steps) {
        SCOPED_TRACE(step.names.size());
        inform.clear();
        outputs(step.names, step.type);
        reportDeviceChange();
        if (step.announced) {
            ASSERT_EQ(inform.count(), 1);
            EXPECT_EQ(inform.at(0).at(0).value<QSet<QString>>(), *step.announced);
        } else {
            EXPECT_EQ(inform.count(), 0);
        }
    }
}

TEST_F(RIRAudioEngineDeviceTest, ActivationRestartsTheDeviceOutsideTheBridge)
{
    const struct
    {
        bool bridge;
        Qt::ApplicationState state;
        bool restarts;
    } cases[] = {
        {false, Qt::ApplicationActive, true},
        {false, Qt::ApplicationInactive, false},
        {true, Qt::ApplicationActive, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bridge);
        QOVBridgeWrapper::instance()->setPluginMode(c.bridge);
        // Each case counts only its own restarts.
        FakeEngine::clearCalls();
        // Sent by hand in place of a real change of focus. It is handled within the emit, so the
        // count can be read right after.
        Q_EMIT qGuiApp->applicationStateChanged(c.state);
        // Only whether a restart was asked for matters, not how often.
        EXPECT_EQ(FakeEngine::count("restartAudioDeviceIfNeeded") > 0, c.restarts);
    }
}

} // namespace
