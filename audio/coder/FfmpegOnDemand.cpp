// FFmpeg, loaded on first use. The codecs bring some hundred libraries with them, and
// mapping and relocating those costs every start of the program tens of milliseconds
// although nothing is decoded until a user imports, plays or exports audio. The engine
// therefore calls these entry points instead of linking FFmpeg: the first call of any of
// them opens the four libraries (by the major versions of the headers compiled against)
// and each then forwards to its real counterpart.
//
// A library or a function that cannot be found turns every call into a failure the callers
// already handle: a negative error code (AVERROR(ENOSYS)), a null pointer, or nothing.
// A new FFmpeg function used by the engine needs its line below; without it the shared
// library does not link (--no-undefined).
//
// Any thread: the libraries are opened once, under the static initialisation guard.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/macros.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <dlfcn.h>

#include <cerrno>
#include <type_traits>

#include "DebugLog.h"

namespace {

// Dependencies first, so that each opens against the ones already loaded.
constexpr const char *kLibraries[] = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
};
constexpr int kLibraryCount = int(sizeof(kLibraries) / sizeof(kLibraries[0]));

struct Libraries
{
    void *handles[kLibraryCount] = {};
};

const Libraries &libraries()
{
    static const Libraries loaded = [] {
        Libraries opened;
        for (int i = 0; i < kLibraryCount; ++i) {
            opened.handles[i] = ::dlopen(kLibraries[i], RTLD_LAZY | RTLD_LOCAL);
            if (!opened.handles[i]) {
                const char *error = ::dlerror();
                QOV_SDK_LOG << "cannot load " << kLibraries[i] << ": "
                            << (error ? error : "unknown error");
            }
        }
        return opened;
    }();
    return loaded;
}

void *symbol(const char *name)
{
    for (void *handle : libraries().handles) {
        if (!handle)
            continue;
        if (void *address = ::dlsym(handle, name))
            return address;
    }
    QOV_SDK_LOG << "FFmpeg function not found: " << name;
    return nullptr;
}

template <typename Result>
Result unavailable()
{
    if constexpr (std::is_void_v<Result>)
        return;
    else if constexpr (std::is_pointer_v<Result>)
        return nullptr;
    else if constexpr (std::is_enum_v<Result>)
        return static_cast<Result>(-1); // AV_SAMPLE_FMT_NONE and its kind
    else
        return static_cast<Result>(AVERROR(ENOSYS));
}

} // namespace

