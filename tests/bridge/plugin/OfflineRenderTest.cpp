// Offline (freewheel) rendering: a block may wait, within limits, for the studio to connect
// and for its audio, so that an export right after a session opens is whole; when a limit
// passes, the render says it is incomplete.
#include "ConnectedProcessor.h"

#include <algorithm>
#include <thread>

using PluginTestSupport::ScopedHome;
using PluginTestSupport::StudioPeer;
using PluginTestSupport::waitUntil;
using namespace std::chrono_literals;

namespace {

// A processor in a fresh home, with no studio yet, rendering offline.
struct OfflineProcessor
{
    explicit OfflineProcessor(QOVvstAudioProcessor::WaitLimits limits)
    {
        processor = std::make_unique<QOVvstAudioProcessor>();
        processor->setWaitLimits(limits);
        processor->setPlayHead(&playHead);
        processor->setRateAndBufferSizeDetails(48000.0, 512);
        processor->setNonRealtime(true);
    }

    juce::AudioBuffer<float> runBlock(int n)
    {
        juce::AudioBuffer<float> buffer(ConnectedProcessor::kChannels, n);
        juce::MidiBuffer midi;
        processor->processBlock(buffer, midi);
        return buffer;
    }

    ScopedHome home;
    PluginTestSupport::ScriptedPlayHead playHead;
    std::unique_ptr<QOVvstAudioProcessor> processor;
};

std::size_t countOf(const std::string &text, const std::string &part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

} // namespace

TEST(OfflineRenderTest, StudioThatConnectsLateGetsTheRestoredProjectAndRendersTheWholeRange)
{
    OfflineProcessor render({10s, 1500ms, 30s});
    ASSERT_GT(render.processor->port.load(), 0);
    const std::string restored = "{\"restored\":\"合唱\"}";
    render.processor->setStateInformation(restored.data(), int(restored.size()));

    StudioPeer peer;
    peer.setStreamAhead(4096);
    std::thread studio([&] {
        // The host renders before the studio has started.
        std::this_thread::sleep_for(300ms);
        if (peer.connectAndGreet(render.processor->port.load())
            && waitUntil([&] { return render.processor->isConnected(); }))
            peer.sendTopic("studio_prepared");
    });
    render.playHead.set(true, 0);
    for (int block = 0; block < 8; ++block) {
        const juce::AudioBuffer<float> buffer = render.runBlock(512);
        for (int i = 0; i < 512; ++i)
            ASSERT_FLOAT_EQ(buffer.getSample(0, i), StudioPeer::rampValue(block * 512 + i))
                << "block " << block << " sample " << i;
        render.playHead.clear();
    }
    studio.join();
    EXPECT_FALSE(render.processor->offlineRenderIncomplete());
    EXPECT_EQ(render.processor->uncoveredBlockCount(), 0u);

    // The studio had the host's project before the first block asked for audio.
    const std::vector<std::string> topics = peer.topics();
    const auto project = std::find(topics.begin(), topics.end(), "send_project_data");
    const auto firstBlock = std::find(topics.begin(), topics.end(), "process_block");
    ASSERT_NE(project, topics.end());
    EXPECT_LT(project - topics.begin(), firstBlock - topics.begin());
    EXPECT_EQ(peer.messages("send_project_data").front().send_project_data().data(), restored);
    peer.close();
}

TEST(OfflineRenderTest, WithoutAStudioTheRenderWaitsOnceAndIsMarkedIncomplete)
{
    PluginTestSupport::DiagnosticRecorder diagnostics;
    OfflineProcessor render({10s, 1500ms, 200ms});
    render.playHead.set(true, 0);
    ::testing::internal::CaptureStderr();
    const auto started = std::chrono::steady_clock::now();
    const juce::AudioBuffer<float> first = render.runBlock(512);
    const auto waited = std::chrono::steady_clock::now() - started;
    render.playHead.clear();
    const auto second = std::chrono::steady_clock::now();
    render.runBlock(512);
    const auto again = std::chrono::steady_clock::now() - second;
    const std::string told = ::testing::internal::GetCapturedStderr();

    EXPECT_GE(waited, 200ms);
    // The limit passed once; the render does not wait for the same studio again.
    EXPECT_LT(again, 150ms);
    EXPECT_EQ(first.getMagnitude(0, 0, 512), 0.0f);
    EXPECT_TRUE(render.processor->offlineRenderIncomplete());
    EXPECT_EQ(render.processor->offlineIncompleteBlockCount(), 2u);
    EXPECT_EQ(render.processor->offlineRenderGap(), QOVvstAudioProcessor::OfflineGap::NoStudio);
    EXPECT_TRUE(diagnostics.contains("offline render incomplete"));
    // One line for the host, ended.
    EXPECT_EQ(countOf(told, "QOV Bridge: offline render incomplete: "), 1u) << told;
    const std::size_t line = told.find("QOV Bridge: offline render incomplete: ");
    ASSERT_NE(line, std::string::npos);
    EXPECT_NE(told.find('\n', line), std::string::npos);

    // Back in real time and offline again: a new render, counted anew.
    render.processor->setNonRealtime(false);
    render.runBlock(512);
    EXPECT_EQ(render.processor->offlineIncompleteBlockCount(), 2u);
    render.processor->setNonRealtime(true);
    render.runBlock(512);
    EXPECT_EQ(render.processor->offlineIncompleteBlockCount(), 1u);
}
