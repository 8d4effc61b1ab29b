#pragma once

// A small LV2 host on lilv for the bridge plug-in's tests, tools and bench: finds a plug-in
// by URI (in one bundle folder or on the LV2 search path), gives it the urid map, the block
// length options and time:Position atoms in the forms hosts send them, runs it block by block
// (in real time or freewheeling) and keeps its audio outputs, and saves and restores its state
// through the plug-in's state interface. No Qt, no JUCE. One thread at a time.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Lv2Host
{
public:
    struct Transport
    {
        std::int64_t frame = 0;
        bool playing = false;
        double beatsPerMinute = 120.0;

        bool operator==(const Transport &other) const
        {
            return frame == other.frame && playing == other.playing
                && beatsPerMinute == other.beatsPerMinute;
        }
        bool operator!=(const Transport &other) const { return !(*this == other); }
    };

    enum class PositionMode {
        EveryBlock, // a time:Position atom in every block
        OnChange, // only when the transport differs from where the last block left it
        // As Ardour on an audio track: an input that also takes MIDI is left without MIDI
        // buffers and gets no position at all; an input for positions alone gets them on
        // change.
        AudioTrack,
    };

    // The properties a time:Position carries; hosts leave some out.
    struct PositionFields
    {
        bool frame = true;
        bool speed = true;
    };

    // One stored property: the type's URI and the bytes as the plug-in stored them.
    struct StateValue
    {
        std::string type;
        std::string bytes;
    };
    // By the property's key URI.
    using State = std::map<std::string, StateValue>;

    Lv2Host(double sampleRate = 48000.0, int maxBlockLength = 4096);
    ~Lv2Host();
    Lv2Host(const Lv2Host &) = delete;
    Lv2Host &operator=(const Lv2Host &) = delete;

    // Loads and activates the plug-in. bundlePath: the bundle's folder; empty: every bundle on
    // LV2_PATH (or lilv's default path). False with error() set when anything is missing.
    bool load(const std::string &uri, const std::string &bundlePath = {});
    const std::string &error() const { return m_error; }
    bool isLoaded() const;
    // Deactivates and frees the instance (its destructor runs now).
    void unload();

    double sampleRate() const { return m_sampleRate; }
    int maxBlockLength() const { return m_maxBlockLength; }
    int audioOutputCount() const { return int(m_audioOutputs.size()); }
    void setPositionMode(PositionMode mode) { m_positionMode = mode; }
    void setPositionFields(PositionFields fields) { m_positionFields = fields; }
    // The next block also brings a position at this frame of the block (frame, speed and a
    // new tempo), as Ardour sends a tempo change inside a cycle.
    void addPositionInsideNextBlock(int offset, double beatsPerMinute);
    // The plug-in's lv2:freeWheeling input: on while the host renders faster than real time.
    // False when the plug-in has no such port.
    bool setFreewheeling(bool on);

    // Runs one block of frames (1..maxBlockLength) with the host at transport. Afterwards
    // the host's transport moves on by frames while playing.
    bool run(int frames, const Transport &transport);
    // Output channel of the last block (frames samples).
    const float *output(int channel) const;
    // Whether the last block brought a time:Position atom.
    bool lastBlockHadPosition() const { return m_lastHadPosition; }
    // The latency the plug-in reports on its latency port, in frames; 0 without one.
    int latency() const;

    // Through the plug-in's state interface; false with error() set on failure.
    bool saveState(State &state);
    bool restoreState(const State &state);

    // JUCE's text form of a memory block ("<size>.<6-bit digits>") as plug-ins made with
    // JUCE store their state.
    static std::string juceBase64Encode(const std::string &bytes);
    static bool juceBase64Decode(const std::string &text, std::string &bytes);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    double m_sampleRate;
    int m_maxBlockLength;
    PositionMode m_positionMode = PositionMode::EveryBlock;
    PositionFields m_positionFields;
    int m_insideOffset = -1;
    double m_insideBeatsPerMinute = 120.0;
    std::string m_error;
    std::vector<std::vector<float>> m_audioOutputs;
    bool m_lastHadPosition = false;
};
