#pragma once

#include <cstdint>

namespace qov {

// What the render paths of the device callbacks ask of the current audio context. The audio
// context implements it; the callbacks' tests put a small double in its place.
class RenderContext
{
public:
    virtual ~RenderContext() = default;

    // Render threads; must not block.
    virtual bool getIsExporting() const = 0;
    virtual double getProjectSampleRate() const = 0;
    virtual bool getIsBeatStarted() const = 0;
    virtual std::int64_t getDelaySampleCount() const = 0;
    // Render threads: the longest meter window in seconds; a meter that stops measuring
    // reads zero this long after its input fell silent.
    virtual double getMeterWindowSeconds() const { return 1.0; }
    // Render threads: whether the graph makes sound of its own with the transport stopped
    // (a metronome that counts by itself).
    virtual bool getSoundsWhileStopped() const { return false; }
    // The plug-in render thread (the DAW bridge's blocks).
    virtual bool startBeat() = 0;
    // The plug-in render thread, before it takes a render lock: blocks render the graph as
    // it stands, graph changes still pending included.
    virtual void bringGraphUpToDate() { }
    virtual bool seek(double seconds) = 0;
    // A worker thread, never a render thread: the graph runs at graphRate while the device
    // runs at deviceRate and real-time resampling is off; the context reloads at deviceRate.
    virtual void updateSampleRate(double graphRate, double deviceRate) = 0;
};

} // namespace qov
