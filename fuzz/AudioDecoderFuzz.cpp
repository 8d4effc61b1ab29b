// An audio file given to a segment or to the audio file tool, decoded whole by FFmpeg.
#include <QString>

#include <cstdint>
#include <iostream>
#include <memory>
#include <vector>

#include "AudioData.h"
#include "coder/AudioDecoder.h"
#include "support/FuzzSupport.h"

extern "C" {
#include <libavutil/log.h>
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // FFmpeg's complaints and the decoder's lines about broken input are expected here.
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_QUIET);
        std::cout.setstate(std::ios::badbit);
        return true;
    }();
    (void)quiet;

    const QString path
        = qovfuzz::writeTempFile(QStringLiteral("audio.wav"), qovfuzz::bytes(data, size));
    qov::AudioDecoder decoder;
    if (!decoder.open(path.toStdString(), qov::AudioDecoder::kSampleFormatFloat))
        return 0;
    const int channels = decoder.getChannelCount();
    QOV_FUZZ_CHECK(channels > 0 && decoder.getSampleRate() > 0.0);
    float *samples = nullptr;
    const std::int64_t count = decoder.readAllFrame(&samples);
    // The header's promises: whole frames, within the limit, a buffer exactly when samples.
    QOV_FUZZ_CHECK(count >= 0 && count <= qov::AudioDecoder::kMaxSampleCount);
    QOV_FUZZ_CHECK((count > 0) == (samples != nullptr));
    QOV_FUZZ_CHECK(count % channels == 0);
    // Reads every sample, so that a count beyond the buffer shows under the sanitizers.
    volatile float sink = 0.0f;
    for (std::int64_t i = 0; i < count; ++i)
        sink = sink + samples[i];
    decoder.close();

    // The engine's own road: the same file decoded into one buffer per channel.
    qov::AudioDecoder planar;
    if (!planar.open(path.toStdString(), qov::AudioDecoder::kSampleFormatFloat))
        return 0;
    const std::unique_ptr<qov::AudioData> decoded = planar.readAudioData();
    if (decoded) {
        QOV_FUZZ_CHECK(decoded->channelCount > 0 && decoded->sampleRate > 0.0);
        QOV_FUZZ_CHECK(decoded->channels.size() == static_cast<size_t>(decoded->channelCount));
        QOV_FUZZ_CHECK(decoded->frameCount * static_cast<std::uint64_t>(decoded->channelCount)
            <= static_cast<std::uint64_t>(qov::AudioDecoder::kMaxSampleCount));
        for (const std::vector<float> &channel : decoded->channels) {
            QOV_FUZZ_CHECK(channel.size() >= decoded->frameCount);
            for (std::uint64_t i = 0; i < decoded->frameCount; ++i)
                sink = sink + channel[i];
        }
    }
    planar.close();
    return 0;
}
