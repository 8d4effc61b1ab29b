// An audio file given to a segment or to the audio file tool, decoded whole by FFmpeg.
#include <QString>

#include <cstdint>
#include <iostream>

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
    return 0;
}
