/*
 * Runs the child note commands of a gesture as one synthesis batch, and carries out the commands
 * that end a preview or record how one note shadows another. Undo and redo of a group share one
 * path: it opens a collecting bracket on the pattern's SVSGroup, lets QUndoCommand run the
 * children, then closes the bracket. The children mark notes dirty as they would alone. The two
 * shadow value commands write to the note item only, while NoteShadowDeleteCommand also moves the
 * note in or out of the pattern.
 */
#include "Feature/Create/UndoStack/NoteCommandGroup.h"

#include <utility>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

// ---- NoteCommandGroup ---------------------------------------------------------------------

NoteCommandGroup::NoteCommandGroup(SingPatternEditState *state, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_target(state)
{ }

void NoteCommandGroup::undo()
{
    runCollecting(false);
}

void NoteCommandGroup::redo()
{
    runCollecting(true);
}

void NoteCommandGroup::runCollecting(bool redoChildren)
{
    // The base class runs the children: redo in the order they were added, undo in reverse. The
    // calls must name QUndoCommand, since a plain redo() here would dispatch to this class's
    // override and recurse without end.
    const auto runChildren = [this, redoChildren] {
        if (redoChildren)
            QUndoCommand::redo();
        else
            QUndoCommand::undo();
    };
    SVSGroup *group = m_target.synthesisGroup();
    // Without a synthesis group there is nothing to collect, but the children must still run or
    // the model would miss the step.
    if (!group) {
        QOV_LOG_WARN << "no group found for pattern" << m_target.pattern().get();
        runChildren();
        return;
    }
    if (group->isMerging()) {
        // An outer group is collecting; it applies the marks.
        runChildren();
        return;
    }
    // Begin and end must stay paired around the children. A group nested among them finds
    // isMerging() true and leaves its marks to this bracket.
    group->beginMergeDirty();
    runChildren();
    group->endMergeDirty();
}

// ---- NoteCommitPreviewEndCommand ----------------------------------------------------------

NoteCommitPreviewEndCommand::NoteCommitPreviewEndCommand(
    SingNoteGraphicsObject *item, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_item(item)
    , m_viewPos(item ? item->viewPos() : 0)
{ }

// If the item was deleted before the first redo, the QPointer is null and m_done stays false.
// There is no undo override, so undo does not bring the preview back.
void NoteCommitPreviewEndCommand::redo()
{
    if (!m_item || m_done)
        return;
    m_item->setPreview(false);
    if (SingPatternEditGraphicsScene *scene = m_item->scene()) {
        scene->updateNoteItemViewSortCacheOn(m_item, m_viewPos);
        m_item->refresh(QRectF(), false);
    }
    m_done = true;
}

// ---- NoteShadowDeleteCommand --------------------------------------------------------------

NoteShadowDeleteCommand::NoteShadowDeleteCommand(SingPatternEditState *state,
    std::shared_ptr<SingNote> note, SingNoteGraphicsObject *item, bool from, bool to,
    QUndoCommand *parent)
    : NoteBaseCommand(state, std::move(note), item, parent)
    , m_from(from)
    , m_to(to)
{
    A_ASSERT(from != to);
}

// With to = true the item is flagged and the note leaves the pattern; with to = false the flag is
// cleared and the note returns. The membership tests make a repeated step harmless to the note
// list.
void NoteShadowDeleteCommand::redo()
{
    if (!checkPattern())
        return;
    if (SingNoteGraphicsObject *item = findNoteUIObjOnCurrScene())
        item->setShadowDelete(m_to);
    if (m_to) {
        if (patternContainsNote())
            removeNoteFromPattern();
    } else if (!patternContainsNote()) {
        addNoteToPattern();
        showReturnedNote();
    }
    if (!m_target.synthesisGroup()) {
        refreshTrackViewPattern();
        return;
    }
    markNoteDirty();
    resetGroup();
    refreshTrackViewPattern();
}

void NoteShadowDeleteCommand::undo()
{
    if (!checkPattern())
        return;
    if (SingNoteGraphicsObject *item = findNoteUIObjOnCurrScene())
        item->setShadowDelete(m_from);
    // The test is on m_to although undo restores m_from: the two differ, so m_to = true means the
    // note was out and now comes back.
    if (m_to) {
        if (!patternContainsNote()) {
            addNoteToPattern();
            showReturnedNote();
        }
    } else if (patternContainsNote()) {
        removeNoteFromPattern();
    }
    if (!m_target.synthesisGroup()) {
        refreshTrackViewPattern();
        return;
    }
    markNoteDirty();
    resetGroup();
    refreshTrackViewPattern();
}

void NoteShadowDeleteCommand::showReturnedNote()
{
    // The editor rebuilds its items from the pattern's notes when it shows the pattern
    // again, so a note that was out of the pattern meanwhile may have lost its item.
    if (!m_target.isShown() || findNoteUIObjOnCurrScene())
        return;
    if (SingNoteGraphicsObject *item = createNoteItem(false))
        item->refresh(QRectF(), false);
}

// ---- NoteShadowDurChangeCommand -----------------------------------------------------------

NoteShadowDurChangeCommand::NoteShadowDurChangeCommand(SingPatternEditState *state,
    std::shared_ptr<SingNote> note, SingNoteGraphicsObject *item, int from, int to,
    QUndoCommand *parent)
    : NoteValueCommand(state, std::move(note), item, from, to, parent)
{ }

void NoteShadowDurChangeCommand::apply(const int &value)
{
    if (SingNoteGraphicsObject *item = findNoteUIObjOnCurrScene())
        item->setShadowDur(value);
    m_target.visionUpdate();
}

// ---- NoteShadowPosSnapshotChangeCommand ---------------------------------------------------

NoteShadowPosSnapshotChangeCommand::NoteShadowPosSnapshotChangeCommand(SingPatternEditState *state,
    std::shared_ptr<SingNote> note, SingNoteGraphicsObject *item, int from, int to,
    QUndoCommand *parent)
    : NoteValueCommand(state, std::move(note), item, from, to, parent)
{ }

void NoteShadowPosSnapshotChangeCommand::apply(const int &value)
{
    if (SingNoteGraphicsObject *item = findNoteUIObjOnCurrScene()) {
        // The sort cache finds the item by its old key, so that is read before the setter
        // overwrites it. Going from 480 to 960, the cache is told 480 and the item already holds
        // 960.
        const int before = item->shadowPosSnapshot();
        item->setShadowPosSnapshot(value);
        if (SingPatternEditGraphicsScene *scene = item->scene())
            scene->updateNoteItemSnapshotSortCacheOn(item, before);
    }
    refreshUIObj();
}
