#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace standin {

// The stand-in's own audio reader for the AI tools: any container and codec FFmpeg knows,
// read from memory, mixed down to one channel of floats at the stream's own rate.
// Any thread (each call has its own decoder).
class AiAudioReader
{
public:
    // Longer audio is refused rather than decoded into memory without end.
    static constexpr double MaxSeconds = 30.0 * 60.0;

    struct Audio
    {
        std::vector<float> samples; // mono, -1 to 1
        int sampleRate = 0;

        double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0; }
    };

    // False with *error when the bytes hold no decodable audio stream, or more than
    // maxSeconds of it.
    static bool read(
        const QByteArray &bytes, Audio *audio, QString *error, double maxSeconds = MaxSeconds);
};

} // namespace standin
