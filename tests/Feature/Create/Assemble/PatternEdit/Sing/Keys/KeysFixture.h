#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QStringList>

#include <memory>
#include <string>

#include "../PianoRollFixture.h"
#include "../PianoRollRecords.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"

// The piano roll (not shown) with the pattern editors' grid at 4 cells per beat and a
// snapping step of 120 ticks. Keys go to the scene as key events, as the view hands them on.
class KeysFixture : public PianoRollTestFixture
{
protected:
    static constexpr int kStep = 120;

    bool restoresProjectValues() const override { return true; }

    void SetUp() override
    {
        PianoRollTestFixture::SetUp();
        Project::instance()->setPianoCells(4);
        m_view->scaleCalcX()->setCellSpacing(kStep);
        RIRUndoStack::instance()->clear();
    }

    std::shared_ptr<SingNote> note(int index) { return pattern()->getNoteAt(index); }
    RIRUndoStack *undo() { return RIRUndoStack::instance(); }

    // Whether the scene took the key.
    bool press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(pianoScene(), &event);
        return event.isAccepted();
    }

    void select(const QList<int> &indexes)
    {
        pianoScene()->clearSelection();
        for (int index : indexes)
            item(index)->setSelected(true);
        // As a click or a band leaves it.
        m_state->updateHorizontalSelectionFromSelectedNotes();
    }

    // Everything of the notes a command may change, one line per note in pattern order.
    std::string record()
    {
        QStringList lines;
        for (const auto &n : pattern()->notes()) {
            lines << PianoRollRecords::noteLine(
                *n, QStringLiteral(" lang%1").arg(int(n->language())));
        }
        return lines.join(QLatin1Char('\n')).toStdString();
    }

    QList<bool> selectionFlags()
    {
        QList<bool> flags;
        for (const auto &n : pattern()->notes()) {
            SingNoteGraphicsObject *noteItem = pianoScene()->getNoteItemFor(n);
            flags << (noteItem && noteItem->isSelected());
        }
        return flags;
    }
};
