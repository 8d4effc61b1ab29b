// The bridge link's frame reader fed a peer's byte stream in splits the input chooses, and
// every block it yields followed by the program's audio sender (no audio context: silent
// chunks).
// Input: byte 0 holds the limit (bit 7: after the hello) and the count k (bits 0-3) of the
// split bytes that follow; those give the read sizes in turn (0 reads 1 byte); the rest is
// the stream. k = 0 delivers the stream in one read.
#include "Component/Service/QOVBridge/AudioSender.h"
#include "proto/QOVvstFrame.h"
#include "support/FuzzSupport.h"

#include <google/protobuf/stubs/logging.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t kProjectFileLimit = std::uint64_t(512) << 20;

// The program's sender; every chunk it sends is a whole chunk of the running stream.
AudioSender &sender()
{
    static AudioSender *instance = new AudioSender([](const qovvst::QOVvstMsg &message) {
        QOV_FUZZ_CHECK(message.has_return_audio());
        QOV_FUZZ_CHECK(message.return_audio().sample_count() == AudioSender::kChunkSize);
        QOV_FUZZ_CHECK(message.return_audio().id() == instance->streamId());
    });
    return *instance;
}

// Where each dispatched message goes.
void handleMessage(const qovvst::QOVvstMsg &message)
{
    if (message.has_process_block()) {
        sender().onMsgReceive(message.process_block());
        // However far the host jumps, the sender stays ahead by no more than its look-ahead
        // and a chunk.
        if (sender().isSending())
            QOV_FUZZ_CHECK(sender().renderPosition() - sender().hostPosition()
                <= AudioSender::kLookAhead + AudioSender::kChunkSize);
    }
    if (message.has_return_audio()) {
        for (const qovvst::audio_buffer &buffer : message.return_audio().buffers())
            QOV_FUZZ_CHECK(buffer.left_size() >= 0 && buffer.right_size() >= 0);
    }
}

struct Outcome
{
    std::vector<std::string> messages; // each dispatched message, serialized
    std::size_t unparsable = 0;
    qovvst::FrameError error = qovvst::FrameError::None;
    std::uint32_t errorValue = 0;
};

Outcome readStream(const std::uint8_t *stream, std::size_t size, std::uint32_t limit,
    const std::uint8_t *splits, std::size_t splitCount)
{
    Outcome outcome;
    qovvst::FrameReader reader(limit);
    const qovvst::FrameReader::Handler handler = [&outcome](const qovvst::QOVvstMsg &message) {
        outcome.messages.push_back(message.SerializeAsString());
        handleMessage(message);
    };
    std::size_t offset = 0;
    std::size_t next = 0;
    while (offset < size) {
        const std::size_t piece = splitCount == 0
            ? size
            : std::min<std::size_t>(
                std::max<std::size_t>(splits[next++ % splitCount], 1), size - offset);
        const qovvst::FeedResult result = reader.feed(stream + offset, piece, handler);
        offset += piece;
        outcome.unparsable += result.unparsable;
        // The buffer follows what arrived (the string's own doubling at most).
        QOV_FUZZ_CHECK(reader.bufferedBytes() <= offset);
        QOV_FUZZ_CHECK(reader.bufferCapacity() <= 2 * offset + 32);
        if (!result.ok()) {
            outcome.error = result.error;
            outcome.errorValue = result.errorValue;
            QOV_FUZZ_CHECK(!qovvst::errorText(result.error, result.errorValue).empty());
            // The link is dropped here; a later read changes nothing.
            const std::size_t dispatched = outcome.messages.size();
            QOV_FUZZ_CHECK(reader.feed(stream, size, handler).error == result.error);
            QOV_FUZZ_CHECK(outcome.messages.size() == dispatched);
            break;
        }
    }
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // Payloads with invalid UTF-8 make protobuf log each one.
    google::protobuf::LogSilencer silence;
    const std::uint32_t limit = (data[0] & 0x80) != 0 ? qovvst::linkPayloadLimit(kProjectFileLimit)
                                                      : qovvst::kHelloPayloadLimit;
    const std::size_t splitCount = std::min<std::size_t>(data[0] & 0x0F, size - 1);
    const std::uint8_t *splits = data + 1;
    const std::uint8_t *stream = splits + splitCount;
    const std::size_t streamSize = size - 1 - splitCount;

    const Outcome split = readStream(stream, streamSize, limit, splits, splitCount);
    // However the bytes arrive, the same frames come out in the same order.
    const Outcome whole = readStream(stream, streamSize, limit, nullptr, 0);
    QOV_FUZZ_CHECK(split.messages == whole.messages);
    QOV_FUZZ_CHECK(split.unparsable == whole.unparsable);
    QOV_FUZZ_CHECK(split.error == whole.error);
    QOV_FUZZ_CHECK(split.errorValue == whole.errorValue);
    return 0;
}
