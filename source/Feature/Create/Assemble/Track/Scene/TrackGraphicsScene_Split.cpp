// Cutting patterns at the edges of the selection: both pieces keep the whole content and
// differ only in what they show.
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"

#include <memory>

#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/Pattern/PatternFactory.h"
#include "Component/Project/PatternInfo.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternGraphicsObjectFactory.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/PatternSelectionCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

// Adds a second item over each target's whole range, then lets the shortened target push it back.
// With a target at 0 to 960 and a cut at 480, the target previews a length of 480 and the new item
// is left with 480 to 960. These are previews only; the caller commits them. False means no item
// spans the tick, and newItem is then not written; true can still come with a null newItem when
// each target was skipped.
bool TrackGraphicsScene::previewSplitPattern(const QList<PatternBaseGraphicsObject *> &items,
    int cutTick, PatternBaseGraphicsObject **newItem, bool leaveAudioUncut)
{
    QList<PatternBaseGraphicsObject *> targets;
    for (PatternBaseGraphicsObject *item : items) {
        // Both comparisons are strict, so a tick on an item's edge cuts nothing and no piece of
        // zero length arises.
        if (item && item->pattern() && item->viewPos(false) < cutTick
            && cutTick < item->viewEnd(false))
            targets.append(item);
    }
    if (targets.isEmpty())
        return false;

    PatternBaseGraphicsObject *lastMade = nullptr;
    for (PatternBaseGraphicsObject *target : std::as_const(targets)) {
        if (leaveAudioUncut && std::dynamic_pointer_cast<AudioPattern>(target->pattern()))
            continue;
        const std::shared_ptr<BasePattern> piece
            = PatternFactory::create(target->pattern()->info());
        if (!piece)
            continue;
        PatternBaseGraphicsObject *made = PatternGraphicsObjectFactory::create(
            scaleCalcX(), m_scaleCalcY, m_trackState, target->track(), piece, nullptr);
        if (!made)
            continue;
        made->updatePosition();
        // The new item joins the scene ahead of previewExclusive() below, which is what moves its
        // start.
        addPatternItem(made);
        lastMade = made;

        target->beginPreview();
        target->setPreviewClipDur(cutTick - target->viewPos(false));
        target->updatePosition();
        // The new item still spans the whole old range: the shortened target pushes its
        // start to the cut, or marks it deleted when too little would remain.
        target->previewExclusive();
    }
    if (newItem)
        *newItem = lastMade;
    return true;
}

bool TrackGraphicsScene::splitStrictPartiallySelectedPatterns(bool allowLine)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    if (!m_trackState || !stack)
        return false;
    const QList<PatternBaseGraphicsObject *> items = strictPartiallySelectedPatternItems(allowLine);
    if (items.isEmpty())
        return false;

    const PatternSelectionSnapshot before = PatternSelectionSnapshot::takeSnapshot(m_trackState);
    bool macroOpened = false;
    // The macro opens just before the first commit, so a call that returns false leaves no empty
    // undo step. Undo runs a macro backwards: the undo-only command, pushed first, restores the
    // old selection once the patterns are back.
    const auto openMacro = [&] {
        if (macroOpened)
            return;
        macroOpened = true;
        stack->beginMacro(QString());
        stack->push(PatternSelectCommand::constructUndoOnlySide(m_trackState, before, nullptr));
    };

    const auto [begin, end] = m_trackState->horizontalSelectionRange();
    const int beginTick = int(begin);
    const int endTick = int(end);
    if (previewSplitPattern(items, beginTick, nullptr, false)) {
        openMacro();
        commitPreviews(nullptr);
    }
    // With a pattern at 0 to 1920 and a selection of 480 to 960, the first cut leaves 0 to 480 and
    // 480 to 1920, and this one parts the latter at 960. When both edges share a tick, one cut is
    // enough.
    if (beginTick != endTick) {
        openMacro();
        // The first cut's commands replaced the items of the patterns they touched.
        const QList<PatternBaseGraphicsObject *> again
            = strictPartiallySelectedPatternItems(allowLine);
        previewSplitPattern(again, endTick, nullptr, false);
        commitPreviews(nullptr);
    }
    if (!macroOpened)
        return false;

    // Taken after both cuts and pushed last, so redo sets this selection when the new pieces exist
    // again.
    PatternSelectionSnapshot after = PatternSelectionSnapshot::takeSnapshot(m_trackState);
    after.trackIndex = -1;
    after.pattern = nullptr;
    stack->push(PatternSelectCommand::constructRedoOnlySide(m_trackState, after, nullptr, false));
    stack->endMacro();
    syncPatternSelectedStateWithSelectionRange();
    return true;
}
