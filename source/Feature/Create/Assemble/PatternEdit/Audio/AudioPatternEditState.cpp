#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"

#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/AudioTrack.h"

namespace {
AudioPatternEditState *s_aliveAudioPatternEditState = nullptr;
}

AudioPatternEditState::AudioPatternEditState(QObject *parent)
    : TimelineState(parent)
{
    s_aliveAudioPatternEditState = this;
}

AudioPatternEditState::~AudioPatternEditState()
{
    if (s_aliveAudioPatternEditState == this)
        s_aliveAudioPatternEditState = nullptr;
}

AudioPatternEditState *AudioPatternEditState::aliveObject()
{
    return s_aliveAudioPatternEditState;
}

void AudioPatternEditState::caretSetSelectionHandler(int, int)
{
    // A caret click selects nothing more than the caret in this editor.
}

void AudioPatternEditState::setTarget(
    std::shared_ptr<AudioTrack> track, std::shared_ptr<AudioPattern> pattern)
{
    m_targetTrack = std::move(track);
    m_targetPattern = std::move(pattern);
}

int AudioPatternEditState::targetTrackIndex() const
{
    const Project *project = Project::instance();
    if (!project || !m_targetTrack)
        return -1;
    return project->getTrackIndex(m_targetTrack);
}
