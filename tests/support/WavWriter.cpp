#include "support/WavWriter.h"

#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

void appendLe(QByteArray &bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

} // namespace

bool writeWav(const QString &path, const std::vector<std::vector<float>> &channels, int sampleRate,
    WavFormat format)
{
    if (channels.empty() || sampleRate <= 0)
        return false;
    const std::size_t frames = channels.front().size();
    for (const std::vector<float> &channel : channels) {
        if (channel.size() != frames)
            return false;
    }
    const int bytesPerSample = format == WavFormat::Pcm16 ? 2 : 4;
    const quint32 channelCount = quint32(channels.size());
    const quint32 dataSize = quint32(frames * channelCount * bytesPerSample);

    QByteArray bytes;
    bytes.reserve(int(44 + dataSize));
    bytes.append("RIFF");
    appendLe(bytes, 36 + dataSize, 4);
    bytes.append("WAVEfmt ");
    appendLe(bytes, 16, 4);
    appendLe(bytes, format == WavFormat::Pcm16 ? 1 : 3, 2);
    appendLe(bytes, channelCount, 2);
    appendLe(bytes, quint32(sampleRate), 4);
    appendLe(bytes, quint32(sampleRate) * channelCount * bytesPerSample, 4);
    appendLe(bytes, channelCount * bytesPerSample, 2);
    appendLe(bytes, quint32(bytesPerSample * 8), 2);
    bytes.append("data");
    appendLe(bytes, dataSize, 4);
    for (std::size_t i = 0; i < frames; ++i) {
        for (const std::vector<float> &channel : channels) {
            const float sample = std::clamp(channel[i], -1.0f, 1.0f);
            if (format == WavFormat::Pcm16) {
                appendLe(bytes, quint16(qint16(std::lround(sample * 32767.0f))), 2);
            } else {
                quint32 bits;
                std::memcpy(&bits, &sample, 4);
                appendLe(bytes, bits, 4);
            }
        }
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::vector<float> sineSamples(const SineSpec &spec)
{
    const std::size_t frames = std::size_t(std::llround(spec.seconds * spec.sampleRate));
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = float(
            spec.amplitude * std::sin(2.0 * M_PI * spec.frequency * double(i) / spec.sampleRate));
    return samples;
}

bool writeSineWav(const QString &path, const SineSpec &spec)
{
    if (spec.channels < 1)
        return false;
    return writeWav(path,
        std::vector<std::vector<float>>(std::size_t(spec.channels), sineSamples(spec)),
        spec.sampleRate, spec.format);
}
