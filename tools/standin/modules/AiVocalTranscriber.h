#pragma once

#include <QJsonObject>
#include <QString>

#include <cstddef>
#include <vector>

namespace standin {

// The stand-in's acapella conversion: its own pitch tracker (a YIN difference function on
// the vocal) gives a pitch per frame, runs of one rounded MIDI pitch give the notes, and both
// go into a result document in the piece format the studio reads. Any thread.
class AiVocalTranscriber
{
public:
    static constexpr double HopSec = 0.01;
    static constexpr double MinNoteSec = 0.08;
    static constexpr double MinHz = 50.0;
    static constexpr double MaxHz = 1100.0;

    struct Note
    {
        double startSec = 0;
        double endSec = 0;
        int pitch = 0; // MIDI note number
    };

    // One MIDI pitch with fraction per HopSec frame, frame i at i * HopSec; 0 where no pitch
    // is heard.
    static std::vector<double> trackPitch(const float *samples, size_t count, int sampleRate);
    // Runs of at least MinNoteSec of one rounded pitch, in time order.
    static std::vector<Note> notes(const std::vector<double> &pitches);
    // {"notes": [...], "piece_params": {"pitch": {"user": curve}}}, every note with the lyric
    // and phones of the language ("ch", "en" or "jp").
    static QJsonObject pieceDocument(const std::vector<Note> &notes,
        const std::vector<double> &pitches, const QString &language);
};

} // namespace standin
