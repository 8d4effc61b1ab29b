#pragma once

#include <QObject>

#include <memory>
#include <optional>

class AudioPattern;

// The audio graph model that mirrors the project into the engine. So far only what the
// project model and the exit ask of it. GUI thread only.
class RIRAudioGraphModel : public QObject
{
    Q_OBJECT

public:
    static RIRAudioGraphModel *instance();
    explicit RIRAudioGraphModel(QObject *parent = nullptr);

    // The length in seconds (above 0) of the pattern's audio file, read from its header
    // without decoding; no value for a null pattern (after the assertion "pattern") or a
    // file that is not readable this way or holds no audio (logged).
    std::optional<double> glanceDurationForAudioPattern(
        const std::shared_ptr<AudioPattern> &pattern) const;

    // Releases the engine's audio context when there is one; otherwise nothing.
    void clear();
};
