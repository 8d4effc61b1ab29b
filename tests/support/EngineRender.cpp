/*
 * Pulls audio out of the engine block by block into memory and measures it, with helpers that put
 * a file or a sine track into the engine. EngineRender switches plug-in mode for its lifetime and
 * may own the audio context; render fills a RenderedAudio, whose rms and peak read time ranges of
 * it. LoadedEngineProject wraps an EngineRender that creates no context and announces a project
 * load to the audio model instead. Its waitUntilBuilt should succeed before rendering, as render
 * gives empty audio while there is no context.
 */
#include "support/EngineRender.h"

#include <algorithm>
#include <cmath>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "QOVAudioSDK/AudioDevice.h"
#include "QOVAudioSDK/ContextBridge.h"
#include "support/QtWaiters.h"
#include "support/WavWriter.h"

namespace {

// Turns seconds on the engine's timeline into indices of the buffers. With startSample 48000 at 48
// kHz, 1.0 to 1.01 s becomes 0 to 480. Times outside the audio are clamped, and a reversed range
// becomes empty.
std::pair<std::size_t, std::size_t> indexRange(
    const RenderedAudio &audio, double fromSec, double toSec)
{
    const double first = double(audio.startSample);
    const auto clip = [&](double seconds) {
        const double index = std::round(seconds * audio.sampleRate - first);
        // Clamped while still a double, because converting a negative value to an unsigned type is
        // undefined.
        return std::size_t(std::clamp(index, 0.0, double(audio.left.size())));
    };
    const std::size_t from = clip(fromSec);
    return {from, std::max(from, clip(toSec))};
}

} // namespace

double RenderedAudio::rms(double fromSec, double toSec) const
{
    const auto [from, to] = indexRange(*this, fromSec, toSec);
    if (from == to)
        return 0.0;
    double sum = 0.0;
    // Averages the power of both channels. A constant 0.5 in both gives 0.5; in the left alone it
    // gives the root of 0.125, about 0.354.
    for (std::size_t i = from; i < to; ++i)
        sum += 0.5 * (double(left[i]) * left[i] + double(right[i]) * right[i]);
    return std::sqrt(sum / double(to - from));
}

float RenderedAudio::peak(double fromSec, double toSec) const
{
    const auto [from, to] = indexRange(*this, fromSec, toSec);
    float peak = 0.0f;
    for (std::size_t i = from; i < to; ++i)
        peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    return peak;
}

EngineRender::EngineRender(bool createContext, double sampleRate)
    : m_sampleRate(sampleRate)
{
    qov::AudioDevice::setIsPluginMode(true);
    if (createContext && !qov::ContextBridge::existsAudioContext()) {
        qov::ContextBridge::createAudioContext();
        // Asked again after the creation, so that a failed one leaves nothing to release. A
        // context that was there before stays with its maker.
        m_ownsContext = qov::ContextBridge::existsAudioContext();
    }
}

EngineRender::~EngineRender()
{
    // Turns the mode off whatever it was before the constructor ran, so lifetimes of two renders
    // should not overlap.
    qov::AudioDevice::setIsPluginMode(false);
    if (m_ownsContext)
        qov::ContextBridge::releaseAudioContext();
}

bool EngineRender::hasContext() const
{
    // Asked afresh on each call, since others can make the context after this object, as with
    // LoadedEngineProject.
    return qov::ContextBridge::existsAudioContext();
}

RenderedAudio EngineRender::render(std::int64_t startSample, std::int64_t frames, int blockSize)
{
    RenderedAudio audio;
    audio.sampleRate = m_sampleRate;
    audio.startSample = startSample;
    // The callback needs a context; without one it must not be called.
    if (frames <= 0 || blockSize <= 0 || !hasContext())
        return audio;
    // Sized in full before the loop, as each block is written at its offset in these buffers.
    audio.left.assign(std::size_t(frames), 0.0f);
    audio.right.assign(std::size_t(frames), 0.0f);
    // Blocks follow each other without gaps and the last may be shorter: 1200 frames in blocks of
    // 512 go as 512, 512 and 176.
    for (std::int64_t done = 0; done < frames; done += blockSize) {
        const std::int64_t count = std::min<std::int64_t>(blockSize, frames - done);
        qov::ContextBridge::pluginAudioCallBack(startSample + done, count, m_sampleRate,
            audio.left.data() + done, audio.right.data() + done);
    }
    return audio;
}

