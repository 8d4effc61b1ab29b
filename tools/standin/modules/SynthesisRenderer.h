#pragma once

#include "modules/SynthesisRequest.h"

#include <QByteArray>
#include <QJsonObject>

namespace standin {

// Stands in for the AI voice: a plain additive voice from the notes of a checked sequence
// document (SynthesisRequest::decodeDocument bounds its spans), and the parameter file the
// studio reads back. Everything starts at the document's earliest entry ("pst").
// Pure functions; any thread.
class SynthesisRenderer
{
public:
    static constexpr int SampleRate = 44100;
    static constexpr double TailSec = 0.1; // after the last end
    static constexpr double RampSec = 0.010; // attack and release of every note
    static constexpr double HopSec = 0.0058; // of the parameter curves
    // Each head consonant the request left untimed (phonemes before the note's first vowel).
    static constexpr double DefaultConsonantSec = 0.05;
    static constexpr int Partials = 8;
    static constexpr double Level = 0.3;
    static constexpr double BreathLevel = 0.05;

    // A mono 16-bit WAV file from pst to the last end + TailSec.
    static QByteArray renderWave(const SynthesisDocument &document);
    // {"notes": [per "general" entry its consonant times], "piece_params": {<curve>:
    // {"synth": {"hop_time", "start_time", "values", "enable_intervals"}}}} for pitch,
    // energy, tension, falsetto and air.
    static QJsonObject parameterFile(const SynthesisDocument &document);
    // As the studio downloads it: Base64 of a zstd frame of the compact JSON.
    static QByteArray encodeParameterFile(const QJsonObject &file);
};

} // namespace standin
