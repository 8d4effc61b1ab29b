#pragma once

// Small WAV files of known content for audio tests (no engine, no JUCE).

#include <QString>

#include <vector>

enum class WavFormat { Pcm16, Float32 };

// Writes the channels (equal lengths, 1 or more) interleaved; false when the file cannot be
// written (nothing is left behind then).
bool writeWav(const QString &path, const std::vector<std::vector<float>> &channels, int sampleRate,
    WavFormat format = WavFormat::Pcm16);

struct SineSpec
{
    double frequency = 440.0; // Hz
    double amplitude = 0.5; // linear, of full scale
    double seconds = 1.0;
    int sampleRate = 48000;
    int channels = 1; // every channel the same sine
    WavFormat format = WavFormat::Pcm16;
};

// The samples of one channel of the sine.
std::vector<float> sineSamples(const SineSpec &spec);
bool writeSineWav(const QString &path, const SineSpec &spec);
