/*
 * Checks the plug-in processor through its public surface: who owns the bridge, what it sends to
 * the studio, what the host gets when it saves, and how the studio program is started. Link and
 * state tests use ConnectedProcessor, whose StudioPeer plays the studio; other tests build
 * processors directly in a ScopedHome, which comes first so that lock, token and launcher link
 * fall in a fresh folder. Ownership depends on construction order: the first processor takes lock
 * and port, and a later one stays without them while the first lives. State tests fill the cache
 * with setState, then read it with stateOf, which asks the studio first when one is connected.
 */
#include "ConnectedProcessor.h"

#include "BridgeLock.h"
#include "StudioLauncher.h"

#include "proto/QOVvstToken.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using PluginTestSupport::ScopedHome;
using PluginTestSupport::StudioPeer;
using PluginTestSupport::waitUntil;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Built from pointer and size, so zero bytes inside the state survive; several tests depend on
// that to see the marker behind the text. With a studio connected, the call can block until an
// answer, a lost link or the project limit.
std::string stateOf(QOVvstAudioProcessor &processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation(state);
    return std::string(static_cast<const char *>(state.getData()), state.getSize());
}

// Passes the full byte count, so text after a zero byte reaches the processor and it is the
// processor that has to cut it off.
void setState(QOVvstAudioProcessor &processor, const std::string &bytes)
{
    processor.setStateInformation(bytes.data(), int(bytes.size()));
}

} // namespace

