#include "PianoNotePlayer.h"

namespace qov {

PianoNotePlayer::PianoNotePlayer(const juce::File &file, int blockSize, double sampleRate)
{
    if (!file.loadFileAsData(m_fileData) || m_fileData.getSize() == 0)
        return;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader(
        formats.createReaderFor(std::make_unique<juce::MemoryInputStream>(m_fileData, false)));
    if (!reader)
        return;
    const double fileRate = reader->sampleRate;
    m_readerSource = std::make_unique<juce::AudioFormatReaderSource>(reader.release(), true);
    m_readerSource->setLooping(false);
    setSource(m_readerSource.get(), 0, nullptr, fileRate, 2);

    if (!(sampleRate > 0.0))
        sampleRate = (fileRate > 0.0 && fileRate != kDefaultRate) ? fileRate : kDefaultRate;
    // Prepared at once in every case: an unprepared transport would correct the file's rate
    // against JUCE's default of 44.1 kHz and play the note off pitch.
    juce::AudioTransportSource::prepareToPlay(juce::jmax(1, blockSize), sampleRate);
    m_preparedRate.store(sampleRate, std::memory_order_release);
}

PianoNotePlayer::~PianoNotePlayer()
{
    setSource(nullptr);
}

void PianoNotePlayer::prepareToPlay(int blockSize, double sampleRate)
{
    if (sampleRate == m_preparedRate.load(std::memory_order_acquire) || !(sampleRate > 0.0))
        return;
    std::lock_guard<std::mutex> guard(m_prepareMutex);
    if (sampleRate == m_preparedRate.load(std::memory_order_acquire))
        return;
    juce::AudioTransportSource::prepareToPlay(juce::jmax(1, blockSize), sampleRate);
    m_preparedRate.store(sampleRate, std::memory_order_release);
}

void PianoNotePlayer::start()
{
    if (isLoaded())
        m_startPending.store(true, std::memory_order_release);
}

void PianoNotePlayer::stop()
{
    m_startPending.store(false, std::memory_order_release);
    juce::AudioTransportSource::stop();
}

void PianoNotePlayer::getNextAudioBlock(const juce::AudioSourceChannelInfo &info)
{
    if (m_startPending.exchange(false, std::memory_order_acq_rel)) {
        setPosition(0.0);
        juce::AudioTransportSource::start();
    }
    // A block that starts with the transport stopped fades out what was playing or stays
    // silent; after it the player is silent until the next start.
    const bool stoppedBefore = !isPlaying();
    juce::AudioTransportSource::getNextAudioBlock(info);
    m_silent.store(stoppedBefore && !isPlaying(), std::memory_order_release);
}

} // namespace qov
