/*
 * Undo steps for pitch edits on a sing pattern, in two kinds: anchor gestures, kept as change
 * records that are replayed forward or backward, and vibrato edits, kept as before and after
 * values for each note. Both reach the pattern and its synthesis group through the shared target
 * in the base class. A step changes the model first, then marks the touched time ranges dirty, and
 * repaints last, so new audio and the picture both come from the changed data. Anchor steps also
 * ask the toolbar for the tool stored with the gesture before they touch the anchors.
 */
#include "Feature/Create/UndoStack/NotePitchCommands.h"

#include <utility>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Pattern/AnchorChangeInfo.h"
#include "Component/Project/Pattern/AnchorGroups.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/VibratoInfo.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSDirtyType.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/RIRPatternToolbarModel.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/RIRAssembler.h"

namespace {
// New AI parameters for the pieces under an edited pitch range, and new audio.
constexpr SVSDirtyType kEditedPitchLevel = SVSDirty::Breathiness;
} // namespace

// ---- NotePitchBaseCommand -----------------------------------------------------------------

NotePitchBaseCommand::NotePitchBaseCommand(SingPatternEditState *state, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_target(state)
{ }

NotePitchBaseCommand::NotePitchBaseCommand(
    SingPatternEditState *state, std::shared_ptr<SingPattern> pattern, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_target(state, std::move(pattern))
{ }

// The repaint happens even when there is no group, no pattern or no range, so a step that marks
// nothing still refreshes the view.
void NotePitchBaseCommand::markDirtyAndRepaint(const QList<RangeF> &ranges, SVSDirtyType level) const
{
    SVSGroup *group = m_target.synthesisGroup();
    if (group && m_target.pattern()) {
        for (const RangeF &range : ranges)
            group->setDirty(range.start, range.end, level);
    }
    m_target.visionUpdate();
}

// ---- NotePitchAnchorCommand ---------------------------------------------------------------

NotePitchAnchorCommand::NotePitchAnchorCommand(SingPatternEditState *state,
    const QList<AnchorChangeInfo *> &changes, QUndoCommand *parent, bool needApply)
    : NotePitchAnchorCommand(state, nullptr, changes, parent, needApply)
{ }

NotePitchAnchorCommand::NotePitchAnchorCommand(SingPatternEditState *state,
    std::shared_ptr<SingPattern> pattern, const QList<AnchorChangeInfo *> &changes,
    QUndoCommand *parent, bool needApply)
    : NotePitchBaseCommand(state, std::move(pattern), parent)
    , m_changes(changes)
    , m_skipFirstRedo(!needApply)
{
    // The tool has to be stored before the undo() below, which already asks the toolbar for it.
    // Without a state the defaults stay: mouse mode and tool 0.
    if (state) {
        m_toolMode = state->toolMode();
        // The number is only meaningful together with m_toolMode: mouse mode stores a mouse tool,
        // and every other mode stores the pitch tool.
        m_tool = m_toolMode != PianoTools::PTM_Mouse ? int(state->pitchModeTool())
                                                     : int(state->mouseModeTool());
    }
    // Unapplied records: the model goes back to before them so that the first redo, on
    // push, applies them like every later one.
    if (needApply)
        undo();
}

NotePitchAnchorCommand::~NotePitchAnchorCommand()
{
    // The command owns the records from construction on, so whoever passed the list must not
    // delete them or hand them to a second command.
    qDeleteAll(m_changes);
}

// Records are replayed in the order they were made, because a later one may build on anchors that
// an earlier one left. The first redo can skip the replay, but it still switches the tool, marks
// the ranges dirty and repaints.
void NotePitchAnchorCommand::redo()
{
    switchToAnchorTool();
    const std::shared_ptr<SingPattern> pattern = this->pattern();
    if (m_skipFirstRedo) {
        // The tool applied the records while recording them.
        m_skipFirstRedo = false;
    } else {
        A_ASSERT(pattern);
        if (pattern) {
            for (AnchorChangeInfo *change : std::as_const(m_changes))
                replay(pattern->pitchDeltaAnchors(), change, true);
        }
    }
    markDirtyAndRepaint(ranges());
}

// Records are reverted from last to first: with A, B and C recorded, the order is C, B, A, so each
// one meets the anchors as they were just after it was applied. The constructor may call this too,
// so it can rely only on members that are set by then.
void NotePitchAnchorCommand::undo()
{
    switchToAnchorTool();
    const std::shared_ptr<SingPattern> pattern = this->pattern();
    A_ASSERT(pattern);
    if (pattern) {
        for (auto it = m_changes.crbegin(); it != m_changes.crend(); ++it)
            replay(pattern->pitchDeltaAnchors(), *it, false);
    }
    markDirtyAndRepaint(ranges());
}

// Handles a single record, leaving the order of a whole gesture to redo() and undo(). A null
// record is skipped after the assertion, and the others are still replayed.
void NotePitchAnchorCommand::replay(AnchorGroups &groups, AnchorChangeInfo *change, bool forward)
{
    A_ASSERT(change);
    if (!change)
        return;
    const int type = change->type();
    // These two types go through the record's own redo() and undo() and leave the groups argument
    // unused. The return below keeps them from being replayed a second time by AnchorChangeReplay.
    if (type == 5 || type == 6) {
        // Parameter-deletion records apply themselves.
        auto *record = dynamic_cast<AnchorParamDeleteInfo *>(change);
        A_ASSERT(record);
        if (!record)
            return;
        if (forward)
            record->redo();
        else
            record->undo();
        return;
    }
    // The replay functions take a list, so the record is wrapped alone and the caller's loop keeps
    // control of the direction.
    const QList<AnchorChangeInfo *> one {change};
    if (forward)
        AnchorChangeReplay::redo(groups, one);
    else
        AnchorChangeReplay::undo(groups, one);
}

// Recomputed on each call from the records and the target's present tick-to-time mapping, so
// nothing here has to be kept in step with later changes.
QList<RangeF> NotePitchAnchorCommand::ranges() const
{
    if (!pattern())
        return {};
    QList<RangeF> result;
    for (const AnchorChangeInfo *change : m_changes) {
        if (!change)
            continue;
        const RangeF ticks = change->range();
        // A record without extent has nothing to synthesize: a span from tick 480 to tick 480 has
        // duration 0 and adds no range.
        if (ticks.duration() <= 0)
            continue;
        result.append(RangeF(m_target.timeOf(ticks.start), m_target.timeOf(ticks.end)));
    }
    return RangeF::merge(result);
}

// In pitch mode, PIT_Anchor becomes the PIT_Pen button with menu value PIT_Anchor, while PIT_Pen
// becomes the same button with menu value PIT_Pen. Any other pitch tool is passed on unchanged
// with an empty menu value.
NotePitchAnchorCommand::ToolSwitch NotePitchAnchorCommand::toolSwitchFor(int toolMode, int tool)
{
    ToolSwitch result;
    result.mode = PianoTools::ToolMode(toolMode);
    // The anchor tool has no button of its own: it is chosen in the pitch pen's menu.
    result.tool = tool == PianoTools::PIT_Anchor ? int(PianoTools::PIT_Pen) : tool;
    // Pen and anchor share one button, so the menu value is what tells them apart. Without it, a
    // request for either would look the same to the toolbar.
    if (toolMode == PianoTools::PTM_Pitch
        && (tool == PianoTools::PIT_Pen || tool == PianoTools::PIT_Anchor))
        result.menuValue = tool;
    return result;
}

// Replaces the tool that the constructor read from the state. Nothing is switched here; the next
// redo, undo or toolRequest() uses the new values.
void NotePitchAnchorCommand::setGestureTool(int toolMode, int tool)
{
    m_toolMode = toolMode;
    m_tool = tool;
}

// Requests whatever mode and tool are stored, which need not be the anchor tool. A missing studio
// is logged, whereas a missing assembler or toolbar ends the call silently; in each case the
// caller carries on with its anchor changes.
void NotePitchAnchorCommand::switchToAnchorTool() const
{
    CreateManager *create = CreateManager::instance();
    MainStudioWidget *studio = create ? create->getMainStudioWidget() : nullptr;
    if (!studio) {
        qov_assert_online("CreateManager::instance()->getMainStudioWidget()", __FILE__, __LINE__);
        return;
    }
    RIRAssembler *assembler = studio->assembler();
    RIRPatternToolbarModel *toolbar = assembler ? assembler->patternToolbarModel() : nullptr;
    if (!toolbar)
        return;
    const ToolSwitch request = toolSwitchFor(m_toolMode, m_tool);
    toolbar->switchPatternEditTool(request.mode, request.tool, request.menuValue);
}

// ---- NotePitchVibratoCommand --------------------------------------------------------------

NotePitchVibratoCommand::VibratoChangeInfo::VibratoChangeInfo(std::shared_ptr<SingNote> note,
    std::shared_ptr<VibratoInfo> before, std::shared_ptr<VibratoInfo> after)
    : note(std::move(note))
    , before(std::move(before))
    , after(std::move(after))
{ }

NotePitchVibratoCommand::NotePitchVibratoCommand(
    SingPatternEditState *state, QList<VibratoChangeInfo> changes, QUndoCommand *parent)
    : NotePitchVibratoCommand(state, nullptr, std::move(changes), parent)
{ }

NotePitchVibratoCommand::NotePitchVibratoCommand(SingPatternEditState *state,
    std::shared_ptr<SingPattern> pattern, QList<VibratoChangeInfo> changes, QUndoCommand *parent)
    : NotePitchBaseCommand(state, std::move(pattern), parent)
    , m_changes(std::move(changes))
{ }

NotePitchVibratoCommand::~NotePitchVibratoCommand() = default;

void NotePitchVibratoCommand::undo()
{
    apply(false);
}

void NotePitchVibratoCommand::redo()
{
    apply(true);
}

// Serves both directions. With before null and after set, redo gives the note its vibrato and
// selects it, while undo removes the vibrato and leaves the note unselected.
void NotePitchVibratoCommand::apply(bool useAfter)
{
    // All old flags are cleared before any change is applied, so that the selection ends up
    // holding changed notes only. Doing this after the loop would wipe the new selection.
    if (const std::shared_ptr<SingPattern> pattern = this->pattern()) {
        for (const std::shared_ptr<SingNote> &note : pattern->notes())
            note->setVibratoSelected(false);
    }
    for (const VibratoChangeInfo &change : std::as_const(m_changes)) {
        if (!change.note)
            continue;
        change.note->setVibrato(useAfter ? change.after : change.before);
        if (change.note->vibrato())
            change.note->setVibratoSelected(true);
    }
    // Runs after the vibratos are set. The notes are held by the command, so they are changed even
    // without a group or a pattern; only the marking is left out then.
    SVSGroup *group = m_target.synthesisGroup();
    if (group && pattern()) {
        for (const RangeF &range : ranges())
            group->setDirty(range.start, range.end, kEditedPitchLevel);
    }
    // The selection notice is the shown pattern's; another pattern reads its flags anew
    // when it is shown.
    if (m_target.isShown())
        emit m_target.state()->vibratoSelectionChanged();
    m_target.visionUpdate();
}

// Unlike the anchor command's ranges, these are not merged, so neighbouring or overlapping notes
// each give a range of their own.
QList<RangeF> NotePitchVibratoCommand::ranges() const
{
    QList<RangeF> result;
    for (const VibratoChangeInfo &change : m_changes) {
        if (change.note)
            result.append(RangeF(
                m_target.timeOf(change.note->pos()), m_target.timeOf(change.note->endPos())));
    }
    return result;
}
