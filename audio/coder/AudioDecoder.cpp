#include "coder/AudioDecoder.h"

#include "AudioData.h"
#include "DebugLog.h"
#include "FilePath.h"
#include "HugePages.h"
#include "coder/AudioHeaderWalk.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <iostream>
#include <mutex>
#include <new>
#include <string>

namespace qov {

namespace {

// The decoder's messages are bare lines, written whole so that threads never interleave.
void writeLine(const std::string &text)
{
    const std::string line = text + '\n';
    std::cout.write(line.data(), static_cast<std::streamsize>(line.size()));
    std::cout.flush();
}

// Caps on what FFmpeg reads and buffers to recognise a file (its largest probe buffer) and to
// find its streams' format (a fifth of its default), set here so that no library default
// raises them: an audio stream states its format within its first frames.
constexpr const char *kFormatProbeBytes = "1048576";
constexpr const char *kStreamProbeBytes = "1048576";

// No single FFmpeg buffer may exceed this (its default is 2 GiB). Beside the header walk, it
// stops a stated length that the walk does not know from sizing an allocation; audio needs far
// less, even a day-long file's index.
constexpr size_t kFfmpegMaxAllocBytes = 128 * 1024 * 1024;

void limitFfmpegAllocations()
{
    static std::once_flag once;
    std::call_once(once, [] { av_max_alloc(kFfmpegMaxAllocBytes); });
}

enum class OpenResult { opened, refused, failed };

// Opens the container of a local file. Its headers are walked first, since FFmpeg sizes some
// buffers from what ID3v2 tags and WAV chunks state: a file stating more than it holds is
// refused, with its reason written, before FFmpeg reads any of it. Anything but a regular file
// fails unopened: FFmpeg would wait in its open of a FIFO for a writer that never comes.
OpenResult openInput(const std::string &path, AVFormatContext **context)
{
    if (!isRegularFile(path))
        return OpenResult::failed;
    limitFfmpegAllocations();
    const AudioHeaderWalk walk = AudioHeaderWalk::walkFile(path);
    if (walk.refused()) {
        writeLine(walk.message());
        return OpenResult::refused;
    }
    AVDictionary *options = nullptr;
    // Only the local file named: no other protocol, whatever the path looks like.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "formatprobesize", kFormatProbeBytes, 0);
    av_dict_set(&options, "probesize", kStreamProbeBytes, 0);
    const std::string url = "file:" + path;
    const int opened = avformat_open_input(context, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) {
        *context = nullptr;
        return OpenResult::failed;
    }
    return OpenResult::opened;
}

} // namespace

AudioDecoder::AudioDecoder() = default;

AudioDecoder::~AudioDecoder()
{
    close();
}

bool AudioDecoder::open(const std::string &path, int requestedFormat)
{
    close();
    if (requestedFormat != kSampleFormatFloat) {
        writeLine("Could not support sampleFormat " + std::to_string(requestedFormat));
        return false;
    }

    switch (openInput(path, &formatContext)) {
    case OpenResult::opened:
        break;
    case OpenResult::refused:
        return false;
    case OpenResult::failed:
        writeLine("Could not open source file");
        return false;
    }
    if (avformat_find_stream_info(formatContext, nullptr) < 0) {
        writeLine("Could not find stream information");
        close();
        return false;
    }
    streamIndex = av_find_best_stream(formatContext, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (streamIndex < 0 || !codec) {
        writeLine("Could not find stream in input file");
        close();
        return false;
    }
    const AVStream *stream = formatContext->streams[streamIndex];
    codecContext = avcodec_alloc_context3(codec);
    if (!codecContext) {
        QOV_SDK_LOG << "Failed to allocate the codec context";
        close();
        return false;
    }
    if (avcodec_parameters_to_context(codecContext, stream->codecpar) < 0) {
        writeLine("Failed to copy codec parameters to decoder context");
        close();
        return false;
    }
    codecContext->pkt_timebase = stream->time_base;
    if (avcodec_open2(codecContext, codec, nullptr) < 0) {
        writeLine("Failed to open codec");
        close();
        return false;
    }

    channelCount = codecContext->ch_layout.nb_channels;
    sampleRate = codecContext->sample_rate;
    sampleFormat = requestedFormat;
    // Without both the samples cannot be laid out or played.
    if (channelCount <= 0 || sampleRate <= 0.0) {
        writeLine("Invalid audio format, channelCount " + std::to_string(channelCount)
            + ", sampleRate " + std::to_string(codecContext->sample_rate));
        close();
        return false;
    }
    // Some decoders settle their format only with the first frame; the read sets the
    // resampler up then.
    if (codecContext->sample_fmt != AV_SAMPLE_FMT_NONE && codecContext->sample_fmt != sampleFormat
        && !setUpResampler(codecContext->sample_fmt, codecContext->sample_rate, channelCount)) {
        close();
        return false;
    }
    return true;
}

bool AudioDecoder::setUpResampler(int inputFormat, int inputRate, int inputChannels)
{
    swr_free(&resampler);
    resamplerInputFormat = -1;
    resamplerInputRate = -1;
    resamplerInputChannels = -1;
    const int rate = static_cast<int>(sampleRate);
    if (inputFormat == sampleFormat && inputRate == rate && inputChannels == channelCount)
        return true;
    AVChannelLayout inputLayout;
    AVChannelLayout outputLayout;
    av_channel_layout_default(&inputLayout, inputChannels);
    av_channel_layout_default(&outputLayout, channelCount);
    const int allocated
        = swr_alloc_set_opts2(&resampler, &outputLayout, static_cast<AVSampleFormat>(sampleFormat),
            rate, &inputLayout, static_cast<AVSampleFormat>(inputFormat), inputRate, 0, nullptr);
    av_channel_layout_uninit(&inputLayout);
    av_channel_layout_uninit(&outputLayout);
    if (allocated < 0 || !resampler) {
        swr_free(&resampler);
        writeLine("Could not allocate resample context");
        return false;
    }
    if (swr_init(resampler) < 0) {
        swr_free(&resampler);
        writeLine("Could not init SwrContext");
        return false;
    }
    resamplerInputFormat = inputFormat;
    resamplerInputRate = inputRate;
    resamplerInputChannels = inputChannels;
    return true;
}

std::int64_t AudioDecoder::readAllFrame(float **out)
{
    if (out)
        *out = nullptr;
    const std::int64_t count = decodeAll(false);
    if (count > 0 && out)
        *out = samples.data();
    return count;
}

std::int64_t AudioDecoder::decodedCount() const
{
    if (!planarOutput)
        return static_cast<std::int64_t>(samples.size());
    return planes.empty() ? 0 : static_cast<std::int64_t>(planes[0].size()) * channelCount;
}

void AudioDecoder::dropOutput()
{
    std::vector<float>().swap(samples);
    std::vector<std::vector<float>>().swap(planes);
    if (planarOutput)
        planes.resize(static_cast<std::size_t>(std::max(channelCount, 0)));
}

bool AudioDecoder::reserveOutput(std::int64_t total)
{
    try {
        if (!planarOutput) {
            samples.reserve(static_cast<std::size_t>(total));
            adviseHugePages(samples.data(), samples.capacity() * sizeof(float));
        } else {
            for (std::vector<float> &plane : planes) {
                plane.reserve(static_cast<std::size_t>(total / channelCount));
                adviseHugePages(plane.data(), plane.capacity() * sizeof(float));
            }
        }
    } catch (const std::bad_alloc &) {
        writeLine("Calloc " + std::to_string(total) + " size buffer failed");
        dropOutput();
        return false;
    }
    return true;
}

std::int64_t AudioDecoder::decodeAll(bool planar)
{
    if (!codecContext)
        return 0;
    av_frame_free(&frame); // a repeated call must not leak the first one's
    av_packet_free(&packet);
    frame = av_frame_alloc();
    if (!frame) {
        writeLine("Error allocating an audio frame");
        close();
        return 0;
    }
    packet = av_packet_alloc();
    if (!packet) {
        writeLine("Error allocating an audio packet");
        close();
        return 0;
    }

    // The stated duration is only a first guess at the size: files without a length header
    // (VBR MP3 without its info frame) state less than they hold, so the buffer grows.
    planarOutput = planar;
    dropOutput();
    const std::int64_t duration = getDuration();
    if (duration > 0) {
        const double frames = static_cast<double>(codecContext->sample_rate)
            * static_cast<double>(duration) / 1000000.0;
        // A header may state anything: the guess is also bounded by what the file's bytes
        // can plausibly expand to (low-rate Opus is near 128 samples a byte).
        const std::int64_t fileBytes = formatContext->pb ? avio_size(formatContext->pb) : -1;
        const double plausible = fileBytes > 0 ? static_cast<double>(fileBytes) * 256.0 : 0.0;
        const std::int64_t total = static_cast<std::int64_t>(
            std::min({frames * channelCount, plausible, static_cast<double>(kMaxSampleCount)}));
        if (!reserveOutput(total))
            return 0;
    }

    bool ok = true;
    while (ok) {
        if (av_read_frame(formatContext, packet) < 0)
            break; // the end of the file, or a read error that ends it the same way
        if (packet->stream_index == streamIndex) {
            if (avcodec_send_packet(codecContext, packet) < 0)
                writeLine("Error submitting a packet for decoding");
            else
                ok = takeFrames();
        }
        av_packet_unref(packet);
    }
    if (ok) {
        if (avcodec_send_packet(codecContext, nullptr) < 0)
            writeLine("Error submitting a packet for decoding");
        else
            ok = takeFrames();
    }
    if (ok)
        ok = flushResampler();
    const std::int64_t decoded = decodedCount();
    if (!ok && decoded == 0)
        return 0;
    if (decoded == 0) {
        writeLine("No audio decoded");
        return 0;
    }
    return decoded;
}

// Takes every frame the decoder has ready. False ends the read: a decoder error (what was
// decoded so far is kept) or a limit reached.
bool AudioDecoder::takeFrames()
{
    for (;;) {
        const int received = avcodec_receive_frame(codecContext, frame);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0) {
            writeLine("Error during decoding");
            return false;
        }
        const bool appended = appendFrame();
        av_frame_unref(frame);
        if (!appended)
            return false;
    }
}

bool AudioDecoder::appendFrame()
{
    if (frame->nb_samples <= 0)
        return true;
    // MP3 or AAC files joined end to end change rate or channels midway; one interleaved
    // buffer at one rate needs every frame in the format open found.
    const int frameChannels = frame->ch_layout.nb_channels;
    const int frameRate = frame->sample_rate > 0 ? frame->sample_rate : codecContext->sample_rate;
    const bool direct = frame->format == sampleFormat && frameRate == static_cast<int>(sampleRate)
        && frameChannels == channelCount;
    const bool sameInput = frame->format == resamplerInputFormat && frameRate == resamplerInputRate
        && frameChannels == resamplerInputChannels;
    if (direct ? resampler != nullptr : !sameInput) {
        if (!flushResampler() || !setUpResampler(frame->format, frameRate, frameChannels))
            return false;
    }
    if (direct) {
        return appendSamples(reinterpret_cast<const float *>(frame->data[0]),
            static_cast<std::int64_t>(frame->nb_samples) * channelCount);
    }
    // Room for what the resampler still holds plus this frame at the output rate.
    const int room = swr_get_out_samples(resampler, frame->nb_samples);
    if (room < 0) {
        writeLine("Error during decoding");
        return false;
    }
    if (!reserveConvertBuffer(room))
        return false;
    auto *target = reinterpret_cast<std::uint8_t *>(convertBuffer.data());
    const int converted = swr_convert(resampler, &target, room,
        const_cast<const std::uint8_t **>(frame->extended_data), frame->nb_samples);
    if (converted < 0) {
        writeLine("Error during decoding");
        return false;
    }
    return appendSamples(convertBuffer.data(), static_cast<std::int64_t>(converted) * channelCount);
}

// Room for frameCount converted frames. A frame at a tiny rate converts to a huge one, so
// the room is held to the result's limit before anything is allocated.
bool AudioDecoder::reserveConvertBuffer(int frameCount)
{
    const std::int64_t needed = static_cast<std::int64_t>(frameCount) * channelCount;
    if (needed > kMaxSampleCount - decodedCount()) {
        writeLine("Audio longer than " + std::to_string(kMaxSampleCount) + " samples");
        dropOutput();
        return false;
    }
    if (convertBuffer.size() < static_cast<std::size_t>(needed)) {
        try {
            convertBuffer.resize(static_cast<std::size_t>(needed));
        } catch (const std::bad_alloc &) {
            writeLine("Malloc temp buffer failed");
            return false;
        }
    }
    return true;
}

bool AudioDecoder::flushResampler()
{
    if (!resampler)
        return true;
    const int room = swr_get_out_samples(resampler, 0);
    if (room <= 0)
        return true;
    if (!reserveConvertBuffer(room))
        return false;
    auto *target = reinterpret_cast<std::uint8_t *>(convertBuffer.data());
    const int converted = swr_convert(resampler, &target, room, nullptr, 0);
    if (converted < 0) {
        writeLine("Error during decoding");
        return false;
    }
    return appendSamples(convertBuffer.data(), static_cast<std::int64_t>(converted) * channelCount);
}

bool AudioDecoder::appendSamples(const float *data, std::int64_t count)
{
    if (count <= 0)
        return true;
    const std::int64_t size = decodedCount();
    if (count > kMaxSampleCount - size) {
        writeLine("Audio longer than " + std::to_string(kMaxSampleCount) + " samples");
        dropOutput();
        return false;
    }
    if (planarOutput)
        return appendPlanar(data, count / channelCount);
    const std::int64_t needed = size + count;
    if (needed > static_cast<std::int64_t>(samples.capacity())) {
        // Grow by half again, never past the limit, so that a long file does not reallocate
        // for every frame.
        const std::int64_t grown = std::min(kMaxSampleCount,
            std::max(needed, static_cast<std::int64_t>(samples.capacity()) * 3 / 2 + 4096));
        try {
            samples.reserve(static_cast<std::size_t>(grown));
        } catch (const std::bad_alloc &) {
            writeLine("Calloc " + std::to_string(grown) + " size buffer failed");
            dropOutput();
            return false;
        }
        adviseHugePages(samples.data() + size, (samples.capacity() - size) * sizeof(float));
    }
    samples.insert(samples.end(), data, data + count);
    return true;
}

bool AudioDecoder::appendPlanar(const float *data, std::int64_t frameCount)
{
    const int channels = channelCount;
    for (int c = 0; c < channels; ++c) {
        std::vector<float> &plane = planes[static_cast<std::size_t>(c)];
        const auto size = static_cast<std::int64_t>(plane.size());
        const std::int64_t needed = size + frameCount;
        if (needed > static_cast<std::int64_t>(plane.capacity())) {
            // As the interleaved buffer grows, per channel.
            const std::int64_t grown = std::min(kMaxSampleCount / channels,
                std::max(needed, static_cast<std::int64_t>(plane.capacity()) * 3 / 2 + 4096));
            try {
                plane.reserve(static_cast<std::size_t>(grown));
            } catch (const std::bad_alloc &) {
                writeLine("Calloc " + std::to_string(grown * channels) + " size buffer failed");
                dropOutput();
                return false;
            }
            adviseHugePages(plane.data() + size, (plane.capacity() - size) * sizeof(float));
        }
        // Gathered in a small buffer that stays in the cache, then appended in one pass: a
        // resize would first fill the fresh memory with zeros.
        if (planeScratch.size() < static_cast<std::size_t>(frameCount))
            planeScratch.resize(static_cast<std::size_t>(frameCount));
        float *gathered = planeScratch.data();
        const float *source = data + c;
        for (std::int64_t i = 0; i < frameCount; ++i, source += channels)
            gathered[i] = *source;
        plane.insert(plane.end(), gathered, gathered + frameCount);
    }
    return true;
}

double AudioDecoder::probeStatedDuration(const std::string &path)
{
    AVFormatContext *context = nullptr;
    if (openInput(path, &context) != OpenResult::opened)
        return 0.0;
    double seconds = 0.0;
    // Most headers state the stream's length (WAV from its data size, Ogg from its last page);
    // probing the stream information would read and decode packets for nothing.
    int stream = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream >= 0 && context->streams[stream]->duration > 0
        && context->streams[stream]->time_base.den > 0) {
        const AVStream *audio = context->streams[stream];
        seconds = static_cast<double>(audio->duration) * av_q2d(audio->time_base);
    } else if (avformat_find_stream_info(context, nullptr) >= 0) {
        stream = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (stream >= 0 && context->duration > 0)
            seconds = static_cast<double>(context->duration) / AV_TIME_BASE;
    }
    avformat_close_input(&context);
    return seconds > 0.0 && seconds < 1e9 ? seconds : 0.0;
}

std::int64_t AudioDecoder::getDuration() const
{
    return formatContext ? formatContext->duration : 0;
}

void AudioDecoder::close()
{
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&resampler);
    avcodec_free_context(&codecContext);
    if (formatContext)
        avformat_close_input(&formatContext);
    codec = nullptr;
    streamIndex = -1;
    resamplerInputFormat = -1;
    resamplerInputRate = -1;
    resamplerInputChannels = -1;
    std::vector<float>().swap(samples);
    std::vector<std::vector<float>>().swap(planes);
    std::vector<float>().swap(planeScratch);
    std::vector<float>().swap(convertBuffer);
}

std::unique_ptr<AudioData> AudioDecoder::readAudioData()
{
    if (decodeAll(true) <= 0)
        return nullptr;
    auto data = std::make_unique<AudioData>();
    data->frameCount = planes.empty() ? 0 : planes[0].size();
    // The buffers move over whole: a copy would touch as many fresh pages again.
    data->channels = std::move(planes);
    planes.clear();
    data->channelCount = channelCount;
    data->sampleRate = sampleRate;
    return data;
}

} // namespace qov
