/*
 * Turns blocks of PCM audio into an encoded file through a chain of FFmpeg stages: resampler,
 * sample FIFO, codec, muxer. open settles format and rate against the codec and builds the chain;
 * writeAudioBuffer pushes a block through it and leaves any partial codec frame in the FIFO. A
 * flush empties the resampler and FIFO and trims or pads the total to the length computed from the
 * input count. The sample counters shared by these steps decide that length and the timestamps.
 * Errors while writing are collected in one flag, which is final only after close, because closing
 * the file can itself report a write error.
 */
#include "coder/AudioEncoder.h"

#include "DebugLog.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <system_error>

namespace qov {

namespace {

// The encoder's messages are plain lines on standard output, without the log prefix.
void printLine(const std::string &text)
{
    // Text and newline are joined first and go out in one write, so other output is less likely to
    // land inside the line.
    const std::string line = text + '\n';
    std::cout.write(line.data(), static_cast<std::streamsize>(line.size()));
    std::cout.flush();
}

void printToStandardError(const char *text)
{
    std::fputs(text, stderr);
    std::fflush(stderr);
}

// av_strerror fills the buffer with a generic text even for a code it does not know, so its result
// needs no check.
std::string errorText(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

// The later casts rely on these ranges: a rate from 1.0 to below the int maximum converts to a
// non-zero int, and a format inside the enum converts to AVSampleFormat. isfinite rejects NaN and
// infinity, and the lower bound on the format rejects AV_SAMPLE_FMT_NONE, which is -1.
bool isValid(const AudioProperties &properties)
{
    return properties.channelCount > 0 && properties.channelCount <= 64
        && std::isfinite(properties.sampleRate) && properties.sampleRate >= 1.0
        && properties.sampleRate < static_cast<double>(std::numeric_limits<int>::max())
        && properties.sampleFormat >= 0 && properties.sampleFormat < AV_SAMPLE_FMT_NB;
}

// The codec for an extension (exact case); null after its line when there is none. An
// extension of no supported kind gives null without a line: open then fails at the codec.
const AVCodec *chooseCodec(const std::string &extension, int sampleFormat)
{
    if (extension == "wav") {
        AVCodecID id = AV_CODEC_ID_NONE;
        // For WAV the sample format picks the codec, since each PCM encoder stores one layout of
        // bytes. Planar formats share the case of their interleaved twin: S16P gives pcm_s16le,
        // and supportedSampleFormat then changes the format to S16. 32-bit integer samples are
        // stored as 24-bit.
        switch (sampleFormat) {
        case AV_SAMPLE_FMT_S16:
        case AV_SAMPLE_FMT_S16P:
            id = AV_CODEC_ID_PCM_S16LE;
            break;
        case AV_SAMPLE_FMT_S32:
        case AV_SAMPLE_FMT_S32P:
            id = AV_CODEC_ID_PCM_S24LE;
            break;
        case AV_SAMPLE_FMT_FLT:
        case AV_SAMPLE_FMT_FLTP:
            id = AV_CODEC_ID_PCM_F32LE;
            break;
        default:
            printLine("Invalid sample format");
            return nullptr;
        }
        const AVCodec *codec = avcodec_find_encoder(id);
        if (!codec)
            printLine("Could not find pcm encoder");
        return codec;
    }
    if (extension == "mp3") {
        // Debian's FFmpeg also carries libshine (fixed point, fewer formats): LAME by name.
        const AVCodec *codec = avcodec_find_encoder_by_name("libmp3lame");
        if (!codec)
            printLine("Could not find an mp3 encoder");
        return codec;
    }
    // One row per extension that needs nothing but a codec id; missing is the line printed when
    // this FFmpeg build has no such encoder.
    struct Choice
    {
        const char *extension;
        AVCodecID id;
        const char *missing;
    };
    static const Choice choices[] = {
        {"m4a", AV_CODEC_ID_AAC, "Could not find an AAC encoder"},
        {"ogg", AV_CODEC_ID_OPUS, "Could not find an VORBIS encoder"},
        {"flac", AV_CODEC_ID_FLAC, "Could not find an FLAC encoder"},
    };
    for (const Choice &choice : choices) {
        if (extension == choice.extension) {
            const AVCodec *codec = avcodec_find_encoder(choice.id);
            if (!codec)
                printLine(choice.missing);
            return codec;
        }
    }
    return nullptr;
}

// The wanted format when the codec lists it; otherwise the same kind in the other layout
// (planar or interleaved), otherwise the listed format of most bits, float on a tie: float
// FLAC keeps 24 bits instead of dropping to 16.
AVSampleFormat supportedSampleFormat(const AVCodec *codec, AVSampleFormat wanted, bool &listed)
{
    // A codec without a format list states no restriction, so the wanted format is passed on and
    // counts as listed.
    listed = true;
    if (!codec->sample_fmts)
        return wanted;
    for (const AVSampleFormat *format = codec->sample_fmts; *format != AV_SAMPLE_FMT_NONE; ++format)
        if (*format == wanted)
            return wanted;
    listed = false;
    // Changing the layout loses no precision, so this twin wins over a format with more bits,
    // wherever it stands in the list.
    const AVSampleFormat otherLayout = av_sample_fmt_is_planar(wanted)
        ? av_get_packed_sample_fmt(wanted)
        : av_get_planar_sample_fmt(wanted);
    AVSampleFormat best = codec->sample_fmts[0];
    // Bytes count double so that the float bonus of 1 can only break a tie: S16 ranks 4, S32 ranks
    // 8 and FLT 9, while DBL ranks 17. Packing first lets a planar float count as float too.
    const auto rank = [](AVSampleFormat format) {
        const AVSampleFormat packed = av_get_packed_sample_fmt(format);
        const bool isFloat = packed == AV_SAMPLE_FMT_FLT || packed == AV_SAMPLE_FMT_DBL;
        return av_get_bytes_per_sample(format) * 2 + (isFloat ? 1 : 0);
    };
    for (const AVSampleFormat *format = codec->sample_fmts; *format != AV_SAMPLE_FMT_NONE;
         ++format) {
        if (*format == otherLayout)
            return otherLayout;
        // The strict comparison keeps the earlier entry of the codec's list when two formats rank
        // the same.
        if (rank(*format) > rank(best))
            best = *format;
    }
    return best;
}

// The supported rate nearest the wanted one (the higher on a tie); any rate when the codec
// lists none.
int supportedSampleRate(const AVCodec *codec, int wanted)
{
    // The list ends with a zero, so a zero in first place means it is empty.
    if (!codec->supported_samplerates || codec->supported_samplerates[0] == 0)
        return wanted;
    int best = codec->supported_samplerates[0];
    for (const int *rate = codec->supported_samplerates; *rate != 0; ++rate) {
        // For 44100 against a list of 48000 and 24000 the distances are 3900 and 20100, so 48000
        // wins; 36000 is 12000 from both, and the higher rate is taken. The subtraction is done in
        // 64 bits so that it cannot overflow.
        const long long distance = std::llabs(static_cast<long long>(*rate) - wanted);
        const long long bestDistance = std::llabs(static_cast<long long>(best) - wanted);
        if (distance < bestDistance || (distance == bestDistance && *rate > best))
            best = *rate;
    }
    return best;
}

} // namespace

std::string extensionOf(const std::string &path)
{
    // Only the last dot counts: "take.1.wav" gives "wav", and a path that ends in a dot gives an
    // empty text.
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

// The object is reset first, so each early return leaves the defaults (2 channels, 48000 Hz,
// interleaved float) and nothing of its earlier values.
void AudioProperties::getOutputAudioProperties(
    const std::string &extension, int channels, double rate, int bitDepth)
{
    *this = AudioProperties();
    // Written as !(rate > 0.0) so that NaN, which fails every comparison, is refused as well.
    if (channels <= 0 || !(rate > 0.0) || !std::isfinite(rate) || bitDepth <= 0) {
        QOV_SDK_LOG << "invalid AudioProperties, channelCount " << channels << ", sampleRate "
                    << rate << ", sampleFormat " << bitDepth;
        return;
    }
    // Such a request is well formed but not supported, so it falls back to the defaults without a
    // log line.
    if (channels > 2 || bitDepth < 16 || bitDepth > 32)
        return;
    // 24-bit audio travels in 32-bit integers; a depth other than 16 or 24, such as 32, becomes
    // float.
    const int pcmFormat = bitDepth == 16 ? AV_SAMPLE_FMT_S16
        : bitDepth == 24                 ? AV_SAMPLE_FMT_S32
                                         : AV_SAMPLE_FMT_FLT;
    // The depth matters for these two alone; the lossy formats take planar float whatever was
    // asked. A FLAC request at 32 bits leaves here as float, and open changes it to a format the
    // codec lists.
    if (extension == "wav" || extension == "flac")
        sampleFormat = pcmFormat;
    else if (extension == "mp3" || extension == "m4a" || extension == "ogg")
        sampleFormat = AV_SAMPLE_FMT_FLTP;
    else
        sampleFormat = AV_SAMPLE_FMT_FLT;
    channelCount = channels;
    sampleRate = rate;
}

AudioEncoder::AudioEncoder() = default;

// Destroying an encoder that is still open finishes the file through close, trailer included
// unless cancelled, but does not flush queued samples.
AudioEncoder::~AudioEncoder()
{
    if (isOpened)
        close();
    else
        releaseAll();
}

// Common exit for a failure after open has begun to allocate; it returns false so that callers can
// return its result directly. An empty line means the reason was already printed.
bool AudioEncoder::failOpen(const std::string &line)
{
    if (!line.empty())
        printLine(line);
    // Releasing comes first because it closes the file, and some platforms refuse to remove a file
    // that is still open.
    releaseAll();
    // Never leave a half-made file behind; only the path this call opened is removed.
    if (!openedPath.empty()) {
        // The error code overload keeps a failed removal from throwing; the result is ignored.
        std::error_code error;
        std::filesystem::remove(std::filesystem::u8path(openedPath), error);
        openedPath.clear();
    }
    return false;
}

bool AudioEncoder::open(
    std::string path, const AudioProperties &input, const AudioProperties &output)
{
    if (isOpened)
        close();
    releaseAll();
    inputProperties = input;
    outputProperties = output;
    openedPath.clear();
    // Cleared after close and releaseAll, since both can set it for the previous file.
    failed = false;
    drained = false;
    inputFrames = 0;
    convertedFrames = 0;
    nextPts = 0;

    // Nothing has been allocated yet, so a plain return is enough here. Later failures must go
    // through failOpen.
    for (const AudioProperties *properties : {&inputProperties, &outputProperties}) {
        if (!isValid(*properties)) {
            QOV_SDK_LOG << "invalid AudioProperties, channelCount " << properties->channelCount
                        << ", sampleRate " << properties->sampleRate << ", sampleFormat "
                        << properties->sampleFormat;
            return false;
        }
    }
    const std::string extension = extensionOf(path);
    int error = 0;

    // The container, codec and converter are set up before the file is touched, so a request
    // that cannot be met (an unknown extension, say) leaves an existing file as it was.
    formatContext = avformat_alloc_context();
    if (!formatContext)
        return failOpen("Could not allocate output format context");
    // The container is guessed from the path alone, and FFmpeg compares extensions without regard
    // to case. "x.WAV" therefore finds a container here but no codec in chooseCodec.
    formatContext->oformat = av_guess_format(nullptr, path.c_str(), nullptr);
    if (!formatContext->oformat)
        return failOpen("Could not find output file format");
    formatContext->url = av_strdup(path.c_str());
    if (!formatContext->url)
        return failOpen("Could not allocate url");

    codec = chooseCodec(extension, outputProperties.sampleFormat);
    if (codec) {
        bool listed = true;
        const AVSampleFormat format = supportedSampleFormat(
            codec, static_cast<AVSampleFormat>(outputProperties.sampleFormat), listed);
        // Printed before the assignment below, so the line shows the number that was asked for and
        // not the one chosen.
        printLine(std::string(listed ? "sampleFormat " : "Could not support sampleFormat ")
            + std::to_string(outputProperties.sampleFormat));
        outputProperties.sampleFormat = format;
        // The cast drops a fraction, so 44100.7 is looked up as 44100. From here on
        // outputProperties describes what the file really gets.
        outputProperties.sampleRate
            = supportedSampleRate(codec, static_cast<int>(outputProperties.sampleRate));
    } else if (extension == "wav" || extension == "mp3" || extension == "m4a" || extension == "ogg"
        || extension == "flac") {
        // chooseCodec has already printed why, so no second line is added.
        return failOpen({});
    }
    const int outputRate = static_cast<int>(outputProperties.sampleRate);

    stream = avformat_new_stream(formatContext, nullptr);
    if (!stream)
        return failOpen("Could not create new stream");
    codecContext = avcodec_alloc_context3(codec);
    if (!codecContext)
        return failOpen("Could not allocate an encoding context");

    // Mono WAV states its channel count but no speaker position. The layout has to be settled
    // before the codec is opened, because frames sent later must carry the same one.
    if (extension == "wav" && outputProperties.channelCount == 1) {
        av_channel_layout_uninit(&codecContext->ch_layout);
        codecContext->ch_layout.order = AV_CHANNEL_ORDER_UNSPEC;
        codecContext->ch_layout.nb_channels = 1;
    } else {
        av_channel_layout_default(&codecContext->ch_layout, outputProperties.channelCount);
    }
    codecContext->sample_rate = outputRate;
    codecContext->sample_fmt = static_cast<AVSampleFormat>(outputProperties.sampleFormat);
    codecContext->bit_rate = bitRate;
    codecContext->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    // One tick is one output sample, so nextPts can simply count samples.
    codecContext->time_base = AVRational {1, outputRate};
    stream->time_base = AVRational {1, outputRate};
    // Such containers keep the codec's setup data in the file header instead of in the packets.
    // The flag must be set before avcodec_open2, which produces that data.
    if (formatContext->oformat->flags & AVFMT_GLOBALHEADER)
        codecContext->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    // An extension without a codec of ours, for which chooseCodec printed nothing, ends here,
    // before the output path is opened.
    if (!codec)
        return failOpen("Could not open output codec, error " + std::to_string(AVERROR(EINVAL)));
    error = avcodec_open2(codecContext, codec, nullptr);
    if (error < 0)
        return failOpen("Could not open output codec, error " + std::to_string(error));
    // Copied after the codec is open, because opening fills in values, such as the setup data,
    // that the muxer needs for its header.
    error = avcodec_parameters_from_context(stream->codecpar, codecContext);
    if (error < 0)
        return failOpen("Could not initialize stream parameters, error " + std::to_string(error));

    // The resampler gets the default layout for the channel count on both sides, as the codec's
    // own layout may be the unspecified one set above for mono WAV.
    AVChannelLayout inputLayout;
    AVChannelLayout codecLayout;
    av_channel_layout_default(&inputLayout, inputProperties.channelCount);
    av_channel_layout_default(&codecLayout, codecContext->ch_layout.nb_channels);
    error = swr_alloc_set_opts2(&resampler, &codecLayout, codecContext->sample_fmt,
        codecContext->sample_rate, &inputLayout,
        static_cast<AVSampleFormat>(inputProperties.sampleFormat),
        static_cast<int>(inputProperties.sampleRate), 0, nullptr);
    // The resampler keeps its own copies, so the local layouts are released on success and failure
    // alike.
    av_channel_layout_uninit(&inputLayout);
    av_channel_layout_uninit(&codecLayout);
    if (error >= 0)
        error = swr_init(resampler);
    if (error < 0)
        return failOpen(
            "Failed to initialize the resample context, error " + std::to_string(error));

    {
        // A failed open removes only what it made or truncated: a device or pipe that was at
        // the path before stays.
        std::error_code statusError;
        // Must be asked before avio_open, which creates a missing file. Links are not followed
        // here, and a later removal deletes the link itself, not its target.
        const std::filesystem::file_status before
            = std::filesystem::symlink_status(std::filesystem::u8path(path), statusError);
        const bool removableOnFailure = !std::filesystem::exists(before)
            || std::filesystem::is_regular_file(before) || std::filesystem::is_symlink(before);
        // The "file:" prefix keeps a path with a colon from naming another protocol.
        error = avio_open(&formatContext->pb, ("file:" + path).c_str(), AVIO_FLAG_WRITE);
        // openedPath is still empty at this point, so failOpen leaves a file that could not be
        // opened where it is.
        if (error < 0)
            return failOpen(
                "Could not open output file " + path + ", error " + std::to_string(error));
        if (removableOnFailure)
            openedPath = path;
    }

    error = avformat_write_header(formatContext, nullptr);
    if (error < 0)
        return failOpen("error occurred when opening output file, error " + std::to_string(error));

    // Starts with room for one sample; queueSamples enlarges it as needed.
    fifo = av_audio_fifo_alloc(codecContext->sample_fmt, codecContext->ch_layout.nb_channels, 1);
    if (!fifo) {
        printToStandardError("Could not allocate FIFO\n");
        return failOpen("init fifo failed");
    }

    nextPts = 0;
    av_dump_format(formatContext, 0, path.c_str(), 1);
    // Set last: close writes a trailer only while this is true, and a trailer is valid only after
    // the header was written.
    isOpened = true;
    return true;
}

// Failures are recorded in failed but do not block later calls; after a flush, further calls do
// nothing.
void AudioEncoder::writeAudioBuffer(
    const float *const *data, int channelCount, int frameCount, bool flush)
{
    if (!isOpened || drained)
        return;
    if (flush) {
        drain();
        // Set even if drain failed, so that the codec is not told twice that its input has ended.
        drained = true;
        return;
    }
    // PCM codecs report a frame size of 0 because they take any length; they are fed blocks of
    // 1024.
    const int frameSize = codecContext->frame_size > 0 ? codecContext->frame_size : 1024;
    if (frameCount > 0) {
        // The resampler reads every pointer the input format needs without looking.
        bool readable = data && channelCount == inputProperties.channelCount;
        const int pointerCount
            = av_sample_fmt_is_planar(static_cast<AVSampleFormat>(inputProperties.sampleFormat))
            ? channelCount
            : 1;
        for (int i = 0; readable && i < pointerCount; ++i)
            readable = data[i] != nullptr;
        if (!readable) {
            printLine("Error while converting, ret " + std::to_string(AVERROR(EINVAL)));
            failed = true;
            return;
        }
        const int inputRate = static_cast<int>(inputProperties.sampleRate);
        // Room for what the resampler still holds plus the new block, rounded up. With 16 held and
        // 480 new frames from 48000 to 44100 Hz, 496 × 44100 / 48000 = 455.7 gives 456.
        const std::int64_t capacity
            = av_rescale_rnd(swr_get_delay(resampler, inputRate) + frameCount,
                codecContext->sample_rate, inputRate, AV_ROUND_UP);
        uint8_t **converted = allocateSamples(capacity);
        if (!converted) {
            printLine("Error while converting, ret " + std::to_string(AVERROR(ENOMEM)));
            failed = true;
            return;
        }
        // The pointers are typed as float, but the resampler reads them in the input format given
        // to open. The cast of capacity cannot overflow, as allocateSamples refuses a count above
        // the int maximum.
        const int convertedCount = swr_convert(resampler, converted, static_cast<int>(capacity),
            reinterpret_cast<const uint8_t **>(const_cast<const float **>(data)), frameCount);
        if (convertedCount < 0) {
            printLine("Error while converting, ret " + std::to_string(convertedCount));
            freeSamples(converted);
            failed = true;
            return;
        }
        // Counted once the resampler has accepted the block, since drain derives the file's length
        // from this number.
        inputFrames += frameCount;
        const bool queued = queueSamples(converted, convertedCount);
        freeSamples(converted);
        if (!queued) {
            failed = true;
            return;
        }
    }
    // The rest waits for the next block. With a frame size of 1152, a first 1000 samples encode
    // nothing; 1000 more make 2000, of which one frame is encoded and 848 stay.
    while (av_audio_fifo_size(fifo) >= frameSize) {
        if (!encodeFrame(frameSize, frameSize)) {
            failed = true;
            return;
        }
    }
}

// For example, 1000 input frames from 44100 to 48000 Hz make 1088.4, so the target is 1088. If
// 1060 have been queued so far, 28 are missing.
void AudioEncoder::drain()
{
    // The file gets exactly the input's length at the output rate: what the resampler still
    // holds, then silence should it fall short, never more.
    const std::int64_t target = av_rescale_rnd(inputFrames, codecContext->sample_rate,
        static_cast<int>(inputProperties.sampleRate), AV_ROUND_NEAR_INF);
    std::int64_t missing = target - convertedFrames;
    // A null input makes the resampler hand out its tail, possibly in several calls. The loop ends
    // when enough has come or nothing more comes, and the limit of 16 rounds keeps it finite.
    for (int round = 0; missing > 0 && round < 16; ++round) {
        const std::int64_t capacity
            = std::max<std::int64_t>(missing, swr_get_out_samples(resampler, 0));
        uint8_t **flushed = allocateSamples(capacity);
        if (!flushed) {
            failed = true;
            return;
        }
        const int flushedCount
            = swr_convert(resampler, flushed, static_cast<int>(capacity), nullptr, 0);
        bool queued = flushedCount >= 0;
        if (flushedCount > 0) {
            // Samples beyond the target are dropped here.
            const int taken = static_cast<int>(std::min<std::int64_t>(flushedCount, missing));
            queued = queueSamples(flushed, taken);
            missing -= taken;
        }
        freeSamples(flushed);
        if (!queued) {
            if (flushedCount < 0)
                printLine("Error while converting, ret " + std::to_string(flushedCount));
            failed = true;
            return;
        }
        if (flushedCount == 0)
            break;
    }
    if (missing > 0) {
        uint8_t **silence = allocateSamples(missing);
        if (!silence) {
            failed = true;
            return;
        }
        av_samples_set_silence(silence, 0, static_cast<int>(missing),
            codecContext->ch_layout.nb_channels, codecContext->sample_fmt);
        const bool queued = queueSamples(silence, static_cast<int>(missing));
        freeSamples(silence);
        if (!queued) {
            failed = true;
            return;
        }
    }

    const int frameSize = codecContext->frame_size > 0 ? codecContext->frame_size : 1024;
    // A codec that accepts a short last frame gets just the samples left; another gets a full
    // frame. With 300 left and a frame size of 1024, that is either 300 samples or 300 followed by
    // 724 of silence.
    const bool shortLastFrame = codecContext->frame_size <= 0
        || (codec->capabilities
            & (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE));
    // nextPts is the number of samples already sent to the codec, so this is what the target still
    // lacks. It is zero or negative if the resampler had already delivered enough, and the loop is
    // then skipped.
    std::int64_t remaining = std::min<std::int64_t>(target - nextPts, av_audio_fifo_size(fifo));
    while (remaining > 0) {
        const int count = static_cast<int>(std::min<std::int64_t>(remaining, frameSize));
        if (!encodeFrame(count, shortLastFrame ? count : frameSize)) {
            failed = true;
            return;
        }
        remaining -= count;
    }
    // Discards samples queued beyond the target.
    av_audio_fifo_reset(fifo);

    // A null frame tells the codec that no more input follows, so receivePackets can collect the
    // packets it has held back.
    const int error = avcodec_send_frame(codecContext, nullptr);
    if (error < 0) {
        printLine("Error sending a frame to the encoder " + errorText(error));
        failed = true;
        return;
    }
    if (!receivePackets())
        failed = true;
}

bool AudioEncoder::queueSamples(uint8_t **samples, int count)
{
    // An empty result is normal: the resampler may take in a short block and give nothing out yet.
    if (count <= 0)
        return true;
    if (av_audio_fifo_realloc(fifo, av_audio_fifo_size(fifo) + count) < 0) {
        printToStandardError("Could not reallocate FIFO\n");
        return false;
    }
    if (av_audio_fifo_write(fifo, reinterpret_cast<void **>(samples), count) < count) {
        printToStandardError("Could not write data to FIFO\n");
        return false;
    }
    // Counts output samples ever queued, not those still waiting; drain compares it with the
    // target.
    convertedFrames += count;
    return true;
}

bool AudioEncoder::encodeFrame(int sampleCount, int frameSampleCount)
{
    AVFrame *frame = av_frame_alloc();
    bool ready = frame != nullptr;
    if (ready) {
        // av_frame_get_buffer sizes the buffers from these fields, so they have to be set before
        // it is called.
        frame->nb_samples = frameSampleCount;
        frame->format = codecContext->sample_fmt;
        frame->sample_rate = codecContext->sample_rate;
        ready = av_channel_layout_copy(&frame->ch_layout, &codecContext->ch_layout) >= 0
            && av_frame_get_buffer(frame, 0) >= 0;
    }
    if (!ready) {
        printToStandardError("Could not allocate output frame\n");
        av_frame_free(&frame);
        return false;
    }
    // extended_data is used because it reaches all planes, while data has room for eight and
    // isValid admits up to 64 channels.
    if (av_audio_fifo_read(fifo, reinterpret_cast<void **>(frame->extended_data), sampleCount)
        < sampleCount) {
        printToStandardError("Could not read data from FIFO\n");
        av_frame_free(&frame);
        return false;
    }
    if (frameSampleCount > sampleCount)
        av_samples_set_silence(frame->extended_data, sampleCount, frameSampleCount - sampleCount,
            codecContext->ch_layout.nb_channels, codecContext->sample_fmt);
    frame->pts = nextPts;
    // Advances by the full frame, padding included, as the codec sees that many samples.
    nextPts += frameSampleCount;
    const int error = avcodec_send_frame(codecContext, frame);
    // The codec holds its own reference to the samples, so our frame can be freed whether or not
    // sending worked.
    av_frame_free(&frame);
    if (error < 0) {
        printLine("Error sending a frame to the encoder " + errorText(error));
        return false;
    }
    return receivePackets();
}

bool AudioEncoder::receivePackets()
{
    AVPacket *packet = av_packet_alloc();
    if (!packet) {
        printToStandardError("Could not allocate packet\n");
        return false;
    }
    // Every packet the codec has ready: one left behind would make it refuse the next frame.
    bool written = true;
    for (;;) {
        int error = avcodec_receive_packet(codecContext, packet);
        // Neither is a failure: EAGAIN means the codec wants another frame first, and EOF means it
        // is empty after the null frame from drain.
        if (error == AVERROR(EAGAIN) || error == AVERROR_EOF)
            break;
        if (error < 0) {
            printLine("Error encoding a frame");
            written = false;
            break;
        }
        // The muxer may have chosen its own time base when it wrote the header.
        av_packet_rescale_ts(packet, codecContext->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // The muxer takes over the packet's data and leaves the packet blank, so the same one
        // serves the next round.
        error = av_interleaved_write_frame(formatContext, packet);
        if (error < 0) {
            printLine("Error while writing output packet");
            written = false;
            break;
        }
    }
    av_packet_free(&packet);
    return written;
}

// Gives an array of channel pointers in the codec's format, or null on failure. The samples lie in
// one block that starts at samples[0]; the caller returns both through freeSamples.
uint8_t **AudioEncoder::allocateSamples(std::int64_t count) const
{
    if (count > std::numeric_limits<int>::max())
        return nullptr;
    // FFmpeg rejects a buffer of no samples, so one is allocated to keep null for real failures.
    if (count <= 0)
        count = 1;
    uint8_t **samples = nullptr;
    if (av_samples_alloc_array_and_samples(&samples, nullptr, codecContext->ch_layout.nb_channels,
            static_cast<int>(count), codecContext->sample_fmt, 0)
        < 0)
        return nullptr;
    return samples;
}

void AudioEncoder::freeSamples(uint8_t **samples)
{
    if (!samples)
        return;
    // The block goes first, as its address is stored in the array freed next.
    av_freep(&samples[0]);
    av_freep(&samples);
}

// Does not flush: samples still in the FIFO or codec are lost unless writeAudioBuffer was called
// with flush before. The trailer comes before releaseAll because writing it needs the open file.
void AudioEncoder::close()
{
    if (isOpened && !isCancelled && av_write_trailer(formatContext) < 0)
        failed = true;
    isOpened = false;
    releaseAll();
    isCancelled = false;
}

// Can be called at any stage of open and repeatedly, since pointers are null when unset and are
// reset here.
void AudioEncoder::releaseAll()
{
    av_audio_fifo_free(fifo);
    fifo = nullptr;
    avcodec_free_context(&codecContext);
    swr_free(&resampler);
    if (formatContext) {
        // The handle is ours (opened before the container was known), so it is closed
        // whatever the container.
        if (formatContext->pb) {
            // A write error stays recorded in the handle and has to be read before the handle is
            // freed. Closing writes out the last buffered bytes, so it can fail as well.
            if (formatContext->pb->error < 0)
                failed = true;
            if (avio_closep(&formatContext->pb) < 0)
                failed = true;
        }
        avformat_free_context(formatContext);
        formatContext = nullptr;
    }
    // Just cleared, not freed: the stream went with the format context, and codec descriptions
    // belong to FFmpeg.
    stream = nullptr;
    codec = nullptr;
}

} // namespace qov
