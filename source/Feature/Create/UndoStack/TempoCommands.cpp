/*
 * Builds the tempo commands from pairs of undo and redo functions handed to MergeableUndoCommand,
 * undo first. The start and end commands change no tempo themselves: they emit tempoAboutToChange
 * and tempoChanged in mirrored roles, so that a merged step is framed by both signals whichever
 * way it runs. The change commands look up the project each time they run instead of keeping a
 * pointer to it. Beats per bar stands apart as a plain command with its own signal.
 */
#include "Feature/Create/UndoStack/TempoCommands.h"

#include <QCoreApplication>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"

namespace {

// The context has to match the one in the translation files; without a match Qt returns the text
// unchanged.
QString commandText(const char *text)
{
    return QCoreApplication::translate("TempoCommands", text);
}

// Copies the records themselves, not just the pointers, so later changes to the caller's objects
// cannot alter what undo and redo restore. Null entries are dropped, so the result may be shorter
// than the input.
QList<std::shared_ptr<TempoInfo>> copyRecords(const QList<std::shared_ptr<TempoInfo>> &records)
{
    QList<std::shared_ptr<TempoInfo>> copies;
    copies.reserve(records.size());
    for (const auto &record : records) {
        if (record)
            copies.append(std::make_shared<TempoInfo>(*record));
    }
    return copies;
}

void emitTempoAboutToChange()
{
    if (TimelineGlobalState *state = TimelineGlobalState::instance())
        emit state->tempoAboutToChange();
}

void emitTempoChanged()
{
    if (TimelineGlobalState *state = TimelineGlobalState::instance())
        emit state->tempoChanged();
}

} // namespace

// ---- edit step ---------------------------------------------------------------------------

TempoEditStartCommand::TempoEditStartCommand(QUndoCommand *parent)
    : MergeableUndoCommand(emitTempoChanged, emitTempoAboutToChange, true, parent)
{
    // The constructor runs once per edit, so the user edit is begun here and not again on redo;
    // undo and redo replay only the signals.
    setText(commandText("Tempo edit"));
    if (TimelineGlobalState *state = TimelineGlobalState::instance())
        state->beginUserTempoEdit();
}

bool TempoEditStartCommand::mergeWith(const QUndoCommand *other)
{
    // The open flag is tested first so that a closed step never reaches the base merge. On false,
    // QUndoStack keeps the pushed command as a step of its own.
    if (!m_open || !MergeableUndoCommand::mergeWith(other))
        return false;
    // Start, a bpm change and End thus become one step, and the next tempo command no longer joins
    // it.
    if (dynamic_cast<const TempoEditEndCommand *>(other))
        m_open = false;
    return true;
}

TempoEditEndCommand::TempoEditEndCommand(QUndoCommand *parent)
    : MergeableUndoCommand(emitTempoAboutToChange, emitTempoChanged, false, parent)
{
    setText(commandText("Tempo edit end"));
    if (TimelineGlobalState *state = TimelineGlobalState::instance())
        state->endUserTempoEdit();
}

// ---- changes -----------------------------------------------------------------------------

TempoAddCommand::TempoAddCommand(int tick, double bpm, bool ramp, QUndoCommand *parent)
    : MergeableUndoCommand(std::function<void()>(), std::function<void()>(), false, parent)
{
    setText(commandText("Add tempo"));
    struct Points
    {
        std::shared_ptr<TempoManager::Tempo> added;
        // Stays empty when the new point only enlarged the map; that is how undo chooses between
        // putting a point back and deleting.
        std::shared_ptr<TempoManager::Tempo> replaced;
    };
    // Shared by both functions: redo finds out what undo must put back.
    auto points = std::make_shared<Points>();
    // The functions capture values and the shared points but never this: once a merge succeeds,
    // QUndoStack deletes the absorbed command while its functions are still needed.
    setRedoImpl([points, tick, bpm, ramp] {
        Project *project = Project::instance();
        if (!project)
            return;
        // The same point object on every redo, so that selections keep naming it.
        if (!points->added) {
            points->added =
                std::make_shared<TempoManager::Tempo>(std::make_shared<TempoInfo>(tick, bpm, ramp));
        } else {
            // A later command may have changed the point and been undone on a copy of it
            // (a full tempo change puts copies in place): it comes back as this command made it.
            points->added->setPos(tick);
            points->added->setBpm(bpm);
            points->added->setLerp(ramp);
        }
        // Taken before addTempo(), since a displaced point can no longer be found in the project's
        // list afterwards.
        const QList<std::shared_ptr<TempoManager::Tempo>> before = project->tempos();
        const int index = project->addTempo(points->added);
        points->replaced.reset();
        if (index < 0) {
            QOV_LOG_WARN << "tempo point at" << tick << "with bpm" << bpm << "not added";
            return;
        }
        // An unchanged count means a point was displaced: with 3 points before and after and index
        // 1, before.at(1) is the one to keep. Growing from 3 to 4 leaves replaced empty.
        if (project->tempoCount() == before.size() && index < before.size())
            points->replaced = before.at(index);
    });
    setUndoImpl([points, tick] {
        Project *project = Project::instance();
        if (!project || !points->added)
            return;
        int index = project->getTempoIndex(points->added);
        // A full tempo change undone since put copies in place of the point objects; the map
        // is as this redo left it, so the point on the tick is the added one.
        if (index < 0)
            index = project->tempoIndexAtPos(tick, false);
        if (index < 0)
            return;
        if (points->replaced)
            project->addTempo(points->replaced); // lies on the same tick: takes its place back
        else
            project->deleteTempo(index);
    });
}

