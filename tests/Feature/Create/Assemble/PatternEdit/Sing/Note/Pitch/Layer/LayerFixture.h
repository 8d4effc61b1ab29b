#pragma once

#include <QUndoCommand>

#include "../PitchFixture.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchDrawCommand.h"

// The pitch fixture with readers of the pattern's pitch layers at single ticks.
class LayerFixture : public PitchFixture
{
protected:
    using DrawCommand = NotePitchDrawCommand<MetaRealParamInfo>;

    // Inside the tick, so that float seconds never fall into the tick before.
    static float tickTime(int tick) { return timeOf(tick + 0.25); }

    // The user pitch (semitones) at a tick, NaN where the user layer has none.
    float userAt(int tick)
    {
        const QList<float> times {tickTime(tick)};
        return pattern()->getUserPitch(times, pattern()->getOriginPitch(times)).value(0);
    }
    bool userMaskAt(int tick) { return pattern()->getUserPitchDelta(tick, tick).mask().value(0); }
    bool vuvMaskAt(int tick) { return pattern()->getVUV(tick, tick).mask().value(0); }
    bool voicedAt(int tick) { return pattern()->getApplyUserVUV({tickTime(tick)}).value(0); }
    bool defaultVoicedAt(int tick) { return pattern()->getDefaultVUV({tickTime(tick)}).value(0); }

    // Pattern tick under a viewport x, as the strokes map it.
    double tickAtX(int x)
    {
        return double(m_state->computeTimeX(float(x))) * 960.0 - kPatternPos;
    }

    void useTool(PianoTools::PitchTool tool) { m_state->setPitchModeTool(tool); }

    // The draw commands of the last step, in order.
    QList<const DrawCommand *> lastStrokeCommands()
    {
        QList<const DrawCommand *> result;
        if (undo()->count() == 0)
            return result;
        const QUndoCommand *parent = undo()->command(undo()->count() - 1);
        for (int i = 0; i < parent->childCount(); ++i) {
            if (const auto *draw = dynamic_cast<const DrawCommand *>(parent->child(i)))
                result.append(draw);
        }
        return result;
    }
};
