#include "QOVAudioSDK/AudioTool.h"

#include "AudioData.h"
#include "AudioResource.h"
#include "DebugLog.h"
#include "FilePath.h"
#include "coder/AudioDecoder.h"
#include "coder/AudioEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace qov {

namespace {

constexpr double kExportSampleRate = 48000.0;
constexpr int kExportBitDepth = 24;
constexpr int kBlockSampleCount = 1024; // interleaved samples handed to the encoder at once

enum class ExportResult { noFile, badRange, openFailed, writeFailed, written };

// Writes a range of the loaded samples through a new encoder. The range is rounded to whole
// frames at the file's rate (truncating start × rate would begin a frame early whenever the
// product lands just below an integer) and clipped to the file.
ExportResult exportRange(const AudioData *data, const std::string &path, double startSec,
    double lengthSec, int askedChannelCount, std::int64_t bitRate)
{
    if (!data || data->channelCount <= 0
        || data->channels.size() < static_cast<std::size_t>(data->channelCount))
        return ExportResult::noFile;
    if (!std::isfinite(startSec) || !std::isfinite(lengthSec))
        return ExportResult::badRange;

    const int channels = data->channelCount;
    const double rate = data->sampleRate;
    const auto frameCount = static_cast<std::int64_t>(data->frameCount);
    const auto toFrame = [&](double seconds) {
        const double frame = std::round(seconds * rate);
        return static_cast<std::int64_t>(std::clamp(frame, 0.0, static_cast<double>(frameCount)));
    };
    const std::int64_t first = toFrame(startSec);
    const std::int64_t end = std::max(first, toFrame(startSec + lengthSec));

    AudioProperties input;
    input.channelCount = channels;
    input.sampleRate = rate;
    input.sampleFormat = AudioData::kSampleFormatFloat;
    AudioProperties output;
    output.getOutputAudioProperties(
        extensionOf(path), askedChannelCount, kExportSampleRate, kExportBitDepth);

    AudioEncoder encoder;
    encoder.bitRate = bitRate;
    if (!encoder.open(path, input, output))
        return ExportResult::openFailed;
    const std::int64_t blockFrames = std::max(1, kBlockSampleCount / channels);
    std::vector<float> interleaved(static_cast<std::size_t>(blockFrames * channels));
    for (std::int64_t frame = first; frame < end; frame += blockFrames) {
        const auto frames = static_cast<int>(std::min(blockFrames, end - frame));
        for (int c = 0; c < channels; ++c) {
            const float *source = data->channels[static_cast<std::size_t>(c)].data() + frame;
            for (int i = 0; i < frames; ++i)
                interleaved[static_cast<std::size_t>(i * channels + c)] = source[i];
        }
        const float *block = interleaved.data();
        encoder.writeAudioBuffer(&block, channels, frames, false);
    }
    encoder.writeAudioBuffer(nullptr, channels, 0, true);
    encoder.close();
    if (encoder.hasFailed()) {
        fileFromPath(path).deleteFile(); // an incomplete file is worse than none
        return ExportResult::writeFailed;
    }
    return ExportResult::written;
}

double wholeLengthSec(const AudioData *data)
{
    if (!data || data->channelCount <= 0 || data->sampleRate <= 0.0)
        return 0.0;
    return static_cast<double>(data->frameCount) / data->sampleRate;
}

} // namespace

AudioTool::AudioTool() = default;

AudioTool::~AudioTool() = default;

bool AudioTool::setInputAudioFile(const std::string &path)
{
    if (path.empty()) {
        QOV_SDK_LOG << "input file can not empty...";
        return false;
    }
    if (!isRegularFile(path)) {
        QOV_SDK_LOG << "file note exists...";
        return false;
    }
    AudioDecoder decoder;
    if (!decoder.open(path, AudioDecoder::kSampleFormatFloat)) {
        QOV_SDK_LOG << "audio decoder open failed";
        return false;
    }
    std::unique_ptr<AudioData> data = decoder.readAudioData();
    if (!data) {
        QOV_SDK_LOG << "audio decoder decoded no samples";
        return false;
    }
    decoder.close();

    auto loaded = std::make_unique<AudioResource>();
    loaded->setPath(path);
    const double rate = data->sampleRate;
    loaded->setAudioData(std::move(data));
    loaded->setSampleRate(rate);
    resource = std::move(loaded);
    return true;
}

AudioInfo AudioTool::getAudioInfo()
{
    AudioInfo info;
    const AudioData *data = resource ? resource->getAudioData() : nullptr;
    if (!data || data->channelCount <= 0)
        return info;
    const juce::AudioBuffer<float> *buffer = resource->getAudioSampleBuffer();
    info.data = buffer ? buffer->getArrayOfReadPointers() : nullptr;
    info.frameCount = static_cast<std::int64_t>(data->frameCount);
    info.numChannels = data->channelCount;
    info.sampleRate = data->sampleRate;
    return info;
}

bool AudioTool::exportAudioMP3(const std::string &path, double startSec, double lengthSec)
{
    const AudioData *data = resource ? resource->getAudioData() : nullptr;
    const int channels = data ? data->channelCount : 0;
    switch (exportRange(data, path, startSec, lengthSec, channels, 192000)) {
    case ExportResult::written:
        return true;
    case ExportResult::openFailed:
        QOV_SDK_LOG << "open file failed: " << path;
        return false;
    case ExportResult::badRange:
        QOV_SDK_LOG << "invalid range: start " << startSec << ", length " << lengthSec;
        return false;
    case ExportResult::writeFailed:
        QOV_SDK_LOG << "write file failed: " << path;
        return false;
    case ExportResult::noFile:
        break;
    }
    return false;
}

bool AudioTool::exportAudioMP3(const std::string &path)
{
    const AudioData *data = resource ? resource->getAudioData() : nullptr;
    return exportAudioMP3(path, 0.0, wholeLengthSec(data));
}

bool AudioTool::exportAudioOgg(const std::string &path, double startSec, double lengthSec)
{
    const AudioData *data = resource ? resource->getAudioData() : nullptr;
    switch (exportRange(data, path, startSec, lengthSec, 1, 128000)) {
    case ExportResult::written:
        return true;
    case ExportResult::badRange:
        QOV_SDK_LOG << "invalid range: start " << startSec << ", length " << lengthSec;
        return false;
    case ExportResult::writeFailed:
        QOV_SDK_LOG << "write file failed: " << path;
        return false;
    case ExportResult::openFailed: // the encoder has said why
    case ExportResult::noFile:
        break;
    }
    return false;
}

bool AudioTool::exportAudioOgg(const std::string &path)
{
    const AudioData *data = resource ? resource->getAudioData() : nullptr;
    return exportAudioOgg(path, 0.0, wholeLengthSec(data));
}

double AudioTool::getAudioFileDuration(const std::string &path)
{
    const double seconds = AudioDecoder::probeStatedDuration(path);
    if (seconds <= 0.0)
        QOV_SDK_LOG << "audio decoder open failed";
    return seconds;
}

} // namespace qov