// The point is named by index alone, so the command relies on the stack's order: whenever its
// functions run, the map must hold the same points in the same order as when it was made.
TempoBpmCommand::TempoBpmCommand(int index, double oldBpm, double newBpm, QUndoCommand *parent)
    : MergeableUndoCommand(
        [index, oldBpm] {
            if (Project *project = Project::instance())
                project->setBpm(index, oldBpm);
        },
        [index, newBpm] {
            if (Project *project = Project::instance(); project && !project->setBpm(index, newBpm))
                QOV_LOG_WARN << "tempo of point" << index << "not set to" << newBpm;
        },
        false, parent)
{
    setText(commandText("Change tempo"));
}

TempoLerpCommand::TempoLerpCommand(int index, bool oldRamp, bool newRamp, QUndoCommand *parent)
    : MergeableUndoCommand(
        [index, oldRamp] {
            if (Project *project = Project::instance())
                project->setLerp(index, oldRamp);
        },
        [index, newRamp] {
            if (Project *project = Project::instance())
                project->setLerp(index, newRamp);
        },
        false, parent)
{
    setText(commandText("Change tempo ramp"));
}

TempoDeleteCommand::TempoDeleteCommand(int index, QUndoCommand *parent)
    : MergeableUndoCommand(std::function<void()>(), std::function<void()>(), false, parent)
{
    setText(commandText("Delete tempo"));
    // A shared slot holding the pointer, because redo fills it after both functions were created.
    // Capturing the inner pointer by value would give undo its own copy, empty for good.
    auto removed = std::make_shared<std::shared_ptr<TempoManager::Tempo>>();
    setRedoImpl([removed, index] {
        Project *project = Project::instance();
        // Cleared before the checks, so a redo that deletes nothing leaves undo nothing to add.
        removed->reset();
        if (!project)
            return;
        // With 3 points, indexes 1 and 2 can be deleted; a map with a single point refuses every
        // index.
        if (index <= 0 || index >= project->tempoCount()) {
            QOV_LOG_WARN << "no deletable tempo point at index" << index;
            return;
        }
        *removed = project->deleteTempo(index);
    });
    setUndoImpl([removed] {
        Project *project = Project::instance();
        if (project && *removed)
            project->addTempo(*removed);
    });
}

// Restores values, not point objects, which is why the undo of TempoAddCommand can fall back to
// searching by tick.
TempoFullChangeCommand::TempoFullChangeCommand(const QList<std::shared_ptr<TempoInfo>> &oldTempos,
    const QList<std::shared_ptr<TempoInfo>> &newTempos, QUndoCommand *parent)
    : MergeableUndoCommand(
        [oldTempos = copyRecords(oldTempos)] {
            if (Project *project = Project::instance())
                project->setTempoInfo(oldTempos);
        },
        [newTempos = copyRecords(newTempos)] {
            if (Project *project = Project::instance())
                project->setTempoInfo(newTempos);
        },
        false, parent)
{
    setText(commandText("Replace tempos"));
}

TempoBeatsPerBarCommand::TempoBeatsPerBarCommand(
    int oldBeatsPerBar, int newBeatsPerBar, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_oldBeatsPerBar(oldBeatsPerBar)
    , m_newBeatsPerBar(newBeatsPerBar)
{
    setText(commandText("Change beats per bar"));
}

// The value is set before the signal, so listeners that read the project see the new one.
void TempoBeatsPerBarCommand::redo()
{
    if (Project *project = Project::instance())
        project->setBeatsPerBar(m_newBeatsPerBar);
    if (TimelineGlobalState *state = TimelineGlobalState::instance())
        emit state->beatsPerBarChanged();
}

void TempoBeatsPerBarCommand::undo()
{
    if (Project *project = Project::instance())
        project->setBeatsPerBar(m_oldBeatsPerBar);
    if (TimelineGlobalState *state = TimelineGlobalState::instance())
        emit state->beatsPerBarChanged();
}
