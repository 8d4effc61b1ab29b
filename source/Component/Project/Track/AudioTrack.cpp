/*
 * Builds a track from an audio track record by turning each pattern record into a live pattern,
 * and writes it back the same way. metaInfo makes the record with the common fields, and audioInfo
 * adds the pattern records to it. The typed look-up and walks pass straight on to the base class
 * templates with AudioPattern as the type.
 */
#include "Component/Project/Track/AudioTrack.h"

#include <QCoreApplication>

#include <typeinfo>
#include <utility>

#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/PatternFactory.h"

AudioTrack::AudioTrack(const std::shared_ptr<AudioTrackInfo> &info)
    : PatternTrack(info)
{
    if (!info)
        return;
    for (const auto &patternInfo : info->patterns)
        appendPattern(PatternFactory::create(patternInfo));
}

AudioTrack::~AudioTrack() = default;

QString AudioTrack::defaultName() const
{
    // Names the base class because the getPatternAt declared here hides the inherited one.
    if (const std::shared_ptr<BasePattern> first = PatternTrack::getPatternAt(0))
        return first->name();
    return QCoreApplication::translate("Project", "音频轨");
}

std::shared_ptr<TrackInfo> AudioTrack::info() const
{
    return audioInfo();
}

std::shared_ptr<TrackInfo> AudioTrack::metaInfo() const
{
    auto record = std::make_shared<AudioTrackInfo>();
    fillPureMetaInfo(record);
    return record;
}

std::shared_ptr<AudioTrackInfo> AudioTrack::audioInfo() const
{
    // The unchecked cast holds because metaInfo creates an AudioTrackInfo; a subclass overriding
    // it must keep to that type.
    auto record = std::static_pointer_cast<AudioTrackInfo>(metaInfo());
    for (const auto &patternInfo : patternInfos())
        record->patterns.append(std::static_pointer_cast<AudioPatternInfo>(patternInfo));
    return record;
}

bool AudioTrack::isCompatibleWith(const std::shared_ptr<BasePattern> &pattern) const
{
    // typeid compares the exact dynamic type, so a class derived from AudioPattern is refused,
    // which a dynamic cast would accept. The null test has to come first, as the pointer is
    // dereferenced.
    return pattern && typeid(*pattern) == typeid(AudioPattern);
}

bool AudioTrack::isCompatibleWith(const std::shared_ptr<PatternInfo> &info) const
{
    return info && typeid(*info) == typeid(AudioPatternInfo);
}

std::shared_ptr<AudioPattern> AudioTrack::getPatternAt(int index) const
{
    return getPatternAtAs<AudioPattern>(index);
}

void AudioTrack::foreachPattern(const std::function<void(std::shared_ptr<AudioPattern>)> &f) const
{
    foreachPatternAs<AudioPattern>(f);
}

void AudioTrack::foreachPatternBreakable(
    const std::function<bool(std::shared_ptr<AudioPattern>)> &f) const
{
    foreachPatternBreakableAs<AudioPattern>(f);
}

void AudioTrack::foreachPattern(
    const std::function<void(std::shared_ptr<AudioPattern>, long long)> &f) const
{
    foreachPatternAs<AudioPattern>(f);
}

void AudioTrack::foreachPatternBreakable(
    const std::function<bool(std::shared_ptr<AudioPattern>, long long)> &f) const
{
    foreachPatternBreakableAs<AudioPattern>(f);
}

std::shared_ptr<AudioPattern> AudioTrack::findPatternIf(
    std::function<bool(std::shared_ptr<AudioPattern>)> predicate) const
{
    return findPatternIfAs<AudioPattern>(std::move(predicate));
}
