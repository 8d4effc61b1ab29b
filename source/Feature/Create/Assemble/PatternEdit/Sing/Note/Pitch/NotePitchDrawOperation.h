#pragma once

#include <QtPlugin>

#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSDirtyType.h"

class SingPatternEditState;

// What a stroke recorder needs of its owner: the editor, the dirty level of its edits, a
// repaint and the view's y-to-pitch mapping. Recorders never own or delete their owner, so
// no virtual destructor.
class NotePitchDrawOperation
{
public:
    virtual SingPatternEditState *state() const = 0;
    virtual SVSDirtyType dirtyType() const = 0;
    virtual void update() = 0;
    // A step changed the curves between two view columns only; by default all repaints.
    virtual void updateColumns(float fromViewX, float toViewX)
    {
        (void)fromViewX;
        (void)toViewX;
        update();
    }
    // A y in view pixels as a pitch in semitones.
    virtual float mouse2ParamR(float y) = 0;

protected:
    ~NotePitchDrawOperation() = default;
};

#define NotePitchDrawOperation_iid "com.qov.studio.NotePitchDrawOperation"
Q_DECLARE_INTERFACE(NotePitchDrawOperation, NotePitchDrawOperation_iid)