RenderedAudio EngineRender::renderSeconds(double startSec, double lengthSec, int blockSize)
{
    // Start and length are rounded separately to whole samples; a length under half a sample
    // becomes 0 frames and gives empty audio.
    return render(std::int64_t(std::llround(startSec * m_sampleRate)),
        std::int64_t(std::llround(lengthSec * m_sampleRate)), blockSize);
}

// A refusal returns 0 but does not remove what was already added to the engine.
std::int64_t EngineRender::placeFile(const QString &path, double startSec, double endSec)
{
    const std::int64_t track = qov::ContextBridge::addTrack();
    const std::int64_t pattern = qov::ContextBridge::addPattern(track);
    const std::int64_t segment = qov::ContextBridge::addSegment(track, pattern);
    if (segment == 0)
        return 0;
    qov::ContextBridge::setPatternRange(track, pattern, 0.0, 10.0, 0.0, 10.0);
    if (!qov::ContextBridge::setSegment(track, pattern, segment, path.toStdString()))
        return 0;
    qov::ContextBridge::setSegmentRange(track, pattern, segment, startSec, endSec);
    return segment;
}

LoadedEngineProject::LoadedEngineProject()
    : m_render(false)
{
    // The model exists first, so that it hears the load.
    RIRAudioGraphModel::instance();
    emit RIRProjectIO::instance()->projectLoaded();
}

LoadedEngineProject::~LoadedEngineProject()
{
    // Sent while m_render still lives, so the unload is handled before plug-in mode goes off.
    emit RIRProjectIO::instance()->projectUnloaded();
}

QString LoadedEngineProject::waitUntilBuilt(int timeoutMs) const
{
    RIRAudioGraphModel *m = model();
    if (!m->available())
        return QStringLiteral("the engine has no audio context");
    // A new context is brought to the model's project sample rate on a worker.
    if (!qovtest::waitUntil([m] { return !m->projectBackendReloading(); }, timeoutMs))
        return QStringLiteral("the audio model is still building the engine's project");
    return QString();
}

RIRAudioGraphModel *LoadedEngineProject::model() const
{
    return RIRAudioGraphModel::instance();
}

void addSineTrack(RIRAudioGraphModel *model, const std::shared_ptr<AudioTrack> &track,
    const QString &wavPath, double frequency, double seconds)
{
    // The file has to exist before the pattern that names it is loaded. The expectations do not
    // stop the function, so later steps run even after a failure.
    EXPECT_TRUE(
        writeSineWav(wavPath, SineSpec {frequency, 0.5, seconds, 48000, 1, WavFormat::Pcm16}));
    Project::instance()->addTrack(track);
    EXPECT_TRUE(model->addTrack(track));
    const int ticks = int(std::lround(Project::instance()->time2Pos(seconds)));
    auto pattern
        = std::make_shared<AudioPattern>(std::make_shared<AudioPatternInfo>(wavPath, 0, ticks, 0.0f));
    track->appendPattern(pattern);
    // Listens before the pattern is added, because the load may complete within addPattern; the
    // check below accepts a signal that has already come and waits otherwise.
    QSignalSpy loaded(model, &RIRAudioGraphModel::audioPatternLoadComplete);
    EXPECT_TRUE(model->addPattern(track, pattern));
    EXPECT_TRUE(loaded.size() == 1 || qovtest::waitForSignals(loaded, 1));
    model->updateTrack(track);
    model->applyAllTrackSoloMuteState();
}
