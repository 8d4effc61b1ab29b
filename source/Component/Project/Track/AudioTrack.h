#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Track/PatternTrack.h"

class AudioPattern;

// A track of audio patterns. GUI thread only.
class AudioTrack : public PatternTrack
{
public:
    // The record's fields, then its audio pattern records as patterns in order.
    explicit AudioTrack(const std::shared_ptr<AudioTrackInfo> &info);
    ~AudioTrack() override;

    // The name of the first pattern; the translated "音频轨" without patterns.
    QString defaultName() const override;
    TrackTypeNS::TrackType type() const override { return TrackTypeNS::Audio; }
    // An AudioTrackInfo (with and without its pattern records).
    std::shared_ptr<TrackInfo> info() const override;
    std::shared_ptr<TrackInfo> metaInfo() const override;
    std::shared_ptr<AudioTrackInfo> audioInfo() const;

    // Exactly audio patterns and audio pattern records.
    bool isCompatibleWith(const std::shared_ptr<BasePattern> &pattern) const override;
    bool isCompatibleWith(const std::shared_ptr<PatternInfo> &info) const override;

    // Typed forms of the pattern track's look-up and walks (same rules).
    std::shared_ptr<AudioPattern> getPatternAt(int index) const;
    void foreachPattern(const std::function<void(std::shared_ptr<AudioPattern>)> &f) const;
    void foreachPatternBreakable(const std::function<bool(std::shared_ptr<AudioPattern>)> &f) const;
    void foreachPattern(
        const std::function<void(std::shared_ptr<AudioPattern>, long long)> &f) const;
    void foreachPatternBreakable(
        const std::function<bool(std::shared_ptr<AudioPattern>, long long)> &f) const;
    std::shared_ptr<AudioPattern> findPatternIf(
        std::function<bool(std::shared_ptr<AudioPattern>)> predicate) const;
};