// The definition must match the header's declaration exactly, or the compiler refuses it.
#define QOV_FFMPEG_LAZY(Result, name, params, args)                                                \
    extern "C" Result name params                                                                  \
    {                                                                                              \
        using Function = Result(*) params;                                                         \
        static const Function real = reinterpret_cast<Function>(symbol(#name));                    \
        if (!real)                                                                                 \
            return unavailable<Result>();                                                          \
        return real args;                                                                          \
    }

// One line per FFmpeg function the engine calls: result, name, parameters, arguments.
// clang-format off
QOV_FFMPEG_LAZY(AVAudioFifo *, av_audio_fifo_alloc, (enum AVSampleFormat a0, int a1, int a2), (a0, a1, a2))
QOV_FFMPEG_LAZY(void, av_audio_fifo_free, (AVAudioFifo *a0), (a0))
QOV_FFMPEG_LAZY(int, av_audio_fifo_read, (AVAudioFifo *a0, void **a1, int a2), (a0, a1, a2))
QOV_FFMPEG_LAZY(int, av_audio_fifo_realloc, (AVAudioFifo *a0, int a1), (a0, a1))
QOV_FFMPEG_LAZY(void, av_audio_fifo_reset, (AVAudioFifo *a0), (a0))
QOV_FFMPEG_LAZY(int, av_audio_fifo_size, (AVAudioFifo *a0), (a0))
QOV_FFMPEG_LAZY(int, av_audio_fifo_write, (AVAudioFifo *a0, void **a1, int a2), (a0, a1, a2))
QOV_FFMPEG_LAZY(int, av_channel_layout_copy, (AVChannelLayout *a0, const AVChannelLayout *a1), (a0, a1))
QOV_FFMPEG_LAZY(void, av_channel_layout_default, (AVChannelLayout *a0, int a1), (a0, a1))
QOV_FFMPEG_LAZY(void, av_channel_layout_uninit, (AVChannelLayout *a0), (a0))
QOV_FFMPEG_LAZY(void, av_dict_free, (AVDictionary **a0), (a0))
QOV_FFMPEG_LAZY(int, av_dict_set, (AVDictionary **a0, const char *a1, const char *a2, int a3), (a0, a1, a2, a3))
QOV_FFMPEG_LAZY(void, av_dump_format, (AVFormatContext *a0, int a1, const char *a2, int a3), (a0, a1, a2, a3))
QOV_FFMPEG_LAZY(int, av_find_best_stream, (AVFormatContext *a0, enum AVMediaType a1, int a2, int a3, const AVCodec **a4, int a5), (a0, a1, a2, a3, a4, a5))
QOV_FFMPEG_LAZY(AVFrame *, av_frame_alloc, (), ())
QOV_FFMPEG_LAZY(void, av_frame_free, (AVFrame **a0), (a0))
QOV_FFMPEG_LAZY(int, av_frame_get_buffer, (AVFrame *a0, int a1), (a0, a1))
QOV_FFMPEG_LAZY(void, av_frame_unref, (AVFrame *a0), (a0))
QOV_FFMPEG_LAZY(void, av_freep, (void *a0), (a0))
QOV_FFMPEG_LAZY(int, av_get_bytes_per_sample, (enum AVSampleFormat a0), (a0))
QOV_FFMPEG_LAZY(enum AVSampleFormat, av_get_packed_sample_fmt, (enum AVSampleFormat a0), (a0))
QOV_FFMPEG_LAZY(enum AVSampleFormat, av_get_planar_sample_fmt, (enum AVSampleFormat a0), (a0))
QOV_FFMPEG_LAZY(const AVOutputFormat *, av_guess_format, (const char *a0, const char *a1, const char *a2), (a0, a1, a2))
QOV_FFMPEG_LAZY(int, av_interleaved_write_frame, (AVFormatContext *a0, AVPacket *a1), (a0, a1))
QOV_FFMPEG_LAZY(void, av_max_alloc, (size_t a0), (a0))
QOV_FFMPEG_LAZY(AVPacket *, av_packet_alloc, (), ())
QOV_FFMPEG_LAZY(void, av_packet_free, (AVPacket **a0), (a0))
QOV_FFMPEG_LAZY(void, av_packet_rescale_ts, (AVPacket *a0, AVRational a1, AVRational a2), (a0, a1, a2))
QOV_FFMPEG_LAZY(void, av_packet_unref, (AVPacket *a0), (a0))
QOV_FFMPEG_LAZY(int, av_read_frame, (AVFormatContext *a0, AVPacket *a1), (a0, a1))
QOV_FFMPEG_LAZY(int64_t, av_rescale_rnd, (int64_t a0, int64_t a1, int64_t a2, enum AVRounding a3), (a0, a1, a2, a3))
QOV_FFMPEG_LAZY(int, av_sample_fmt_is_planar, (enum AVSampleFormat a0), (a0))
QOV_FFMPEG_LAZY(int, av_samples_alloc_array_and_samples, (uint8_t ***a0, int *a1, int a2, int a3, enum AVSampleFormat a4, int a5), (a0, a1, a2, a3, a4, a5))
QOV_FFMPEG_LAZY(int, av_samples_set_silence, (uint8_t **a0, int a1, int a2, int a3, enum AVSampleFormat a4), (a0, a1, a2, a3, a4))
QOV_FFMPEG_LAZY(char *, av_strdup, (const char *a0), (a0))
QOV_FFMPEG_LAZY(int, av_strerror, (int a0, char *a1, size_t a2), (a0, a1, a2))
QOV_FFMPEG_LAZY(int, av_write_trailer, (AVFormatContext *a0), (a0))
QOV_FFMPEG_LAZY(AVCodecContext *, avcodec_alloc_context3, (const AVCodec *a0), (a0))
QOV_FFMPEG_LAZY(const AVCodec *, avcodec_find_encoder, (enum AVCodecID a0), (a0))
QOV_FFMPEG_LAZY(const AVCodec *, avcodec_find_encoder_by_name, (const char *a0), (a0))
QOV_FFMPEG_LAZY(void, avcodec_free_context, (AVCodecContext **a0), (a0))
QOV_FFMPEG_LAZY(int, avcodec_open2, (AVCodecContext *a0, const AVCodec *a1, AVDictionary **a2), (a0, a1, a2))
QOV_FFMPEG_LAZY(int, avcodec_parameters_from_context, (AVCodecParameters *a0, const AVCodecContext *a1), (a0, a1))
QOV_FFMPEG_LAZY(int, avcodec_parameters_to_context, (AVCodecContext *a0, const AVCodecParameters *a1), (a0, a1))
QOV_FFMPEG_LAZY(int, avcodec_receive_frame, (AVCodecContext *a0, AVFrame *a1), (a0, a1))
QOV_FFMPEG_LAZY(int, avcodec_receive_packet, (AVCodecContext *a0, AVPacket *a1), (a0, a1))
QOV_FFMPEG_LAZY(int, avcodec_send_frame, (AVCodecContext *a0, const AVFrame *a1), (a0, a1))
QOV_FFMPEG_LAZY(int, avcodec_send_packet, (AVCodecContext *a0, const AVPacket *a1), (a0, a1))
QOV_FFMPEG_LAZY(AVFormatContext *, avformat_alloc_context, (), ())
QOV_FFMPEG_LAZY(void, avformat_close_input, (AVFormatContext **a0), (a0))
QOV_FFMPEG_LAZY(int, avformat_find_stream_info, (AVFormatContext *a0, AVDictionary **a1), (a0, a1))
QOV_FFMPEG_LAZY(void, avformat_free_context, (AVFormatContext *a0), (a0))
QOV_FFMPEG_LAZY(AVStream *, avformat_new_stream, (AVFormatContext *a0, const AVCodec *a1), (a0, a1))
QOV_FFMPEG_LAZY(int, avformat_open_input, (AVFormatContext **a0, const char *a1, const AVInputFormat *a2, AVDictionary **a3), (a0, a1, a2, a3))
QOV_FFMPEG_LAZY(int, avformat_write_header, (AVFormatContext *a0, AVDictionary **a1), (a0, a1))
QOV_FFMPEG_LAZY(int, avio_closep, (AVIOContext **a0), (a0))
QOV_FFMPEG_LAZY(int, avio_open, (AVIOContext **a0, const char *a1, int a2), (a0, a1, a2))
QOV_FFMPEG_LAZY(int64_t, avio_size, (AVIOContext *a0), (a0))
QOV_FFMPEG_LAZY(int, swr_alloc_set_opts2, (struct SwrContext **a0, AVChannelLayout *a1, enum AVSampleFormat a2, int a3, AVChannelLayout *a4, enum AVSampleFormat a5, int a6, int a7, void *a8), (a0, a1, a2, a3, a4, a5, a6, a7, a8))
QOV_FFMPEG_LAZY(int, swr_convert, (struct SwrContext *a0, uint8_t **a1, int a2, const uint8_t **a3, int a4), (a0, a1, a2, a3, a4))
QOV_FFMPEG_LAZY(void, swr_free, (struct SwrContext **a0), (a0))
QOV_FFMPEG_LAZY(int64_t, swr_get_delay, (struct SwrContext *a0, int64_t a1), (a0, a1))
QOV_FFMPEG_LAZY(int, swr_get_out_samples, (struct SwrContext *a0, int a1), (a0, a1))
QOV_FFMPEG_LAZY(int, swr_init, (struct SwrContext *a0), (a0))
// clang-format on
