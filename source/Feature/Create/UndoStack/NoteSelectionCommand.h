#pragma once

#include <QHash>
#include <QUndoCommand>

#include <memory>
#include <utility>

#include "Feature/Create/UndoStack/SingPatternCommandTarget.h"

class SingNote;
class SingPattern;
class SingPatternEditState;

// What the piano roll has selected: the selected flag of every note item and the horizontal
// selection range (scene ticks) with its extend.
struct SingNoteSelectionSnapshot
{
    enum ApplyPart {
        NoteSelection = 1,
        HorizontalRange = 2,
    };

    QHash<std::shared_ptr<SingNote>, bool> noteSelection;
    std::pair<double, double> horizontalSelectionRange {0.0, 0.0};
    double horizontalSelectionExtend = 0.0;

    static SingNoteSelectionSnapshot takeSnapshot(SingPatternEditState *state);
    // parts: ApplyPart bits. Notes without an item are skipped; items missing from the
    // snapshot end up unselected. The caret always moves to the range begin.
    void apply(SingPatternEditState *state, int parts) const;

    bool operator==(const SingNoteSelectionSnapshot &other) const;
    bool operator!=(const SingNoteSelectionSnapshot &other) const { return !(*this == other); }
};

// A change of the piano roll's selection. A run of changes whose time ranges are all
// narrower than one tick (caret selections) is one step. Belongs to the pattern shown when
// it was made: while another pattern or none is shown, undo and redo do nothing, since the
// stored notes and range mean nothing there.
class NoteSelectCommand : public QUndoCommand
{
public:
    static constexpr int kId = 1;

    NoteSelectCommand(SingPatternEditState *state, SingNoteSelectionSnapshot before,
        SingNoteSelectionSnapshot after, QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;
    int id() const override { return kId; }
    bool mergeWith(const QUndoCommand *other) override;

    const SingNoteSelectionSnapshot &before() const { return m_before; }
    const SingNoteSelectionSnapshot &after() const { return m_after; }

private:
    void apply(const SingNoteSelectionSnapshot &snapshot);

    SingPatternCommandTarget m_target;
    SingNoteSelectionSnapshot m_before;
    SingNoteSelectionSnapshot m_after;
};
