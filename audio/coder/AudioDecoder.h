#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVCodec;
struct SwrContext;
struct AVPacket;
struct AVFrame;

namespace qov {

struct AudioData;

// Reads a whole audio file that FFmpeg can demultiplex and decode into one buffer of
// interleaved 32-bit float samples at the file's own rate and channel count. Messages are
// bare lines on standard output. Not thread-safe: each caller uses its own decoder.
//
// Order: open, readAllFrame once, copy what is needed, close.
class AudioDecoder
{
public:
    // FFmpeg's AV_SAMPLE_FMT_FLT: the one format the result buffer holds.
    static constexpr int kSampleFormatFloat = 3;
    // The most samples (all channels together) one file may decode to: 2 GB of floats, over
    // 80 minutes of stereo at 48 kHz. Bounds what a hostile file can make the engine allocate.
    static constexpr std::int64_t kMaxSampleCount = 500'000'000;

    AudioDecoder();
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder &) = delete;
    AudioDecoder &operator=(const AudioDecoder &) = delete;

    // Opens the file (UTF-8 path, local regular files only: a FIFO or a device fails as a
    // missing file does, unopened) and its best audio stream. sampleFormat is the requested
    // output format; only interleaved float (3) is accepted. A file whose ID3v2 tags or WAV
    // chunks state more bytes than it holds is refused before FFmpeg reads it
    // (AudioHeaderWalk), its reason written. On failure everything is closed again.
    bool open(const std::string &path, int sampleFormat);

    // Decodes every audio packet and hands out the result (owned by the decoder, valid until
    // close). Returns the number of samples, all channels together, always whole frames;
    // 0 when nothing was decoded or the read failed. The container's stated duration only
    // sizes the first allocation: audio beyond it is kept. Frames whose rate or channel count
    // differ from what open found (streams joined from different files) are converted to it.
    std::int64_t readAllFrame(float **samples);

    // The same decode into an AudioData of its own (the file's channels and rate), one buffer
    // per channel, decoded straight into them and handed over: the decoder holds no samples
    // afterwards. Null when nothing was decoded.
    std::unique_ptr<AudioData> readAudioData();

    // The container's stated duration in microseconds (AV_NOPTS_VALUE when it states none);
    // 0 when closed. Decodes nothing.
    std::int64_t getDuration() const;

    // The duration in seconds that the file (UTF-8 path, local files only) states for its best
    // audio stream, read without opening a codec: from the stream's header when it states one,
    // else from the container's stream information. 0 when the file cannot be opened or is
    // refused as open refuses it, holds no audio stream or states no duration. Decodes nothing.
    static double probeStatedDuration(const std::string &path);

    // Releases everything, the result buffer included. Safe to call twice.
    void close();

    int getChannelCount() const { return channelCount; }
    double getSampleRate() const { return sampleRate; }
    int getSampleFormat() const { return sampleFormat; }

private:
    // Decodes every packet: interleaved into samples, or one buffer per channel into planes
    // when planar. Returns the samples decoded, all channels together.
    std::int64_t decodeAll(bool planar);
    std::int64_t decodedCount() const;
    // Frees what was decoded; planar output keeps one empty buffer per channel.
    void dropOutput();
    bool reserveOutput(std::int64_t total);
    bool appendPlanar(const float *data, std::int64_t frameCount);
    bool setUpResampler(int inputFormat, int inputRate, int inputChannels);
    bool takeFrames();
    bool appendFrame();
    bool reserveConvertBuffer(int frameCount);
    bool appendSamples(const float *data, std::int64_t count);
    bool flushResampler();

    AVFormatContext *formatContext = nullptr;
    AVCodecContext *codecContext = nullptr;
    const AVCodec *codec = nullptr;
    SwrContext *resampler = nullptr;
    AVPacket *packet = nullptr;
    AVFrame *frame = nullptr;
    std::int32_t channelCount = 2;
    double sampleRate = 48000.0;
    std::int32_t sampleFormat = kSampleFormatFloat;
    std::int32_t streamIndex = -1;
    std::vector<float> samples;
    bool planarOutput = false;
    std::vector<std::vector<float>> planes;
    std::vector<float> planeScratch; // one frame's channel on its way into planes

    // What the resampler converts from; -1 without one.
    int resamplerInputFormat = -1;
    int resamplerInputRate = -1;
    int resamplerInputChannels = -1;
    std::vector<float> convertBuffer;
};

} // namespace qov
