#pragma once

#include <memory>

#include "Feature/Create/Assemble/Common/Timeline/TimelineState.h"

class AudioPattern;
class AudioTrack;

// The state of the audio pattern editor: the one audio pattern it edits (with its track) and,
// through TimelineState, its time selection. GUI thread only.
class AudioPatternEditState : public TimelineState
{
    Q_OBJECT

public:
    explicit AudioPatternEditState(QObject *parent = nullptr);
    ~AudioPatternEditState() override;

    // The live audio-editor state, the one made last; null while none exists.
    static AudioPatternEditState *aliveObject();

    void caretSetSelectionHandler(int trackIdx, int tick) override;

    // Both null when nothing is edited.
    void setTarget(std::shared_ptr<AudioTrack> track, std::shared_ptr<AudioPattern> pattern);
    std::shared_ptr<AudioTrack> targetTrack() const { return m_targetTrack; }
    std::shared_ptr<AudioPattern> targetPattern() const { return m_targetPattern; }
    // The project index of the edited pattern's track; -1 when there is none or it is not in
    // the project.
    int targetTrackIndex() const;

signals:
    void patternGainChanged(std::shared_ptr<AudioTrack> track, std::shared_ptr<AudioPattern> pattern);

private:
    std::shared_ptr<AudioTrack> m_targetTrack;
    std::shared_ptr<AudioPattern> m_targetPattern;
};
