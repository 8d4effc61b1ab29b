#pragma once

#include "QOVAudioSDK/AudioInfo.h"
#include "QOVAudioSDK/QOVAudioExport.h"

#include <memory>
#include <string>

namespace qov {

class AudioResource;

// The stand-alone audio file tool: loads one file into memory (decoded with FFmpeg), reports
// its format, tells a file's duration without decoding it, and writes time ranges of the
// loaded audio through the engine's encoder. Works without an audio context.
//
// Not thread-safe: each caller uses its own tool, one thread at a time. Paths are UTF-8,
// times seconds. Failures are engine log lines and results (false, 0).
class QOV_AUDIO_API AudioTool
{
public:
    // No file.
    AudioTool();
    // Releases the file.
    ~AudioTool();
    AudioTool(const AudioTool &) = delete;
    AudioTool &operator=(const AudioTool &) = delete;

    // Decodes the whole file and keeps it, replacing the previous one. False for an empty
    // path, a missing file (anything but a regular file counts as one: a FIFO or a device is
    // never opened), a file FFmpeg cannot open, or one that decodes to no samples; the
    // previous file then stays.
    bool setInputAudioFile(const std::string &path);

    // The loaded file: per-channel arrays (two; a mono file fills both) valid while the tool
    // keeps the file, its frames, channels and rate. Without a file: no data, 0 frames,
    // 2 channels, 48000 Hz.
    AudioInfo getAudioInfo();

    // Writes [startSec, startSec + lengthSec) of the loaded file, clipped to it, at 48000 Hz
    // and 192 kbit/s; the format follows the path's extension ("mp3": the file's channels,
    // stereo for more than two). The one-argument form writes the whole file. False without
    // a file, for a range that is not finite, or when the file cannot be written (nothing
    // is left behind then).
    bool exportAudioMP3(const std::string &path, double startSec, double lengthSec);
    bool exportAudioMP3(const std::string &path);

    // The same as mono at 48000 Hz and 128 kbit/s ("ogg": Opus).
    bool exportAudioOgg(const std::string &path, double startSec, double lengthSec);
    bool exportAudioOgg(const std::string &path);

    // Any thread. The duration the file's container states, in seconds, without decoding;
    // 0 when the file cannot be opened, is no regular file, or states none.
    static double getAudioFileDuration(const std::string &path);

private:
    std::unique_ptr<AudioResource> resource;
};

} // namespace qov
