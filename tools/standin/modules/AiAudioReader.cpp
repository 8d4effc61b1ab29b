/*
 * Turns a complete encoded audio file held in memory into mono float samples at the stream's own
 * sample rate. FFmpeg pulls the bytes through two callbacks over a shared read position, so no
 * temporary file is needed. A one-shot object opens the container and decoder, then passes each
 * packet of the chosen audio stream to the decoder and appends the resulting frames, mixed down,
 * to the caller's sample buffer. A failed step puts a message in the caller's error string and
 * empties that buffer, so partial audio is not left behind.
 */
#include "modules/AiAudioReader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <memory>

namespace standin {

namespace {

constexpr int kIoBufferBytes = 64 * 1024;

// The bytes under decoding, handed to FFmpeg's reader piece by piece.
struct MemorySource
{
    const QByteArray *bytes = nullptr;
    qint64 position = 0;
};

// Copies at most what is left and advances the position. With 100000 bytes and requests of 65536,
// the calls return 65536, then 34464, then AVERROR_EOF; the end needs that code because FFmpeg
// does not take a return of 0 as end of file.
int readPacket(void *opaque, uint8_t *buffer, int size)
{
    auto *source = static_cast<MemorySource *>(opaque);
    const qint64 left = source->bytes->size() - source->position;
    if (left <= 0)
        return AVERROR_EOF;
    const int count = int(std::min<qint64>(left, size));
    std::memcpy(buffer, source->bytes->constData() + source->position, size_t(count));
    source->position += count;
    return count;
}

// Lets demuxers jump about, for instance to an index or tag at the end of the file. With 1000
// bytes, offset -128 from SEEK_END gives 872. A rejected seek leaves the position as it was.
int64_t seekPacket(void *opaque, int64_t offset, int whence)
{
    auto *source = static_cast<MemorySource *>(opaque);
    const qint64 size = source->bytes->size();
    // A size query, not a move: it must be answered before the switch, without touching the
    // position.
    if (whence == AVSEEK_SIZE)
        return size;
    qint64 target = offset;
    // AVSEEK_FORCE is a flag that may be combined with whence, so it is masked off before
    // comparing.
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        target += source->position;
        break;
    case SEEK_END:
        target += size;
        break;
    default:
        return AVERROR(EINVAL);
    }
    // A target equal to the size is allowed; the next read then reports end of file.
    if (target < 0 || target > size)
        return AVERROR(EINVAL);
    source->position = target;
    return target;
}

QString ffmpegError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// The closers let unique_ptr release FFmpeg objects. FFmpeg's free functions want the address of
// the pointer so they can null it; here that is the closer's own parameter.
struct FormatCloser
{
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
struct IoCloser
{
    void operator()(AVIOContext *io) const
    {
        // FFmpeg may have replaced the buffer passed at creation, so the one the context holds now
        // is freed, and before the context, which does not free it itself.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct CodecCloser
{
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
struct ResamplerCloser
{
    void operator()(SwrContext *context) const { swr_free(&context); }
};
struct PacketCloser
{
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
struct FrameCloser
{
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};

class Decoding
{
public:
    Decoding(
        const QByteArray &bytes, AiAudioReader::Audio *audio, QString *error, double maxSeconds)
        : m_audio(audio)
        , m_error(error)
        , m_maxSeconds(maxSeconds)
    {
        // Only the address is kept, so the bytes must outlive this object.
        m_source.bytes = &bytes;
    }

    bool run()
    {
        if (!open())
            return false;
        std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
        std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
        if (!packet || !frame)
            return fail(QStringLiteral("out of memory"));
        m_frame = frame.get();
        int status = 0;
        while ((status = av_read_frame(m_format.get(), packet.get())) >= 0) {
            const bool ours = packet->stream_index == m_stream;
            const int sent = ours ? avcodec_send_packet(m_codec.get(), packet.get()) : 0;
            // The decoder keeps its own reference to the data, so the packet can be released here,
            // ahead of the branches below, and reused by the next read.
            av_packet_unref(packet.get());
            // A damaged packet is skipped, as players do; a stream with none decodable fails below.
            if (sent < 0 && sent != AVERROR(EAGAIN))
                continue;
            if (ours && !drain())
                return false;
        }
        if (status != AVERROR_EOF)
            return fail(QStringLiteral("the audio does not read: %1").arg(ffmpegError(status)));
        // A null packet tells the decoder that input has ended, so it hands out the frames it
        // still holds back; without it the tail of the audio could be lost.
        avcodec_send_packet(m_codec.get(), nullptr);
        if (!drain())
            return false;
        if (m_audio->samples.empty())
            return fail(QStringLiteral("the audio holds no decodable samples"));
        return true;
    }

private:
    // Returns false so that callers can report and leave in one statement.
    bool fail(const QString &message)
    {
        *m_error = message;
        m_audio->samples.clear();
        return false;
    }

    bool open()
    {
        auto *buffer = static_cast<unsigned char *>(av_malloc(kIoBufferBytes));
        if (!buffer)
            return fail(QStringLiteral("out of memory"));
        m_io.reset(avio_alloc_context(
            buffer, kIoBufferBytes, 0, &m_source, readPacket, nullptr, seekPacket));
        // Until the context exists nothing else owns the buffer, so it is freed by hand here.
        if (!m_io) {
            av_free(buffer);
            return fail(QStringLiteral("out of memory"));
        }
        AVFormatContext *format = avformat_alloc_context();
        if (!format)
            return fail(QStringLiteral("out of memory"));
        format->pb = m_io.get();
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        // No file name is given: the format is probed from the bytes that the callbacks supply.
        int status = avformat_open_input(&format, nullptr, nullptr, nullptr);
        if (status < 0) // the context is freed on failure
            return fail(QStringLiteral("no audio format recognised: %1").arg(ffmpegError(status)));
        // Ownership is taken only after a successful open; taking it earlier would free the
        // context twice on failure.
        m_format.reset(format);
        status = avformat_find_stream_info(format, nullptr);
        if (status < 0)
            return fail(QStringLiteral("the audio does not read: %1").arg(ffmpegError(status)));
        const AVCodec *decoder = nullptr;
        m_stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (m_stream < 0 || !decoder)
            return fail(QStringLiteral("no decodable audio stream"));
        m_codec.reset(avcodec_alloc_context3(decoder));
        if (!m_codec)
            return fail(QStringLiteral("out of memory"));
        status = avcodec_parameters_to_context(m_codec.get(), format->streams[m_stream]->codecpar);
        // Without it the decoder cannot move timestamps past an encoder's padding and warns
        // about every such frame (MP3 and AAC have it).
        m_codec->pkt_timebase = format->streams[m_stream]->time_base;
        if (status >= 0)
            status = avcodec_open2(m_codec.get(), decoder, nullptr);
        if (status < 0)
            return fail(
                QStringLiteral("the audio codec does not open: %1").arg(ffmpegError(status)));
        if (m_codec->sample_rate <= 0 || m_codec->sample_rate > 384000
            || m_codec->ch_layout.nb_channels <= 0)
            return fail(QStringLiteral("the audio stream has no usable rate or channels"));
        m_audio->sampleRate = m_codec->sample_rate;
        m_audio->samples.clear();
        // The limit counts mono samples: 2.5 s at 44100 Hz allows 110250, and exactly that many
        // still passes.
        m_maxSamples = qint64(m_maxSeconds * m_codec->sample_rate);
        return true;
    }

    // Output keeps the input's rate, so only the sample format and channel count change and no
    // resampling delay has to be flushed at the end.
    bool openResampler(AVFrame *frame)
    {
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        SwrContext *resampler = nullptr;
        const int status
            = swr_alloc_set_opts2(&resampler, &mono, AV_SAMPLE_FMT_FLT, m_audio->sampleRate,
                &frame->ch_layout, AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
        m_resampler.reset(resampler);
        if (status < 0 || swr_init(resampler) < 0)
            return fail(QStringLiteral("the audio cannot be mixed down"));
        return true;
    }

    // One packet may yield no frame or several, so frames are taken until the decoder wants more
    // input (EAGAIN) or is finished (EOF). False means that append failed and has set the error.
    bool drain()
    {
        for (;;) {
            const int status = avcodec_receive_frame(m_codec.get(), m_frame);
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF)
                return true;
            if (status < 0)
                return true; // a damaged frame is skipped like a damaged packet
            const bool ok = append(m_frame);
            av_frame_unref(m_frame);
            if (!ok)
                return false;
        }
    }

    bool append(AVFrame *frame)
    {
        if (frame->nb_samples <= 0)
            return true;
        if (frame->sample_rate != m_audio->sampleRate)
            return fail(QStringLiteral("the audio changes its sample rate"));
        // Opened on the first frame with samples, whose own layout and format set up the
        // conversion.
        if (!m_resampler && !openResampler(frame))
            return false;
        const size_t before = m_audio->samples.size();
        // Checked before the buffer grows, so an overlong file stops decoding at the limit instead
        // of filling memory.
        if (qint64(before) + frame->nb_samples > m_maxSamples)
            return fail(QStringLiteral("the audio is longer than %1 s").arg(m_maxSeconds));
        // Makes room for the frame plus 32 spare samples, then trims to what was really written:
        // with 1000 samples held and a frame of 1152, the size goes to 2184 and back to 2152.
        m_audio->samples.resize(before + size_t(frame->nb_samples) + 32);
        auto *out = reinterpret_cast<uint8_t *>(m_audio->samples.data() + before);
        const int made = swr_convert(m_resampler.get(), &out, frame->nb_samples + 32,
            const_cast<const uint8_t **>(frame->extended_data), frame->nb_samples);
        if (made < 0)
            return fail(QStringLiteral("the audio cannot be mixed down"));
        m_audio->samples.resize(before + size_t(made));
        return true;
    }

    AiAudioReader::Audio *m_audio;
    QString *m_error;
    // Members are destroyed in reverse order, so the format context closes before the I/O context
    // it reads through, and that goes before this source.
    MemorySource m_source;
    std::unique_ptr<AVIOContext, IoCloser> m_io;
    std::unique_ptr<AVFormatContext, FormatCloser> m_format;
    std::unique_ptr<AVCodecContext, CodecCloser> m_codec;
    std::unique_ptr<SwrContext, ResamplerCloser> m_resampler;
    AVFrame *m_frame = nullptr;
    double m_maxSeconds = 0;
    int m_stream = -1;
    qint64 m_maxSamples = 0;
};

} // namespace

// Empty input is refused before FFmpeg is involved, and the audio object is then left untouched.
bool AiAudioReader::read(const QByteArray &bytes, Audio *audio, QString *error, double maxSeconds)
{
    if (bytes.isEmpty()) {
        *error = QStringLiteral("the audio is empty");
        return false;
    }
    return Decoding(bytes, audio, error, maxSeconds).run();
}

} // namespace standin
