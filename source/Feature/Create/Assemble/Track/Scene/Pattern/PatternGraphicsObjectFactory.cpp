/*
 * Picks the scene item class for a pattern from the pattern's runtime type, builds the item with
 * the track cast to the matching kind, and positions it before handing it back. It keeps no state
 * of its own, so everything the item starts with comes from the arguments.
 */
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternGraphicsObjectFactory.h"

#include "Base/Core/Assert/QOVAssert.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAudioGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternSingGraphicsObject.h"

namespace PatternGraphicsObjectFactory {

PatternBaseGraphicsObject *create(RIRTimelineScaleXAxisCalculator *scaleCalcX,
    RIRTrackScaleYAxisCalculator *scaleCalcY, TrackViewState *state,
    const std::shared_ptr<PatternTrack> &track, const std::shared_ptr<BasePattern> &pattern,
    QGraphicsItem *parent)
{
    // An item's track is one of its pattern's kind, or none.
    PatternBaseGraphicsObject *item = nullptr;
    // The pattern cast here is only a test, and it fails for null too. The track is cast
    // separately and turns null on a mismatch: a SingPattern with an AudioTrack still yields a
    // sing item.
    if (std::dynamic_pointer_cast<SingPattern>(pattern))
        item = new PatternSingGraphicsObject(scaleCalcX, scaleCalcY, state,
            std::dynamic_pointer_cast<SingTrack>(track),
            std::static_pointer_cast<SingPattern>(pattern), parent);
    else if (std::dynamic_pointer_cast<AudioPattern>(pattern))
        item = new PatternAudioGraphicsObject(scaleCalcX, scaleCalcY, state,
            std::dynamic_pointer_cast<AudioTrack>(track),
            std::static_pointer_cast<AudioPattern>(pattern), parent);
    A_ASSERT(item);
    if (item)
        item->updatePosition();
    return item;
}

} // namespace PatternGraphicsObjectFactory