// Bus 0 is the main output and buses 1 to 16 are the sends: 17 stereo buses give 34 channels. The
// main output may also be mono, but not 5.1.
TEST(ProcessorTest, OffersSeventeenStereoOutputBuses)
{
    ScopedHome home;
    QOVvstAudioProcessor processor;
    EXPECT_EQ(processor.getName(), "QOV Bridge");
    EXPECT_EQ(processor.getBusCount(true), 0);
    ASSERT_EQ(processor.getBusCount(false), 17);
    EXPECT_EQ(processor.getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(processor.getBus(false, 16)->getName(), "Send 16");
    EXPECT_EQ(processor.getTotalNumOutputChannels(), 34);

    auto layout = processor.getBusesLayout();
    layout.getChannelSet(false, 0) = juce::AudioChannelSet::mono();
    EXPECT_TRUE(processor.checkBusesLayoutSupported(layout));
    layout.getChannelSet(false, 0) = juce::AudioChannelSet::create5point1();
    EXPECT_FALSE(processor.checkBusesLayoutSupported(layout));
}

TEST(ProcessorTest, OneOwnerPerHostProcess)
{
    ScopedHome home;
    auto first = std::make_unique<QOVvstAudioProcessor>();
    ASSERT_TRUE(first->holdsBridgeLock);
    ASSERT_GT(first->port, 0);
    auto second = std::make_unique<QOVvstAudioProcessor>();
    EXPECT_FALSE(second->holdsBridgeLock);
    EXPECT_EQ(second->port, -1);

    // Destroying the refused instance must leave the owner's lock and server alone; the peer
    // connecting afterwards proves that the first one still listens.
    second.reset();
    StudioPeer peer;
    ASSERT_TRUE(peer.connectAndGreet(first->port));
    EXPECT_TRUE(waitUntil([&] { return first->isConnected(); }));
    peer.close();

    // The port is copied before the owner goes, because the token file is looked up by port
    // number.
    const int firstPort = first->port;
    first.reset();
    // The token file goes with the server.
    EXPECT_EQ(qovvst::readTokenFile(std::uint16_t(firstPort)).error, qovvst::TokenError::Missing);
    QOVvstAudioProcessor third;
    EXPECT_TRUE(third.holdsBridgeLock);
    EXPECT_GT(third.port, 0);
}

// The lock has two levels, one within the process and one on a file. Here a child process holds
// the file, so an instance can pass the first level and still be refused at the second.
TEST(ProcessorTest, LockHeldByAnotherProcessLeavesNoOwnerAndFreesTheProcessLock)
{
    ScopedHome home;
    PluginTestSupport::LockHolder child;
    ASSERT_TRUE(child.start());
    {
        QOVvstAudioProcessor refused;
        EXPECT_FALSE(refused.holdsBridgeLock);
        EXPECT_EQ(refused.port, -1);
    }
    {
        // Refused by the file again, not by this process's own lock.
        QOVvstAudioProcessor again;
        EXPECT_FALSE(again.holdsBridgeLock);
    }
    child.release();
    // Succeeds only if the refused instances gave back the process lock and the child's release
    // freed the file.
    QOVvstAudioProcessor owner;
    EXPECT_TRUE(owner.holdsBridgeLock);
}

TEST(ProcessorTest, LockFileThatIsALinkIsRefused)
{
    ScopedHome home;
    fs::create_directories(home.path() + "/QOV_Studio/Bridge");
    // Folders made by hand get owner-only permissions, so loose bits from the umask cannot be what
    // makes enter() fail.
    fs::permissions(home.path() + "/QOV_Studio", fs::perms::owner_all);
    fs::permissions(home.path() + "/QOV_Studio/Bridge", fs::perms::owner_all);
    // The link's target exists, so a plain open through the link would succeed; the refusal has to
    // come from its being a link.
    std::ofstream(home.path() + "/elsewhere") << "x";
    fs::create_symlink(home.path() + "/elsewhere", BridgeLock::lockFilePath());
    BridgeLock lock;
    EXPECT_FALSE(lock.enter());
}

// --- the link (its proof: LinkHandshakeTest.cpp) ---------------------------------------

TEST(ProcessorLinkTest, DeviceStateOnPrepareAndOnStudioPrepared)
{
    // With false the fixture connects but does not send studio_prepared, so the message counts
    // below start from zero.
    ConnectedProcessor fixture(false);
    ASSERT_TRUE(fixture.connected);
    // The fractional rate shows that the message carries a truncated value: 44100.7 goes out as
    // 44100, where rounding would give 44101. The rate is set first because prepareToPlay does not
    // store it in the JUCE base class.
    fixture.processor->setRateAndBufferSizeDetails(44100.7, 256);
    fixture.processor->prepareToPlay(44100.7, 256);
    ASSERT_TRUE(fixture.peer.waitForCount("init_device_state", 1));
    setState(*fixture.processor, "restored project");
    ASSERT_TRUE(fixture.peer.waitForCount("send_project_data", 1));

    ASSERT_TRUE(fixture.peer.sendTopic("studio_prepared"));
    // The device state is read right after this wait without a wait of its own, so the test relies
    // on it going out no later than the project text.
    ASSERT_TRUE(fixture.peer.waitForCount("send_project_data", 2));
    const auto init = fixture.peer.messages("init_device_state");
    ASSERT_EQ(init.size(), 2u);
    EXPECT_EQ(init[0].init_device_state().sample_rate(), 44100u);
    EXPECT_EQ(init[0].init_device_state().sample_per_block(), 256u);
    EXPECT_EQ(init[1].init_device_state().sample_rate(), 44100u);
    // The message sent on studio_prepared repeats the rate but carries 0 as block size, unlike the
    // one from prepareToPlay.
    EXPECT_EQ(init[1].init_device_state().sample_per_block(), 0u);
    EXPECT_EQ(fixture.peer.messages("send_project_data")[1].send_project_data().data(), "restored project");
}

TEST(ProcessorLinkTest, StudioCallsAreQueuedForTheNextBlock)
{
    ConnectedProcessor fixture;
    ASSERT_TRUE(fixture.connected);
    qovvst::QOVvstMsg play = qovvst::makeMessage("studio_call_play");
    play.mutable_studio_call_play()->set_position(4800);
    fixture.peer.setAutoStream(true);
    ASSERT_TRUE(fixture.peer.send(play));
    // The reader has handled the call once a later message of the same link came through.
    ASSERT_TRUE(fixture.peer.sendTopic("studio_prepared"));
    // The fixture's own studio_prepared caused the first project message, so the second one
    // answers the topic sent here. Messages of one link are handled in order, so the play call is
    // queued by then.
    ASSERT_TRUE(fixture.peer.waitForCount("send_project_data", 2));
    fixture.runBlock(512);
    // Block messages are counted from 1. The first block carries the studio's play call: state 1
    // at position 4800.
    const qovvst::process_block sent = fixture.processBlockMessage(1);
    EXPECT_EQ(sent.play_state(), 1);
    EXPECT_EQ(sent.sample_position(), 4800);
}

// --- the host's state -------------------------------------------------------------------

TEST(ProjectStateTest, SaveTakesTheStudiosAnswer)
{
    ConnectedProcessor fixture;
    ASSERT_TRUE(fixture.connected);
    // A different text in the cache shows that the studio's answer wins over it.
    setState(*fixture.processor, "old");
    fixture.peer.setProjectAnswer("{\"tracks\":[\"声\"]}");
    EXPECT_EQ(stateOf(*fixture.processor), "{\"tracks\":[\"声\"]}");
}

TEST(ProjectStateTest, SaveWithoutAnswerKeepsTheCacheAfterTheLimit)
{
    PluginTestSupport::DiagnosticRecorder diagnostics;
    // The second limit is the one for the project answer. The peer has no answer set, so the save
    // gives up after 100 ms.
    ConnectedProcessor fixture(true, {std::chrono::seconds(60), std::chrono::milliseconds(100)});
    ASSERT_TRUE(fixture.connected);
    setState(*fixture.processor, "cached");
    // The length 7 keeps the zero byte after the six letters; without it the string would end at
    // "cached". The marker follows that zero byte.
    EXPECT_EQ(stateOf(*fixture.processor),
        std::string("cached\0", 7) + QOVvstAudioProcessor::kLastKnownProjectMarker);
    EXPECT_TRUE(diagnostics.contains("Failed to get client project data; use local cache instead."));
    EXPECT_EQ(fixture.peer.messages("ask_project_data").size(), 1u);
}

// A stalled studio holds the host's save for far less than a block's audio limit, and the
// state says its text is only the last known one; read back, the text is all there is.
TEST(ProjectStateTest, SaveWithAStalledStudioIsBoundedAndMarkedAsTheLastKnownProject)
{
    QOVvstAudioProcessor::WaitLimits limits;
    // Guards the default limit itself, since this test, unlike the previous one, runs with the
    // defaults. The 5 s below leave room for a slow machine.
    EXPECT_LE(limits.project, std::chrono::milliseconds(2000));
    ConnectedProcessor fixture(true, limits);
    ASSERT_TRUE(fixture.connected);
    setState(*fixture.processor, "歌声 cached");
    const auto started = std::chrono::steady_clock::now();
    const std::string saved = stateOf(*fixture.processor);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_EQ(saved, std::string("歌声 cached") + '\0' + QOVvstAudioProcessor::kLastKnownProjectMarker);
    EXPECT_EQ(saved.back(), '\n');

    // Read back without a studio: the bare text, and a save gives the bare text again.
    QOVvstAudioProcessor reader;
    // The fixture still owns the bridge, so this reader has no link and saves from its cache.
    // Restoring cuts the text at the zero byte, which also drops the marker.
    setState(reader, saved);
    EXPECT_EQ(stateOf(reader), "歌声 cached");
}

TEST(ProjectStateTest, LinkLostDuringTheSaveEndsItAtOnce)
{
    PluginTestSupport::DiagnosticRecorder diagnostics;
    ConnectedProcessor fixture;
    ASSERT_TRUE(fixture.connected);
    setState(*fixture.processor, "cached");
    // The studio goes away as the request arrives; the wait limit is a minute.
    std::thread closer([&] {
        // Closing only after the request has arrived puts the loss inside the wait; closed
        // earlier, the save would find no studio and never ask.
        fixture.peer.waitForCount("ask_project_data", 1);
        fixture.peer.close();
    });
    const auto started = std::chrono::steady_clock::now();
    // A lost link gives the bare text, without the marker that a timeout adds.
    EXPECT_EQ(stateOf(*fixture.processor), "cached");
    closer.join();
    // Half of the one-minute limit: a save that sat out its wait would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
    EXPECT_FALSE(diagnostics.contains("Failed to get client project data"));
}

// An empty answer counts as an answer, so there is no timeout and no marker, but it does not
// overwrite the cached text.
TEST(ProjectStateTest, EmptyAnswerEndsTheWaitAndKeepsTheText)
{
    ConnectedProcessor fixture;
    ASSERT_TRUE(fixture.connected);
    setState(*fixture.processor, "kept");
    fixture.peer.setProjectAnswer("");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(stateOf(*fixture.processor), "kept");
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
}

TEST(ProjectStateTest, EmptyStateWhileConnectedSendsEmptyText)
{
    ConnectedProcessor fixture;
    ASSERT_TRUE(fixture.connected);
    setState(*fixture.processor, "something");
    fixture.processor->setStateInformation(nullptr, 0);
    // The third message: one from the fixture's start, one from "something", one from the empty
    // state. Unlike an empty answer from the studio, an empty state from the host does replace the
    // text.
    ASSERT_TRUE(fixture.peer.waitForCount("send_project_data", 3));
    EXPECT_EQ(fixture.peer.messages("send_project_data")[2].send_project_data().data(), "");
    fixture.peer.close();
    // While the processor still counts as connected, a save would ask the studio instead of
    // showing the cache.
    ASSERT_TRUE(waitUntil([&] { return !fixture.processor->isConnected(); }));
    EXPECT_EQ(stateOf(*fixture.processor), "");
}

namespace {

// One row: what the host hands in and what it must get back. The texts are std::string so that
// they can hold zero bytes; the name becomes part of the test's name, so it is letters and digits.
struct StateBytesCase
{
    const char *name;
    std::string restored;
    std::string saved;
};

class StateBytes : public ::testing::TestWithParam<StateBytesCase>
{
};

} // namespace

// Not connected: the state is the cache, byte for byte.
TEST_P(StateBytes, RestoreThenSaveGivesTheText)
{
    ScopedHome home;
    QOVvstAudioProcessor processor;
    setState(processor, GetParam().restored);
    EXPECT_EQ(stateOf(processor), GetParam().saved);
}

// In the damaged row, FF gives one replacement character, and the cut-off sequence E6 AD gives
// two, one for each byte. Its literal is split after \xFF because the letters "cd" would otherwise
// be read as more hex digits.
INSTANTIATE_TEST_SUITE_P(Rows, StateBytes,
    ::testing::Values(StateBytesCase {"NonAscii", "歌声 ✓ Grüße 🎤", "歌声 ✓ Grüße 🎤"},
        StateBytesCase {"StopsAtZeroByte", std::string("abc\0def", 7), "abc"},
        StateBytesCase {"LastKnownMarkerDropped",
            std::string("abc", 3) + '\0' + QOVvstAudioProcessor::kLastKnownProjectMarker, "abc"},
        // A damaged state still loads; only the bad bytes are marked.
        StateBytesCase {"BadUtf8Replaced", "ab\xFF" "cd\xE6\xAD", "ab\xEF\xBF\xBD" "cd\xEF\xBF\xBD\xEF\xBF\xBD"},
        StateBytesCase {"Empty", "", ""}),
    [](const ::testing::TestParamInfo<StateBytesCase> &info) { return std::string(info.param.name); });

// An instance refused the bridge must still carry its own project through the host's save, or the
// user's text would be lost.
TEST(ProjectStateTest, InstanceThatIsNotOwnerKeepsTheHostsText)
{
    ScopedHome home;
    QOVvstAudioProcessor owner;
    QOVvstAudioProcessor second;
    ASSERT_FALSE(second.holdsBridgeLock);
    setState(second, "second's project");
    EXPECT_EQ(stateOf(second), "second's project");
}

// --- the launcher -----------------------------------------------------------------------

namespace {

// A file that cannot be opened reads as an empty string, so a missing record shows up as a failed
// comparison.
std::string readFile(const std::string &path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The target need not exist, which the dangling row uses. A second call in the same home would
// throw, because the link is already there.
void linkLauncherTo(const std::string &home, const std::string &target)
{
    fs::create_directories(home + "/QOV_Studio/bin");
    fs::create_symlink(target, home + "/QOV_Studio/bin/QOV Studio");
}

} // namespace

TEST(LauncherTest, StartsTheLinkedProgramAloneWithThePort)
{
    ScopedHome home;
    // The test binary serves as the studio: started with an argument that begins with "-plugin",
    // its main records the launch and returns before any test runs.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    linkLauncherTo(home.path(), self);
    const std::string record = home.path() + "/launch.txt";
    ::setenv("QOV_TEST_LAUNCH_RECORD", record.c_str(), 1);

    int port = 0;
    {
        QOVvstAudioProcessor processor;
        // Kept outside the scope because the expected argument is built after the processor has
        // gone.
        port = processor.port;
        ASSERT_GT(port, 0);
        EXPECT_TRUE(waitUntil([&] { return fs::exists(record); }));
    }
    const std::string seen = readFile(record);
    // The first argument is the resolved program, not the link. The child must also have a session
    // of its own and its three standard streams on /dev/null, so it does not share the host's.
    EXPECT_EQ(seen,
        "arg=" + self + "\narg=-plugin" + std::to_string(port)
            + "\nsession=own\nstd0=/dev/null\nstd1=/dev/null\nstd2=/dev/null\n");

    // Without a port (not the owner) the argument still goes out, with -1.
    QOVvstAudioProcessor owner;
    QOVvstAudioProcessor second;
    // A new file name is needed: the wait checks only that the file exists, and launch.txt already
    // does.
    const std::string secondRecord = home.path() + "/second.txt";
    ::setenv("QOV_TEST_LAUNCH_RECORD", secondRecord.c_str(), 1);
    second.launchStudioApp();
    EXPECT_TRUE(waitUntil([&] { return fs::exists(secondRecord); }));
    EXPECT_NE(readFile(secondRecord).find("arg=-plugin-1\n"), std::string::npos);
    ::unsetenv("QOV_TEST_LAUNCH_RECORD");
}

namespace {

// One row: how the launcher link is set up and which refusal must follow, with None meaning that
// the program is started.
struct TargetCase
{
    const char *name;
    // Makes the link (or not) in the home folder.
    std::function<void(const std::string &home)> prepare;
    StudioLauncher::Refusal refusal;
};

// Writes a script that does nothing and ends at once. The mode replaces whatever the umask gave,
// so a row tests exactly the bits it names.
std::string program(const std::string &home, fs::perms mode)
{
    const std::string path = home + "/studio";
    std::ofstream(path) << "#!/bin/sh\n";
    fs::permissions(path, mode);
    return path;
}

class TargetTable : public ::testing::TestWithParam<TargetCase>
{
};

} // namespace

TEST_P(TargetTable, OnlyAPrivateRegularExecutableIsStarted)
{
    ScopedHome home;
    GetParam().prepare(home.path());
    // Calls the launcher without a processor, so neither lock nor server is involved and 1234 is
    // just a number to find in the arguments.
    const StudioLauncher::Result result = StudioLauncher::launch(1234);
    EXPECT_EQ(result.refusal, GetParam().refusal);
    if (result.ok()) {
        // The program() helper writes to this path, so a match shows that the link was resolved
        // before the start.
        EXPECT_EQ(result.arguments, (std::vector<std::string> {home.path() + "/studio", "-plugin1234"}));
    } else {
        EXPECT_EQ(result.pid, -1);
    }
}

// Each refused row departs from the private executable in one respect, so the refusal names that
// fault. A missing link and a dangling one give the same answer, Unresolved.
INSTANTIATE_TEST_SUITE_P(Rows, TargetTable,
    ::testing::Values(
        TargetCase {"PrivateExecutable",
            [](const std::string &home) { linkLauncherTo(home, program(home, fs::perms::owner_all)); },
            StudioLauncher::Refusal::None},
        TargetCase {"NoLink", [](const std::string &) {}, StudioLauncher::Refusal::Unresolved},
        TargetCase {"DanglingLink",
            [](const std::string &home) { linkLauncherTo(home, home + "/gone"); },
            StudioLauncher::Refusal::Unresolved},
        TargetCase {"Folder",
            [](const std::string &home) {
                fs::create_directories(home + "/folder");
                linkLauncherTo(home, home + "/folder");
            },
            StudioLauncher::Refusal::NotRegular},
        TargetCase {"NotExecutable",
            [](const std::string &home) {
                // Read and write without execute: a regular, private file that fails on the
                // missing execute bit alone.
                linkLauncherTo(home, program(home, fs::perms::owner_read | fs::perms::owner_write));
            },
            StudioLauncher::Refusal::NotExecutable},
        TargetCase {"GroupWritable",
            [](const std::string &home) {
                linkLauncherTo(home, program(home, fs::perms::owner_all | fs::perms::group_write));
            },
            StudioLauncher::Refusal::Writable},
        TargetCase {"OtherWritable",
            [](const std::string &home) {
                linkLauncherTo(home, program(home, fs::perms::owner_all | fs::perms::others_write));
            },
            StudioLauncher::Refusal::Writable},
        TargetCase {"AnotherUsersProgram",
            [](const std::string &home) {
                const std::string path = program(home, fs::perms::owner_all);
                // Only root can give a file away; as another user the row has nothing to do.
                if (::geteuid() == 0) {
                    // The owner changes while the mode stays private, so ownership is the one
                    // thing left to refuse. Without root the file stays the user's own and the row
                    // expects None, like the first one.
                    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
                }
                linkLauncherTo(home, path);
            },
            ::geteuid() == 0 ? StudioLauncher::Refusal::NotOwner : StudioLauncher::Refusal::None}),
    [](const ::testing::TestParamInfo<TargetCase> &info) { return std::string(info.param.name); });
