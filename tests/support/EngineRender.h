#pragma once

// Renders the real engine deterministically, without a sound card: plug-in mode on, then
// blocks pulled through qov::ContextBridge::pluginAudioCallBack as the DAW bridge would.
// For executables that link libQOVAudioSDK.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class AudioTrack;
class RIRAudioGraphModel;

// Rendered stereo audio, sample i at (first sample + i) / rate seconds.
struct RenderedAudio
{
    std::vector<float> left;
    std::vector<float> right;
    double sampleRate = 48000.0;
    std::int64_t startSample = 0;

    std::int64_t frames() const { return std::int64_t(left.size()); }
    // Over [fromSec, toSec), clipped to what was rendered; 0 for an empty range.
    double rms(double fromSec, double toSec) const;
    float peak(double fromSec, double toSec) const;
};

class EngineRender
{
public:
    // Switches plug-in mode on. With createContext it also creates an audio context when
    // none exists, and the destructor releases that one.
    explicit EngineRender(bool createContext = true, double sampleRate = 48000.0);
    // Plug-in mode off; releases the context this render created.
    ~EngineRender();
    EngineRender(const EngineRender &) = delete;
    EngineRender &operator=(const EngineRender &) = delete;

    bool hasContext() const;
    double sampleRate() const { return m_sampleRate; }

    // Renders frames from startSample in blocks of blockSize; left and right start at
    // startSample / rate seconds (the engine compensates its own delay when a block does not
    // follow the previous one). Empty without a context.
    RenderedAudio render(std::int64_t startSample, std::int64_t frames, int blockSize = 512);
    RenderedAudio renderSeconds(double startSec, double lengthSec, int blockSize = 512);

    // A new track, pattern (playing 0..10 s) and segment holding the file from startSec to
    // endSec; the segment's node id, 0 when the engine refused any step.
    static std::int64_t placeFile(const QString &path, double startSec, double endSec);

private:
    double m_sampleRate;
    bool m_ownsContext = false;
};

// A project load as the studio's audio model meets it, for the scope of a test or a demo:
// plug-in mode without a context of its own, then the project announced as loaded, so that
// the model makes the engine's context and builds the engine's project on it; the end
// announces the project unloaded and leaves plug-in mode. Made before the arrangement state
// exists, so that nothing announces the project twice. GUI thread; needs the application.
class LoadedEngineProject
{
public:
    LoadedEngineProject();
    ~LoadedEngineProject();
    LoadedEngineProject(const LoadedEngineProject &) = delete;
    LoadedEngineProject &operator=(const LoadedEngineProject &) = delete;

    // Waits (at most timeoutMs) until the model has built the engine's project; empty then,
    // else what is missing.
    QString waitUntilBuilt(int timeoutMs = 5000) const;
    RIRAudioGraphModel *model() const;
    EngineRender &render() { return m_render; }

private:
    EngineRender m_render;
};

// Adds `track` to the project and to `model` with one pattern playing, from 0 s for
// `seconds`, a 48 kHz mono sine of amplitude 0.5 written to wavPath; returns once the model
// has loaded it and applied the track's state. Failures count as the test's.
void addSineTrack(RIRAudioGraphModel *model, const std::shared_ptr<AudioTrack> &track,
    const QString &wavPath, double frequency, double seconds);
