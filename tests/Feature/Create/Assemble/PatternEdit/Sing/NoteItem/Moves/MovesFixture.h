#pragma once

#include <QStringList>

#include <memory>
#include <string>

#include "../../PianoRollFixture.h"
#include "../../PianoRollRecords.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGroupUI.h"

// The piano roll (not shown) with snapping on and a grid of cell() ticks, driven through the
// note items' move and clip operations as a drag drives them: every step throws the previews
// away, lets shadows grow back and applies the total delta again.
class MovesFixture : public PianoRollTestFixture
{
protected:
    bool restoresProjectValues() const override { return true; }
    virtual int cell() const { return 120; }

    void SetUp() override
    {
        PianoRollTestFixture::SetUp();
        Project::instance()->setPianoCells(4);
        m_view->scaleCalcX()->setCellSpacing(cell());
        RIRUndoStack::instance()->clear();
    }

    std::shared_ptr<SingNote> note(int index) { return pattern()->getNoteAt(index); }
    RIRUndoStack *undo() { return RIRUndoStack::instance(); }

    void select(const QList<int> &indexes)
    {
        pianoScene()->clearSelection();
        for (int index : indexes)
            item(index)->setSelected(true);
        m_state->updateHorizontalSelectionFromSelectedNotes();
    }

    // One drag step of a horizontal move led by the item; the first one begins the move.
    void moveStep(SingNoteGraphicsObject *lead, int ticks)
    {
        pianoScene()->discardPreviews();
        pianoScene()->revertShadows(true);
        lead->hMove(ticks);
    }
    void clipStep(SingNoteGraphicsObject *lead, int ticks, bool left)
    {
        pianoScene()->discardPreviews();
        pianoScene()->revertShadows(false);
        if (left)
            lead->leftClip(ticks);
        else
            lead->rightClip(ticks);
    }

    // The shown notes, one per item in committed order: extent, pitch, lyric and the
    // covered mark; a deleted one as "x".
    std::string shown()
    {
        QStringList lines;
        for (SingNoteGraphicsObject *noteItem :
            pianoScene()->noteItems(SingPatternEditEnums::Entity)) {
            if (noteItem->isPreviewDelete()) {
                lines << QStringLiteral("x");
                continue;
            }
            lines << QStringLiteral("%1+%2 p%3 %4%5")
                         .arg(noteItem->viewPos())
                         .arg(noteItem->viewDur())
                         .arg(noteItem->viewPitch())
                         .arg(noteItem->viewLyric(),
                             noteItem->viewShadowDelete() ? QStringLiteral(" covered")
                                                          : QString());
        }
        return lines.join(QLatin1String(" | ")).toStdString();
    }

    // The pattern's notes as committed.
    std::string record()
    {
        QStringList lines;
        for (const auto &n : pattern()->notes())
            lines << PianoRollRecords::noteLine(*n);
        return lines.join(QLatin1String(" | ")).toStdString();
    }

    // Commits the previews as one step and checks that undo gives back exactly the start
    // and redo the result.
    void commitAndCheckUndo(const std::string &before)
    {
        pianoScene()->commitPreviews();
        const std::string after = record();
        ASSERT_EQ(undo()->count(), 1);
        undo()->undo();
        EXPECT_EQ(record(), before);
        undo()->redo();
        EXPECT_EQ(record(), after);
    }
};

inline SVSTestSupport::NoteSpec tenutoSpan(int pos, int dur)
{
    SVSTestSupport::NoteSpec spec = SVSTestSupport::span(pos, dur);
    spec.lyric = QStringLiteral("-");
    return spec;
}
