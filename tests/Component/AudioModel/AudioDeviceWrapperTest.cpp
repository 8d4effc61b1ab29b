/*
 * Checks how AudioDeviceWrapper caches the engine's device state and which signals it emits, with
 * FakeEngine in the engine's place. A test scripts the engine's answers, lets it fire a report,
 * then compares the wrapper's getters, its signals and the calls the engine recorded. A changed
 * script reaches the cache only with the next report, so configure comes before reportChange.
 * Tests that need a filled cache begin with setUpWith; the others look at the wrapper before its
 * first report or at calls that go straight to the engine.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <memory>

#include "Component/AudioModel/AudioDeviceWrapper.h"
#include "support/FakeEngine.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

// Every change signal of the cache, in the order they were emitted, by name.
class ChangeRecorder
{
public:
    // Hears only what is emitted after it is made, so a test creates it just before the report it
    // wants to observe.
    explicit ChangeRecorder(AudioDeviceWrapper *w)
    {
        on(w, &AudioDeviceWrapper::currentAudioDeviceTypeChanged, "deviceType");
        on(w, &AudioDeviceWrapper::allOutputAudioDeviceChanged, "outputDevices");
        on(w, &AudioDeviceWrapper::allOutputChannelsChanged, "outputChannels");
        on(w, &AudioDeviceWrapper::allInputAudioDeviceChanged, "inputDevices");
        on(w, &AudioDeviceWrapper::allInputChannelsChanged, "inputChannels");
        on(w, &AudioDeviceWrapper::availableSampleRatesChanged, "sampleRates");
        on(w, &AudioDeviceWrapper::availableSamplesPerBlockChanged, "blockSizes");
        on(w, &AudioDeviceWrapper::currentOutputChannelsChanged, "outputChannel");
        on(w, &AudioDeviceWrapper::currentInputChannelsChanged, "inputChannel");
        on(w, &AudioDeviceWrapper::currentOutputAudioDeviceChanged, "outputDevice");
        on(w, &AudioDeviceWrapper::currentInputAudioDeviceChanged, "inputDevice");
        on(w, &AudioDeviceWrapper::currentDeviceSampleRateChanged, "sampleRate");
        on(w, &AudioDeviceWrapper::samplesPerBlockChanged, "blockSize");
        on(w, &AudioDeviceWrapper::hasControlPanelChanged, "controlPanel");
        on(w, &AudioDeviceWrapper::deviceSetuped, "setuped");
    }
    QStringList order;

private:
    template <typename Signal>
    void on(AudioDeviceWrapper *w, Signal signal, const char *name)
    {
        // The lambda takes no arguments, so one template fits signals of differing signatures. The
        // wrapper is the context object, so the connection ends with the wrapper and not with the
        // recorder; the recorder has to stay alive while the wrapper may emit.
        QObject::connect(w, signal, w, [this, name] { order << QString::fromLatin1(name); });
    }
};

// The current picks differ in position, output device second, output channel first and input
// channel last, so a mixed-up index or list shows. The rate 44100.7 tells truncation (44100) from
// rounding (44101).
void fullDevice(FakeEngine::Script &s)
{
    s.deviceTypes = {"ALSA", "Virtual"};
    s.currentDeviceType = "Virtual";
    s.outputDeviceNames = {"Out A", "Out B"};
    s.inputDeviceNames = {"In A"};
    s.currentOutputDeviceName = "Out B";
    s.currentInputDeviceName = "In A";
    s.outputChannelNames = {"1/2", "3/4"};
    s.inputChannelNames = {"In 1", "In 2", "In 3"};
    s.currentOutputChannelsIndex = 0;
    s.currentInputChannelsIndex = 2;
    s.sampleRates = {44100.7, 48000.0};
    s.currentDeviceSampleRate = 44100.7;
    s.samplesPerBlockList = {128, 512};
    s.samplesPerBlock = 512;
    s.hasControlPanel = true;
}

class AudioDeviceWrapperTest : public ::testing::Test
{
protected:
    // Makes a new wrapper for each test, so its cache starts empty and its first report is still
    // to come.
    void SetUp() override { m_wrapper = std::make_unique<AudioDeviceWrapper>(); }

    // A device-change report from the engine's thread, delivered to the GUI thread.
    void reportChange()
    {
        // Firing only queues the update for the wrapper; sending its posted events at once means
        // the cache is up to date when this returns. A failed ASSERT here leaves the helper, not
        // the test that called it.
        ASSERT_TRUE(FakeEngine::fireDeviceChanged());
        QCoreApplication::sendPostedEvents(m_wrapper.get());
    }

    // The script has to be in place before the report, which is when the wrapper reads it. On
    // return the first report has been used up, so later ones count as refreshes.
    void setUpWith(const std::function<void(FakeEngine::Script &)> &script)
    {
        FakeEngine::configure(script);
        m_wrapper->setupAudioDevice();
        reportChange();
        ASSERT_TRUE(m_wrapper->hasAudioDeviceSetuped());
    }

    std::unique_ptr<AudioDeviceWrapper> m_wrapper;
};

TEST_F(AudioDeviceWrapperTest, TheFirstReportFillsTheCacheAndAnnouncesEveryChangeThenTheSetUp)
{
    // Both listeners are attached before the set-up, as the first report is the one under test.
    ChangeRecorder recorder(m_wrapper.get());
    QSignalSpy rate(m_wrapper.get(), &AudioDeviceWrapper::currentDeviceSampleRateChanged);
    setUpWith(fullDevice);

    // The lists are announced before the current picks made from them, and deviceSetuped comes
    // last. A change in this order fails the test even if the same signals are sent.
    EXPECT_EQ(recorder.order,
        QStringList({"deviceType", "outputDevices", "outputChannels", "inputDevices",
            "inputChannels", "sampleRates", "blockSizes", "outputChannel", "inputChannel",
            "outputDevice", "inputDevice", "sampleRate", "blockSize", "controlPanel", "setuped"}));
    ASSERT_EQ(rate.count(), 1);
    EXPECT_EQ(rate.first().first().value<int64_t>(), 44100) << "44100.7 truncated";
    EXPECT_EQ(m_wrapper->getAvailableDeviceSampleRates(), QList<int64_t>({44100, 48000}));
    EXPECT_TRUE(m_wrapper->isDeviceSampleRateAvailable(44100));
    EXPECT_EQ(m_wrapper->getAvailableDeviceTypes(), QStringList({"ALSA", "Virtual"}));
    EXPECT_EQ(m_wrapper->getCurrentOutputAudioDeviceName(), QStringLiteral("Out B"));
    EXPECT_EQ(m_wrapper->getAllOutputAudioDeviceNameSet(), QSet<QString>({"Out A", "Out B"}));
    EXPECT_EQ(m_wrapper->getCurrentOutputChannelsName(), QStringLiteral("1/2"));
    EXPECT_EQ(m_wrapper->getCurrentInputChannelsName(), QStringLiteral("In 3"));
    EXPECT_TRUE(m_wrapper->isSamplePerBlockAvailable(128));
    EXPECT_FALSE(m_wrapper->isSamplePerBlockAvailable(1024));
    EXPECT_TRUE(m_wrapper->hasControlPanel());

    // The same script is reported again, so every value equals its cached one and no signal may
    // follow, deviceSetuped included.
    recorder.order.clear();
    reportChange();
    EXPECT_TRUE(recorder.order.isEmpty()) << "a repeat changes nothing";
}

TEST_F(AudioDeviceWrapperTest, ARefreshAnnouncesOnlyWhatChanged)
{
    // The set-up runs before the recorder and the spy exist, so the first entry each one gets
    // belongs to the refresh.
    setUpWith(fullDevice);
    ChangeRecorder recorder(m_wrapper.get());
    QSignalSpy rate(m_wrapper.get(), &AudioDeviceWrapper::currentDeviceSampleRateChanged);

    FakeEngine::configure([](FakeEngine::Script &s) { s.currentDeviceSampleRate = 48000.0; });
    reportChange();
    EXPECT_EQ(recorder.order, QStringList({"sampleRate"}));
    EXPECT_EQ(rate.first().first().value<int64_t>(), 48000);

    recorder.order.clear();
    // Only the list of types changes; the current type stays as it was. The new list replaces the
    // old one rather than adding to it, so JACK is found and ALSA is gone.
    FakeEngine::configure([](FakeEngine::Script &s) { s.deviceTypes = {"JACK"}; });
    reportChange();
    EXPECT_TRUE(recorder.order.isEmpty()) << "the type list is not announced";
    EXPECT_TRUE(m_wrapper->isAudioDeviceTypeAvailable(QStringLiteral("JACK")));
    EXPECT_FALSE(m_wrapper->isAudioDeviceTypeAvailable(QStringLiteral("ALSA")));
}

TEST_F(AudioDeviceWrapperTest, SetUpIsAskedForUntilTheFirstReport)
{
    QSignalSpy about(m_wrapper.get(), &AudioDeviceWrapper::deviceAboutToBeSetuped);
    QSignalSpy posted(m_wrapper.get(), &AudioDeviceWrapper::deviceHasPostSetup);
    QSignalSpy setuped(m_wrapper.get(), &AudioDeviceWrapper::deviceSetuped);

    // Without a report in between, the second call is passed on like the first, with both signals
    // emitted again.
    m_wrapper->setupAudioDevice();
    m_wrapper->setupAudioDevice();
    EXPECT_EQ(FakeEngine::count("setupAudioDevice"), 2);
    EXPECT_EQ(about.count(), 2);
    EXPECT_EQ(posted.count(), 2);
    EXPECT_FALSE(m_wrapper->hasAudioDeviceSetuped());
    EXPECT_TRUE(m_wrapper->getAllOutputChannelsNames().isEmpty());

    // After the first report the wrapper counts as set up: the second report does not repeat
    // deviceSetuped, and a third set-up call neither reaches the engine nor announces itself, so
    // both counts stay at 2.
    reportChange();
    reportChange();
    EXPECT_EQ(setuped.count(), 1) << "once, on the first report";
    m_wrapper->setupAudioDevice();
    EXPECT_EQ(FakeEngine::count("setupAudioDevice"), 2);
    EXPECT_EQ(about.count(), 2);
}

TEST_F(AudioDeviceWrapperTest, SetUpFailureCarriesTheEngineText)
{
    struct Case
    {
        std::string error;
        int failures;
    };
    // The first case expects no failure signal, the second exactly one that carries the engine's
    // text unchanged.
    for (const Case &c : {Case {"", 0}, Case {"no device: Out Z", 1}}) {
        SCOPED_TRACE(c.error);
        // Engine and wrapper are both renewed for each case, so neither calls nor state of the
        // first carry over into the second.
        FakeEngine::reset();
        m_wrapper = std::make_unique<AudioDeviceWrapper>();
        FakeEngine::configure([&](FakeEngine::Script &s) { s.setupError = c.error; });
        QSignalSpy failed(m_wrapper.get(), &AudioDeviceWrapper::deviceSetupFailed);
        m_wrapper->setupAudioDevice();
        // The counts are read only after this wait, so that the expected 0 is not merely a result
        // that has yet to arrive.
        FakeEngine::waitIdle();
        ASSERT_EQ(failed.count(), c.failures);
        if (c.failures) {
            EXPECT_EQ(failed.first().first().toString(), QString::fromStdString(c.error));
        }
        EXPECT_FALSE(m_wrapper->hasAudioDeviceSetuped()) << "a result is no device report";
    }
}

TEST_F(AudioDeviceWrapperTest, ChannelIndexesBeyondTheCachedNamesSelectNone)
{
    setUpWith(fullDevice); // 2 output channel names, output 0; 3 input names, input 2
    struct Case
    {
        bool output;
        int index;
        // Tells two outcomes apart that an int alone could not: -1 handed to the engine, and no
        // call made at all.
        std::optional<int> handed; // empty: no call
        bool warns;
    };
    // With 2 output names the valid indexes are 0 and 1. Index 2 is therefore the first one too
    // big: the engine gets -1 and a warning is logged. Index -1 asks for no channel on purpose and
    // passes without a warning. For the 3 input names the first index too big is 3.
    const Case cases[] = {
        {true, 5, -1, true},
        {true, 2, -1, true},
        {true, 1, 1, false},
        {true, 0, std::nullopt, false}, // already current
        {true, -1, -1, false},
        {false, 3, -1, true},
        {false, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.output ? "output " : "input ") << c.index);
        // Puts the engine's current channels back for each row, so no row depends on what the row
        // before handed over.
        FakeEngine::configure([](FakeEngine::Script &s) {
            s.currentOutputChannelsIndex = 0;
            s.currentInputChannelsIndex = 2;
        });
        const QString name = c.output ? QStringLiteral("setCurrentOutputChannelsIndex")
                                      : QStringLiteral("setCurrentInputChannelsIndex");
        // Cleared for each row, so that lastCall finds this row's call or none; the log capture is
        // new for the same reason.
        FakeEngine::clearCalls();
        LogCapture log;
        if (c.output)
            m_wrapper->setCurrentOutputChannelsIndex(c.index);
        else
            m_wrapper->setCurrentInputChannelsIndex(c.index);

        const std::optional<FakeEngine::Call> call = FakeEngine::lastCall(name);
        // Stops the test on a mismatch, so handed is not dereferenced below when it is empty.
        ASSERT_EQ(call.has_value(), c.handed.has_value());
        if (call) {
            EXPECT_EQ(call->args.first().toInt(), *c.handed);
        }
        // The whole text is compared, with the refused index and the number of names filled in:
        // output index 5 has to read as 5 too big with only 2 available.
        const QString warning
            = QStringLiteral("%1 %2 too big for current device, which only has %3 available. "
                             "Will be set to -1 instead.")
                  .arg(c.output ? "outputChannelsIndex" : "inputChannelsIndex")
                  .arg(c.index)
                  .arg(c.output ? 2 : 3);
        EXPECT_EQ(log.contains(warning), c.warns) << log.messages().join('\n').toStdString();
    }
}

TEST_F(AudioDeviceWrapperTest, OutputChannelsByNameAreExact)
{
    setUpWith(fullDevice);
    // The name is turned into its position in the cached list: 3/4 is the second name, so the
    // engine gets 1.
    EXPECT_TRUE(m_wrapper->setCurrentOutputChannelsByName(QStringLiteral("3/4")));
    EXPECT_EQ(FakeEngine::lastCall("setCurrentOutputChannelsIndex")->args.first().toInt(), 1);

    // The calls are cleared so that the count of 0 speaks of the unknown name alone. Such a name
    // is refused with false, and the current channel is left as it is.
    FakeEngine::clearCalls();
    EXPECT_FALSE(m_wrapper->setCurrentOutputChannelsByName(QStringLiteral("Out 3/4")));
    EXPECT_EQ(FakeEngine::count("setCurrentOutputChannelsIndex"), 0);
    EXPECT_TRUE(m_wrapper->hasOutputChannelsName(QStringLiteral("1/2")));
    EXPECT_FALSE(m_wrapper->hasInputChannelsName(QStringLiteral("in 1"))) << "case matters";

    // A null name is no unknown name: it selects no channel, so the answer is true and the engine
    // gets -1.
    EXPECT_TRUE(m_wrapper->setCurrentOutputChannelsByName(QString()));
    EXPECT_EQ(FakeEngine::lastCall("setCurrentOutputChannelsIndex")->args.first().toInt(), -1);
}

TEST_F(AudioDeviceWrapperTest, CachedAnswersBeforeTheSetUpAndWithoutAChannel)
{
    // The engine has a full device from here on, yet the getters below answer as if there were
    // none, since they read the cache and no report has filled it.
    FakeEngine::configure(fullDevice);
    EXPECT_TRUE(m_wrapper->getAvailableDeviceTypes().isEmpty());
    EXPECT_TRUE(m_wrapper->getCurrentOutputAudioDeviceName().isEmpty());
    EXPECT_FALSE(m_wrapper->hasOutputAudioDevice(QStringLiteral("Out A")));
    EXPECT_FALSE(m_wrapper->hasControlPanel());
    EXPECT_TRUE(m_wrapper->getCurrentOutputChannelsName().isEmpty());

    // Changes one field and keeps the rest of the script, as does the empty script on the next
    // line; In A from fullDevice is still there at the end.
    FakeEngine::configure([](FakeEngine::Script &s) { s.currentInputChannelsIndex = -1; });
    setUpWith([](FakeEngine::Script &) {});
    EXPECT_TRUE(m_wrapper->getCurrentInputChannelsName().isEmpty()) << "index -1";
    EXPECT_TRUE(m_wrapper->hasInputAudioDevice(QStringLiteral("In A")));
}

TEST_F(AudioDeviceWrapperTest, SettersPassThroughWithTheEngineAnswer)
{
    // No set-up is done in this test: these calls have to reach the engine even while the cache is
    // empty.
    FakeEngine::configure([](FakeEngine::Script &s) {
        fullDevice(s);
        s.outputDeviceError = "no current device: Out Z";
    });
    EXPECT_EQ(m_wrapper->setCurrentOutputAudioDevice(QStringLiteral("Out Z")),
        QStringLiteral("no current device: Out Z"));
    // An empty answer means that the engine raised no error; the scripted error concerns the
    // output device only.
    EXPECT_TRUE(m_wrapper->setCurrentInputAudioDevice(QStringLiteral("In A")).isEmpty());
    m_wrapper->setCurrentDeviceSampleRate(96000);
    EXPECT_DOUBLE_EQ(
        FakeEngine::lastCall("setCurrentDeviceSampleRate")->args.first().toDouble(), 96000.0);
    m_wrapper->setCurrentAudioDeviceType(QStringLiteral("ALSA"));
    EXPECT_EQ(FakeEngine::lastCall("setCurrentAudioDeviceType")->args.first().toString(),
        QStringLiteral("ALSA"));
    // The engine's rate is still the scripted 44100.7, as the fake records the request for 96000
    // without applying it. The answer is right although no report has come, so it cannot be from
    // the cache.
    EXPECT_EQ(m_wrapper->getCurrentDeviceSampleRate(), 44100) << "read, truncated, not cached";
}

TEST_F(AudioDeviceWrapperTest, InputLevelsComeFromTheEngineThread)
{
    QSignalSpy level(m_wrapper.get(), &AudioDeviceWrapper::inputSignalLevelUpdated);
    // No posted events are sent before the count is read, unlike in reportChange, so the levels
    // have to reach the spy without waiting in the event queue. The two values differ, so a swap
    // of the arguments would show.
    ASSERT_TRUE(FakeEngine::fireInputRMS(0.25f, 0.5f));
    ASSERT_EQ(level.count(), 1);
    EXPECT_FLOAT_EQ(level.first().at(0).toFloat(), 0.25f);
    EXPECT_FLOAT_EQ(level.first().at(1).toFloat(), 0.5f);
}

TEST_F(AudioDeviceWrapperTest, HandlersOfADestroyedWrapperDoNothing)
{
    // The set-up is requested first, so the wrapper is destroyed while its report and its result
    // are still outstanding.
    m_wrapper->setupAudioDevice();
    m_wrapper.reset();
    EXPECT_TRUE(FakeEngine::fireDeviceChanged());
    EXPECT_TRUE(FakeEngine::fireDeviceSetupResult("late failure"));
    EXPECT_TRUE(FakeEngine::fireInputRMS(0.1f, 0.1f));
    // Runs whatever the late reports may have queued; a handler that still used the destroyed
    // wrapper would do so here at the latest.
    QCoreApplication::processEvents();
}

} // namespace
