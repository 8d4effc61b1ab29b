#pragma once

#include <cstdint>
#include <string>

struct AVFormatContext;
struct SwrContext;
struct AVStream;
struct AVCodec;
struct AVCodecContext;
struct AVAudioFifo;

namespace qov {

// The format of one side of an encoder. sampleFormat holds an FFmpeg AVSampleFormat value:
// 1 interleaved 16-bit integer, 2 interleaved 32-bit integer, 3 interleaved float, 8 planar
// float.
struct AudioProperties
{
    std::int32_t channelCount = 2;
    double sampleRate = 48000.0;
    std::int32_t sampleFormat = 3;

    // Any thread. The encoder's output settings for a file extension (without the dot, exact
    // case), a channel count, a rate and a bit depth; the defaults when the request is invalid
    // or beyond stereo / 16 to 32 bits.
    void getOutputAudioProperties(
        const std::string &extension, int channelCount, double sampleRate, int bitDepth);
};

// Any thread. The text after the last "." of a path, case kept ("WAV" names no format the
// encoder knows); empty when there is none.
std::string extensionOf(const std::string &path);

// Writes float audio to a file with FFmpeg: "wav", "flac", "mp3", "m4a" or "ogg" (Opus) by
// the path's extension. Blocks of any length at the caller's rate and channel count are
// converted, queued and encoded in whole codec frames. Not thread-safe: one thread at a time.
//
// Order: construct, set bitRate, open, writeAudioBuffer any number of times, one
// writeAudioBuffer with flush, close. After close, hasFailed() tells whether any conversion,
// encode or write went wrong (the file is then incomplete and the caller should remove it).
class AudioEncoder
{
public:
    AudioEncoder();
    ~AudioEncoder();
    AudioEncoder(const AudioEncoder &) = delete;
    AudioEncoder &operator=(const AudioEncoder &) = delete;

    // Creates the file and writes its header. The output rate and format become the nearest
    // the codec supports (see getOutputProperties()). On failure nothing stays open and the
    // file it created is removed.
    bool open(std::string path, const AudioProperties &inputProperties,
        const AudioProperties &outputProperties);

    // data: channel pointers as the input format needs them (one pointer for interleaved
    // samples); channelCount must be the input's. With flush, the data is ignored and
    // everything still queued is encoded, so the file holds round(frames in × output rate ÷
    // input rate) frames.
    void writeAudioBuffer(const float *const *data, int channelCount, int frameCount, bool flush);

    // Writes the trailer (unless cancelled), closes the file and frees everything.
    void close();

    bool isOpen() const { return isOpened; }
    // True once anything since open failed; stays true until the next open.
    bool hasFailed() const { return failed; }
    // What the file gets, as settled by open.
    const AudioProperties &getOutputProperties() const { return outputProperties; }

    // Given to the codec; set before open. Bits per second.
    std::int64_t bitRate = 192000;
    // Set from outside (a cancelled export): close then leaves the trailer out. Cleared by
    // close.
    bool isCancelled = false;

private:
    bool failOpen(const std::string &line);
    void drain();
    bool queueSamples(std::uint8_t **samples, int count);
    // Sends sampleCount samples from the FIFO, padded with silence to frameSampleCount.
    bool encodeFrame(int sampleCount, int frameSampleCount);
    bool receivePackets();
    std::uint8_t **allocateSamples(std::int64_t count) const;
    static void freeSamples(std::uint8_t **samples);
    void releaseAll();

    AVFormatContext *formatContext = nullptr;
    SwrContext *resampler = nullptr;
    AVStream *stream = nullptr;
    const AVCodec *codec = nullptr;
    AVCodecContext *codecContext = nullptr;
    bool isOpened = false;
    AudioProperties inputProperties;
    AudioProperties outputProperties;
    AVAudioFifo *fifo = nullptr;
    std::int64_t nextPts = 0;

    // What a failed open removes; empty when nothing may be removed.
    std::string openedPath;
    std::int64_t inputFrames = 0;
    std::int64_t convertedFrames = 0;
    bool drained = false;
    bool failed = false;
};

} // namespace qov
