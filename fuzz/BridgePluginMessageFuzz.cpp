// The plug-in's message handler behind its frame reader, as the studio's bytes reach it after
// the hello, with the stream the input chooses running: chunk acceptance must keep the list
// one gapless run of the current stream, and the project text must survive the host's save.
// Input: byte 0 picks the play state (bits 0-1) and the stream id (bits 2-7); the rest is
// the stream of frames.
#include "PluginProcessor.h"

#include "proto/QOVvstFrame.h"
#include "support/FuzzSupport.h"

#include <google/protobuf/stubs/logging.h>

#include <memory>

namespace {

// One processor for the run: it owns the bridge in the private home and listens, but no
// studio connects, so nothing is sent and only the handler runs.
QOVvstAudioProcessor &processor()
{
    static QOVvstAudioProcessor *instance = [] {
        auto *made = new QOVvstAudioProcessor();
        made->setRateAndBufferSizeDetails(48000.0, 512);
        return made;
    }();
    return *instance;
}

void checkChunks(QOVvstAudioProcessor &plugin)
{
    // No block runs here: the queue is only filled.
    const std::vector<StreamAudioQueue::Queued> queued = plugin.queuedAudio();
    if (plugin.playState.load() == QOVvstAudioProcessor::PlayState::Stopped)
        QOV_FUZZ_CHECK(queued.empty());
    const StreamAudioQueue::Queued *previous = nullptr;
    for (const StreamAudioQueue::Queued &chunk : queued) {
        QOV_FUZZ_CHECK(chunk.id == plugin.streamId.load());
        QOV_FUZZ_CHECK(chunk.count >= 1 && chunk.count <= QOVvstAudioProcessor::kMaxChunkSamples);
        if (previous)
            QOV_FUZZ_CHECK(chunk.position == previous->position + previous->count);
        previous = &chunk;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    google::protobuf::LogSilencer silence;
    QOVvstAudioProcessor &plugin = processor();
    QOV_FUZZ_CHECK(plugin.holdsBridgeLock && !plugin.isConnected());

    const int state = data[0] & 0x03;
    plugin.playState = QOVvstAudioProcessor::PlayState(state == 3 ? 2 : state);
    plugin.streamId = data[0] >> 2;
    plugin.discardQueued();
    plugin.setStateInformation("before", 6);

    qovvst::FrameReader reader(qovvst::linkPayloadLimit(QOVvstSever::kProjectFileLimit));
    reader.feed(data + 1, size - 1, [&plugin](const qovvst::QOVvstMsg &msg) {
        plugin.handleConcreteQOVvstMsg(msg);
        checkChunks(plugin);
    });

    // Whatever text came, the host's save gives back exactly its UTF-8 bytes.
    juce::MemoryBlock saved;
    plugin.getStateInformation(saved);
    {
        std::lock_guard<std::mutex> lock(plugin.projectLock);
        QOV_FUZZ_CHECK(saved.getSize() == plugin.projectText.getNumBytesAsUTF8());
        QOV_FUZZ_CHECK(juce::CharPointer_UTF8::isValidString(
            static_cast<const char *>(saved.getData()), int(saved.getSize())));
    }
    // No block runs here to take the calls out; the reader thread is idle (no studio).
    plugin.discardQueued();
    return 0;
}
