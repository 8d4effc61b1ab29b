#pragma once

#include "PluginProcessor.h"
#include "PluginTestSupport.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>

// How the fixture's host renders: offline blocks wait for their audio (within the limits),
// real-time blocks never do.
enum class Render { Offline, RealTime };

// A processor in a fresh home with the test peer connected and, unless told otherwise,
// prepared: the state every streaming test starts from. Offline unless told otherwise, so
// that a block has the audio the peer sends for it.
struct ConnectedProcessor
{
    static constexpr int kChannels = 2 * QOVvstAudioProcessor::kPairCount;

    explicit ConnectedProcessor(bool prepare = true,
        QOVvstAudioProcessor::WaitLimits limits
        = {std::chrono::seconds(60), std::chrono::seconds(60), std::chrono::seconds(60)},
        Render render = Render::Offline)
    {
        processor = std::make_unique<QOVvstAudioProcessor>();
        processor->setWaitLimits(limits);
        processor->setPlayHead(&playHead);
        processor->setRateAndBufferSizeDetails(48000.0, 512);
        processor->setNonRealtime(render == Render::Offline);
        connected = processor->port > 0 && peer.connectAndGreet(processor->port)
            && PluginTestSupport::waitUntil([this] { return processor->isConnected(); });
        if (connected && prepare)
            connected = peer.sendTopic("studio_prepared")
                && peer.waitForCount("send_project_data", 1)
                && PluginTestSupport::waitUntil(
                    [this] { return processor->studioPrepared.load(); });
    }

    ~ConnectedProcessor()
    {
        peer.close();
        processor.reset();
    }

    // One host block of `n` samples over all 34 channels.
    juce::AudioBuffer<float> runBlock(int n, int channels = kChannels)
    {
        juce::AudioBuffer<float> buffer(channels, n);
        // Noise in the buffer: whatever the block leaves silent must be cleared.
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                buffer.setSample(c, i, 0.25f);
        juce::MidiBuffer midi;
        processor->processBlock(buffer, midi);
        return buffer;
    }

    // Host plays from 0: one block streamed by the peer, so stream 1 stands at 512.
    void startStream()
    {
        peer.setAutoStream(true);
        playHead.set(true, 0);
        runBlock(512);
        peer.setAutoStream(false);
        playHead.set(true, 512);
    }

    std::future<juce::AudioBuffer<float>> runBlockAsync(int n)
    {
        return std::async(std::launch::async, [this, n] { return runBlock(n); });
    }

    // The last process_block the peer has seen, after `count` of them.
    qovvst::process_block processBlockMessage(std::size_t count)
    {
        EXPECT_TRUE(peer.waitForCount("process_block", count));
        const auto blocks = peer.messages("process_block");
        return blocks.size() >= count ? blocks[count - 1].process_block() : qovvst::process_block();
    }

    PluginTestSupport::ScopedHome home;
    PluginTestSupport::ScriptedPlayHead playHead;
    PluginTestSupport::StudioPeer peer;
    std::unique_ptr<QOVvstAudioProcessor> processor;
    bool connected = false;
};
