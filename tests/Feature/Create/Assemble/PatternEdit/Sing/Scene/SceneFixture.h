#pragma once

#include <memory>

#include "../PianoRollFixture.h"
#include "Component/Project/DataParamInfo.h"
#include "Component/Project/MetaParamInfo.h"
#include "Component/Project/MetaParameters.h"
#include "Component/Project/MetaRealParamInfo.h"

// The piano roll at global tick 1920, 9600 ticks long, not shown.
class SceneFixture : public PianoRollTestFixture
{
protected:
    std::shared_ptr<SingNote> note(int index) { return pattern()->getNoteAt(index); }
    SingNoteGraphicsObject *itemOf(const std::shared_ptr<SingNote> &n)
    {
        return pianoScene()->getNoteItemFor(n);
    }
    // An item for a note that is in no pattern, registered with the scene.
    SingNoteGraphicsObject *addLooseItem(int pos, int dur, int pitch, const QString &lyric)
    {
        auto info = std::make_shared<SingNoteInfo>();
        info->pos = pos;
        info->dur = dur;
        info->pitch = pitch;
        info->lyric = lyric;
        auto *added = new SingNoteGraphicsObject(m_state.get(), m_view->scaleCalcX(),
            m_view->scaleCalcY(), std::make_shared<SingNote>(info));
        pianoScene()->addNoteItem(added);
        return added;
    }
    int undoCount() const { return RIRUndoStack::instance()->count(); }
};

// Every curve of [start, start + length) set to value (real curves marked valid).
inline MetaParameters sceneTestBundle(int start, int length, float value)
{
    const QList<float> values(length, value);
    const QList<bool> set(length, true);
    const MetaRealParamInfo real(DataParamInfo(start, values), set);
    const MetaParamInfo plain(DataParamInfo(start, values));
    return MetaParameters(real, plain, plain, plain, plain, plain, real, real, real, real, real);
}
