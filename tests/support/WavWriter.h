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

// Sines of the MIDI notes at half of full scale, secondsPerNote each, one after another, the
// phase running on across the notes. With fadeMs each note is a tone of its own: it starts at
// phase 0 and fades in and out over that long, so that every onset is clean.
std::vector<float> melodySamples(
    const std::vector<int> &midiNotes, double secondsPerNote, int sampleRate, double fadeMs = 0.0);
// seconds of silence with a click (a 20 ms decaying 1 kHz burst) at each of the times.
std::vector<float> clickSamples(
    const std::vector<double> &timesSeconds, double seconds, int sampleRate);
// The clicks of a steady beat: the first at 0.25 s, then one every 60 / bpm seconds.
std::vector<float> clickTrackSamples(double bpm, double seconds, int sampleRate);
