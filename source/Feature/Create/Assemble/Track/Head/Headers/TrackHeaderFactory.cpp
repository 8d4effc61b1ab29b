/*
 * Turns a track's type tag into the matching header widget, and confirms the tag with a dynamic
 * cast before building anything.
 */
#include "Feature/Create/Assemble/Track/Head/Headers/TrackHeaderFactory.h"

#include "Base/Core/Assert/QOVAssert.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/EmptyTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Track/Head/Headers/TrackAudioHeader.h"
#include "Feature/Create/Assemble/Track/Head/Headers/TrackEmptyHeader.h"
#include "Feature/Create/Assemble/Track/Head/Headers/TrackSingHeader.h"

TrackBaseHeader *TrackHeaderFactory::create(std::shared_ptr<BaseTrack> track, TrackViewState *state,
    RIRTrackScaleYAxisCalculator *scaleCalc, QWidget *parent)
{
    if (track) {
        switch (track->type()) {
        case TrackTypeNS::Empty:
            // A tag that disagrees with the object's real class gives a null cast and breaks out
            // to the assertion below, so no header is built around a track of the wrong class.
            if (auto empty = std::dynamic_pointer_cast<EmptyTrack>(track))
                return new TrackEmptyHeader(empty, state, scaleCalc, parent);
            break;
        case TrackTypeNS::Sing:
            if (auto sing = std::dynamic_pointer_cast<SingTrack>(track))
                return new TrackSingHeader(sing, state, scaleCalc, parent);
            break;
        case TrackTypeNS::Audio:
            if (auto audio = std::dynamic_pointer_cast<AudioTrack>(track))
                return new TrackAudioHeader(audio, state, scaleCalc, parent);
            break;
        }
    }
    // Reached by a null track, an unlisted type or a failed cast. Where the assertion lets
    // execution go on, the caller receives null.
    A_ASSERT_X(false, "trackHead", "Not implemented yet");
    return nullptr;
}
