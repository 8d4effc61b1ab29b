/*
 * Undo steps for parameter curves and breath lengths of a sung pattern. Each step reaches its
 * pattern and synthesis group through m_target, writes the stored old or new data, and then marks
 * what it touched dirty so that the audio is made again. The curve steps do this by tick range
 * through markRangesDirty(), while the breath step marks notes and has the group cut its pieces
 * anew. Data must be written before the marking, since synthesis is meant to work from the new
 * values.
 */
#include "Feature/Create/UndoStack/FacePCommands.h"

#include <algorithm>
#include <utility>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNote.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSDirtyType.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"

namespace {
// New AI parameters for the pieces over an edited curve range, and new audio.
constexpr SVSDirtyType kEditedCurveLevel = SVSDirty::Breathiness;
} // namespace

// ---- FacePBaseCommand ---------------------------------------------------------------------

FacePBaseCommand::FacePBaseCommand(SingPatternEditState *state, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_target(state)
{ }

// The ranges are in pattern ticks but the group takes times, so m_target converts both ends. The
// repaint happens even without a group, because the curves on screen have changed either way.
void FacePBaseCommand::markRangesDirty(const QList<std::pair<int, int>> &tickRanges) const
{
    if (SVSGroup *group = m_target.synthesisGroup()) {
        for (const auto &[begin, end] : tickRanges)
            group->setDirty(m_target.timeOf(begin), m_target.timeOf(end), kEditedCurveLevel);
    }
    m_target.visionUpdate();
}

// ---- FacePBreathCommand -------------------------------------------------------------------

FacePBreathCommand::FacePBreathCommand(
    SingPatternEditState *state, QList<BrChangeInfo> changes, QUndoCommand *parent)
    : FacePBaseCommand(state, parent)
    , m_changes(std::move(changes))
{ }

FacePBreathCommand::~FacePBreathCommand() = default;

void FacePBreathCommand::undo()
{
    apply(false);
}

void FacePBreathCommand::redo()
{
    apply(true);
}

// Undo and redo share this path and differ only in the length they pick. Entries with a null note
// are skipped in both loops.
void FacePBreathCommand::apply(bool useNew)
{
    for (const BrChangeInfo &change : m_changes) {
        if (change.note)
            change.note->setBrLen(useNew ? change.newBrLen : change.oldBrLen);
    }
    // Without a group the new lengths stay in the notes and there is no audio to renew.
    SVSGroup *group = m_target.synthesisGroup();
    if (!group)
        return;
    // A second loop, so that all lengths are in place before the group hears of the first note; in
    // a single loop it could meet a mix of old and new lengths.
    for (const BrChangeInfo &change : m_changes) {
        if (change.note)
            group->setDirty(change.note);
    }
    // Breaths end segments: the pieces are cut anew from the changed lengths.
    group->resetNotes();
}

// ---- FacePChangeCommand -------------------------------------------------------------------

FacePChangeCommand::FacePChangeCommand(SingPatternEditState *state, QList<MetaParameters> oldParams,
    QList<MetaParameters> newParams, QUndoCommand *parent)
    : FacePBaseCommand(state, parent)
    , m_oldParams(std::move(oldParams))
    , m_newParams(std::move(newParams))
{
    A_ASSERT(m_oldParams.size() == m_newParams.size());
    // A list longer than the other has no place to go: only the pairs are written.
    m_applyParams = [this](QList<MetaParameters> params) {
        const std::shared_ptr<SingPattern> pattern = this->pattern();
        A_ASSERT(pattern);
        if (!pattern)
            return;
        // Also bounds the index into m_oldParams, which supplies the start tick for both
        // directions. An old bundle at 480 to 720 replaced by one at 0 to 240 is written at 480,
        // and undo writes the old one back at 480.
        const qsizetype count = std::min(params.size(), m_oldParams.size());
        for (qsizetype i = 0; i < count; ++i)
            pattern->setParams(params.at(i), m_oldParams.at(i).start());
    };
}

FacePChangeCommand::~FacePChangeCommand() = default;

void FacePChangeCommand::undo()
{
    m_applyParams(m_oldParams);
    QList<std::pair<int, int>> ranges;
    for (const MetaParameters &params : m_oldParams)
        ranges.append({params.start(), params.end()});
    markRangesDirty(ranges);
}

void FacePChangeCommand::redo()
{
    m_applyParams(m_newParams);
    // Where the writing happened: each new bundle's length from its old bundle's start.
    QList<std::pair<int, int>> ranges;
    const qsizetype count = std::min(m_newParams.size(), m_oldParams.size());
    for (qsizetype i = 0; i < count; ++i) {
        // The new bundle's own position counts only towards its length: old start 480 and a new
        // bundle from 1000 to 1300 mark 480 to 780.
        const int start = m_oldParams.at(i).start();
        ranges.append({start, start + m_newParams.at(i).end() - m_newParams.at(i).start()});
    }
    markRangesDirty(ranges);
}

// ---- FacePDeleteCommand -------------------------------------------------------------------

FacePDeleteCommand::FacePDeleteCommand(
    SingPatternEditState *state, QList<MetaParameters> params, QUndoCommand *parent)
    : FacePBaseCommand(state, parent)
    , m_params(std::move(params))
{
    // Both functions capture this and read m_params when called, not when built. That holds
    // because a QUndoCommand cannot be copied, so neither can end up working on another command's
    // bundles.
    m_restoreFn = [this] {
        const std::shared_ptr<SingPattern> pattern = this->pattern();
        A_ASSERT(pattern);
        if (!pattern)
            return;
        for (const MetaParameters &params : m_params)
            pattern->setParams(params, params.start());
    };
    m_clearFn = [this] {
        const std::shared_ptr<SingPattern> pattern = this->pattern();
        A_ASSERT(pattern);
        if (!pattern)
            return;
        // A bundle's end is the tick after its last, while clearParams is given the last tick
        // itself: a bundle from 480 to 960 clears 480 to 959. Passing the end unchanged would
        // reach one tick that undo does not write back.
        for (const MetaParameters &params : m_params)
            pattern->clearParams(params.start(), params.end() - 1);
    };
}

FacePDeleteCommand::~FacePDeleteCommand() = default;

// Undo and redo mark the same ranges, since the restored ticks are the cleared ones.
QList<std::pair<int, int>> FacePDeleteCommand::ranges() const
{
    QList<std::pair<int, int>> result;
    for (const MetaParameters &params : m_params)
        result.append({params.start(), params.end()});
    return result;
}

void FacePDeleteCommand::undo()
{
    m_restoreFn();
    markRangesDirty(ranges());
}

void FacePDeleteCommand::redo()
{
    m_clearFn();
    markRangesDirty(ranges());
}
