/*
 * Builds test audio as float samples and stores it as RIFF/WAVE files. The generators return one
 * channel each. writeSineWav repeats such a channel and hands it to writeWav, which checks the
 * shape, assembles the whole file in memory and only then writes it to disk. Nothing is shared
 * between calls, so equal arguments give equal samples.
 */
#include "support/WavWriter.h"

#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Shifts pick out the low bytes first, so the host's byte order does not matter: 0x1234 with size
// 2 becomes 34 12.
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
    // The interleaving loop indexes each channel by the first one's frame count, so lengths must
    // match. Zero frames pass and give a file of just the 44-byte header.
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
    // The RIFF size leaves out its own field and the tag before it: 44 header bytes minus 8 is 36.
    appendLe(bytes, 36 + dataSize, 4);
    bytes.append("WAVEfmt ");
    appendLe(bytes, 16, 4);
    // The format tag is 1 for integer PCM and 3 for IEEE float.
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
                // Full scale maps symmetrically to -32767..32767. The cast through quint16 keeps
                // the two's complement bits, so -1 is stored as FF FF.
                appendLe(bytes, quint16(qint16(std::lround(sample * 32767.0f))), 2);
            } else {
                quint32 bits;
                std::memcpy(&bits, &sample, 4);
                appendLe(bytes, bits, 4);
            }
        }
    }

    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier file at
    // the path intact.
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

std::vector<float> melodySamples(
    const std::vector<int> &midiNotes, double secondsPerNote, int sampleRate, double fadeMs)
{
    const int perNote = int(secondsPerNote * sampleRate);
    const double fade = fadeMs * sampleRate / 1000.0;
    std::vector<float> samples;
    // A negative count would turn into a huge size_t, hence the clamp to 0.
    samples.reserve(midiNotes.size() * std::size_t(std::max(perNote, 0)));
    double phase = 0.0;
    for (const int midi : midiNotes) {
        // Phase advance per sample: note 69 gives 440 Hz, note 81 twice that.
        const double step = 2.0 * M_PI * 440.0 * std::pow(2.0, (midi - 69) / 12.0) / sampleRate;
        if (fade > 0.0)
            phase = 0.0;
        for (int i = 0; i < perNote; ++i) {
            // The gain is 0 on the note's first and last sample. A 10 ms fade at 48000 Hz spans
            // 480 samples, so sample 240 has gain 0.5.
            const double edge = fade > 0.0
                ? std::min({1.0, double(i) / fade, double(perNote - 1 - i) / fade})
                : 1.0;
            samples.push_back(float(0.5 * edge * std::sin(phase)));
            phase += step;
        }
    }
    return samples;
}

std::vector<float> clickSamples(
    const std::vector<double> &timesSeconds, double seconds, int sampleRate)
{
    // The burst's envelope falls by e every 200 samples at 44.1 kHz.
    constexpr double kDecaySeconds = 200.0 / 44100.0;
    std::vector<float> samples(std::size_t(seconds * sampleRate), 0.0f);
    const std::size_t burst = std::size_t(sampleRate / 50);
    for (const double at : timesSeconds) {
        if (at < 0.0)
            continue;
        const std::size_t start = std::size_t(at * sampleRate);
        // A burst running past the end is cut short. Samples are assigned, not summed, so a later
        // entry overwrites an overlapping one.
        for (std::size_t i = 0; i < burst && start + i < samples.size(); ++i) {
            const double t = double(i) / sampleRate;
            samples[start + i]
                = float(0.8 * std::exp(-t / kDecaySeconds) * std::sin(2.0 * M_PI * 1000.0 * t));
        }
    }
    return samples;
}

std::vector<float> clickTrackSamples(double bpm, double seconds, int sampleRate)
{
    std::vector<double> times;
    const double period = 60.0 / bpm;
    // A bpm of zero or less yields no clicks, only silence. At 120 bpm over 2 s they fall at 0.25,
    // 0.75, 1.25 and 1.75.
    for (double at = 0.25; bpm > 0.0 && at < seconds; at += period)
        times.push_back(at);
    return clickSamples(times, seconds, sampleRate);
}
