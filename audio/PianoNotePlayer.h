#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace qov {

// One recorded piano note. The file is read into memory when the player is made, so the
// render thread never touches the disk; the transport resamples it to the rate it is
// prepared for and gives at most two channels, without looping.
//
// start() may come from any thread: the render thread carries it out at its next block, so
// neither side ever waits for the other.
class PianoNotePlayer : public juce::AudioTransportSource
{
public:
    static constexpr int kDefaultBlockSize = 1024;
    static constexpr double kDefaultRate = 48000.0;

    // Application thread. Reads the file with the basic audio formats and prepares the
    // transport at once for blockSize and sampleRate (0: the file's own rate, or 48000 Hz
    // when that is the file's rate). isLoaded() tells whether a reader accepted the file.
    explicit PianoNotePlayer(
        const juce::File &file, int blockSize = kDefaultBlockSize, double sampleRate = 0.0);
    ~PianoNotePlayer() override;

    // Any thread.
    bool isLoaded() const { return m_readerSource != nullptr; }
    double getPreparedRate() const { return m_preparedRate.load(std::memory_order_acquire); }

    // Any thread. Prepares again only when the rate differs from the last one (a change of
    // block size alone does not); steady calls cost one atomic read.
    void prepareToPlay(int blockSize, double sampleRate) override;

    // Any thread. Plays the sample from its beginning, also when it already sounds.
    void start();
    // Application thread. Stops the transport; waits (up to a second) for the render thread
    // to fade the note out.
    void stop();

    // Render thread. Carries out a pending start, then renders.
    void getNextAudioBlock(const juce::AudioSourceChannelInfo &info) override;
    // Any thread. Whether its next block is certain to be silent: no start pending, and a
    // block has run since the transport stopped (so any fade-out after a stop is done). A
    // silent player need not be rendered.
    bool isSilent() const
    {
        return !m_startPending.load(std::memory_order_acquire)
            && m_silent.load(std::memory_order_acquire);
    }

private:
    juce::MemoryBlock m_fileData;
    std::unique_ptr<juce::AudioFormatReaderSource> m_readerSource;
    std::atomic<double> m_preparedRate {kDefaultRate};
    std::atomic<bool> m_startPending {false};
    std::atomic<bool> m_silent {true};
    std::mutex m_prepareMutex;
};

} // namespace qov
