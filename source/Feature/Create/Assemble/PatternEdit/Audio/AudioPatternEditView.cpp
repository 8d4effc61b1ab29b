#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditView.h"

#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"

namespace {
constexpr double kMaxScaleFactor = 240.0;
} // namespace

AudioPatternEditView::AudioPatternEditView(AudioPatternEditState *state, QWidget *parent)
    : TimelineView(
        [] {
            const Project *project = Project::instance();
            return project ? project->pianoCells() : 4;
        },
        [] { return kMaxScaleFactor; }, state, parent)
{ }
