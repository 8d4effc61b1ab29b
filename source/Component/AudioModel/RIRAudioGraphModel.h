#pragma once

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "Component/AudioModel/RIRAudioGraphModelUtils.h"

class AudioPattern;
class BaseTrack;
class SingPattern;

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

    // Muted itself, or silenced by another track's solo.
    bool isTrackActuallyMuted(const std::shared_ptr<BaseTrack> &track) const;

    // A segment of the audio file under the pattern's node, from startSec (seconds from the
    // pattern's start) to endSec or the file's end. The future always finishes; its
    // identifier is null when no segment was made.
    QFuture<RIRAudioGraphModelUtils::SegmentIdentifier> setSingSegment(
        const std::shared_ptr<SingPattern> &pattern, const QString &path, double startSec,
        std::optional<double> endSec = std::nullopt);
    // False when the engine could not remove it.
    bool removeSegment(const RIRAudioGraphModelUtils::SegmentIdentifier &identifier);
    // The segment's gain over time; the identifier must be valid.
    void registerSegmentAutomation(const RIRAudioGraphModelUtils::SegmentIdentifier &identifier,
        const RIRAudioGraphModelUtils::SegmentAutomationPointMap &points);

    // Where sing segments go. Until the engine mirrors the project the model has no pattern
    // nodes: the default makes no segment (a null identifier). Tests put their own here.
    struct SingSegmentBackend
    {
        std::function<QFuture<RIRAudioGraphModelUtils::SegmentIdentifier>(
            const std::shared_ptr<SingPattern> &pattern, const QString &path, double startSec,
            std::optional<double> endSec)>
            setSegment;
        std::function<bool(const RIRAudioGraphModelUtils::SegmentIdentifier &)> removeSegment;
        std::function<void(const RIRAudioGraphModelUtils::SegmentIdentifier &,
            const RIRAudioGraphModelUtils::SegmentAutomationPointMap &)>
            registerAutomation;
    };
    // An empty member falls back to the default. Returns the previous backend.
    SingSegmentBackend setSingSegmentBackend(SingSegmentBackend backend);

private:
    SingSegmentBackend m_singSegmentBackend;
};
