/*
 * Starts each test with the anchor tool chosen and gives it short accessors for the anchors, the
 * tool and the selection. They look these up again on each call, so results follow the model as a
 * gesture changes it.
 */
#pragma once

#include "PitchFixture.h"
#include "Component/Project/Pattern/AnchorGroups.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchAnchorTool.h"

// The pitch fixture with the anchor tool active, over its group 1500 (64.5), 1620 (65),
// 1740 (64.5).
class AnchorFixture : public PitchFixture
{
protected:
    void SetUp() override
    {
        PitchFixture::SetUp();
        m_state->setPitchModeTool(PianoTools::PIT_Anchor);
        // Handles events queued so far, so that they cannot arrive halfway through a gesture.
        QCoreApplication::processEvents();
    }

    AnchorGroups &anchors() { return pattern()->pitchDeltaAnchors(); }
    NotePitchAnchorTool *tool() { return layer()->anchorTool(); }
    QList<AnchorIndex> selection() { return anchors().selectedAnchorIndexs(); }
    // Ticks of every group, in order.
    QList<QList<double>> positions()
    {
        QList<QList<double>> result;
        for (const auto &group : anchors().uiinfo()) {
            QList<double> ticks;
            for (const AnchorUIInfo &a : group)
                ticks << a.pos;
            result << ticks;
        }
        return result;
    }
};
