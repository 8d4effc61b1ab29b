/*
 * Creates the piano-roll state and its area, then ties the arrangement's signals to that state.
 * Both objects exist as soon as the constructor returns, while the connections wait until the main
 * studio widget is built. From then on a new current pattern in the arrangement replaces the
 * state's own, and the language, singer, colour and geometry handlers pass on only changes to the
 * track or pattern the state holds.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/RIRSingPatternEditModel.h"

#include <QWidget>

#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditArea.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/CreateManager.h"

RIRSingPatternEditModel::RIRSingPatternEditModel(QWidget *parent, QWidget *areaParent)
    : RIRAsembleElementModel(parent)
{
    m_state = new SingPatternEditState(this);
    m_area = new SingPatternEditArea(m_state, areaParent);
    // Starts with no track and no pattern, by the same call that later empties the roll when
    // something other than a sing pattern becomes current.
    m_state->setCurrPattern(nullptr, nullptr);
    if (CreateManager *create = CreateManager::instance())
        create->runAfterMainStudioWidgetConstructed(this, [this] { followArrangement(); });
}

bool RIRSingPatternEditModel::reloadModule()
{
    emit m_state->reloadModuleAsked();
    return true;
}

void RIRSingPatternEditModel::followArrangement()
{
    TrackViewState *arrangement = TrackViewState::aliveObject();
    // With no track view state alive nothing is connected, and this method is not run a second
    // time.
    if (!arrangement)
        return;
    // The lambdas hold the state as a raw pointer. The model is the context object of every
    // connection here, so Qt drops them when the model goes.
    SingPatternEditState *state = m_state;

    connect(arrangement, &TrackViewState::trackDefaultLanguageChanged, this,
        [state](const std::shared_ptr<SingTrack> &track) {
            if (track && track == state->currTrack())
                emit state->currTrackDefaultLanguageChanged();
        });
    connect(arrangement, &TrackViewState::trackSingerChanged, this,
        [state](const std::shared_ptr<SingTrack> &track, bool) {
            // A singer change asks for a repaint only, so the track alone is not enough: with no
            // pattern current there is nothing to redraw.
            if (!track || track != state->currTrack() || !state->currPattern())
                return;
            if (SingPatternEditView *view = state->view())
                view->visionUpdate();
        });
    connect(arrangement, &TrackViewState::trackColorChanged, this,
        [state](const std::shared_ptr<BaseTrack> &track) {
            if (track && track == state->currTrack())
                emit state->currTrackColorChanged();
        });
    connect(arrangement, &TrackViewState::patternGeometryModified, this,
        [state](const std::shared_ptr<PatternTrack> &, const std::shared_ptr<BasePattern> &pattern,
            bool) {
            if (pattern && pattern == state->currPattern())
                emit state->currPatternClipMayChanged();
        });
    // The state follows the arrangement's rebuild requests itself; a second connection here
    // would rebuild the scene twice.
    connect(arrangement, &TrackViewState::currentPatternChanged, this,
        [this, arrangement](const std::shared_ptr<PatternTrack> &track,
            const std::shared_ptr<BasePattern> &pattern) {
            // The QPointer turns null once the area is destroyed; pattern changes are ignored from
            // then on.
            if (!m_area)
                return;
            auto singTrack = std::dynamic_pointer_cast<SingTrack>(track);
            auto singPattern = std::dynamic_pointer_cast<SingPattern>(pattern);
            // The casts give null both for null input and for other kinds of track or pattern.
            // Either way the roll is emptied rather than left on the previous pattern.
            if (!singTrack || !singPattern) {
                m_state->setCurrPattern(nullptr, nullptr);
                return;
            }
            // The pattern is set before the vision change goes out, so a listener that reads
            // currPattern() meanwhile finds the new one.
            m_state->setCurrPattern(singTrack, singPattern);
            m_state->tryEmitVisionChange(arrangement->getHorSelectionRangeForPattern(singPattern));
        });
    connect(
        arrangement, &TimelineState::horizontalSelectionRangeChanged, this, [state, arrangement] {
            if (const std::shared_ptr<SingPattern> pattern = state->currPattern())
                state->tryEmitVisionChange(arrangement->getHorSelectionRangeForPattern(pattern));
        });
}
