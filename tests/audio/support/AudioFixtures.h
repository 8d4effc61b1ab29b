#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace qovtest {

// A fresh folder below the test run's temporary folder, removed with the object.
class TempFolder
{
public:
    TempFolder()
    {
        static int counter = 0;
        std::error_code error;
        m_path = std::filesystem::temp_directory_path(error)
            / ("qov-audio-fixture-" + std::to_string(++counter));
        std::filesystem::remove_all(m_path, error);
        std::filesystem::create_directories(m_path, error);
    }
    ~TempFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    std::string path() const { return m_path.string(); }
    std::string file(const std::string &name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// A WAV writer on path, replacing any file there; null when either cannot be made.
inline std::unique_ptr<juce::AudioFormatWriter> createWavWriter(
    const std::string &path, double sampleRate, int channels, int bitsPerSample)
{
    const juce::File file(path);
    if (file.exists() && !file.deleteFile())
        return nullptr;
    std::unique_ptr<juce::OutputStream> stream = file.createOutputStream();
    if (!stream)
        return nullptr;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(
        stream.get(), sampleRate, static_cast<unsigned int>(channels), bitsPerSample, {}, 0));
    if (writer)
        stream.release(); // the writer owns it now
    return writer;
}

// A mono 16-bit WAV file holding a sine at half scale.
inline bool writeSineWav(
    const std::string &path, double frequency, double sampleRate, double seconds)
{
    const std::unique_ptr<juce::AudioFormatWriter> writer
        = createWavWriter(path, sampleRate, 1, 16);
    if (!writer)
        return false;
    const int length = static_cast<int>(sampleRate * seconds);
    juce::AudioBuffer<float> buffer(1, length);
    for (int i = 0; i < length; ++i)
        buffer.setSample(0, i,
            static_cast<float>(0.5
                * std::sin(2.0 * juce::MathConstants<double>::pi * frequency * i / sampleRate)));
    return writer->writeFromAudioSampleBuffer(buffer, 0, length);
}

// The fundamental near expected (within ±20 %), from the autocorrelation's highest peak.
inline double estimateFrequency(
    const std::vector<float> &signal, double sampleRate, double expected)
{
    const double period = sampleRate / expected;
    const int lowLag = static_cast<int>(period / 1.2);
    const int highLag = static_cast<int>(period * 1.2) + 1;
    const auto correlation = [&](int lag) {
        double sum = 0.0;
        for (std::size_t i = 0; i + lag < signal.size(); ++i)
            sum += static_cast<double>(signal[i]) * signal[i + lag];
        return sum;
    };
    int bestLag = lowLag;
    double best = correlation(lowLag);
    for (int lag = lowLag + 1; lag <= highLag; ++lag) {
        const double value = correlation(lag);
        if (value > best) {
            best = value;
            bestLag = lag;
        }
    }
    // A parabola through the peak and its neighbours gives the lag between samples.
    const double before = correlation(bestLag - 1);
    const double after = correlation(bestLag + 1);
    const double curvature = before - 2.0 * best + after;
    const double shift = curvature != 0.0 ? 0.5 * (before - after) / curvature : 0.0;
    return sampleRate / (bestLag + shift);
}

} // namespace qovtest
