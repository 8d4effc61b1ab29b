#include "Feature/Create/UndoStack/TempoCommands.h"

#include <QCoreApplication>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"

namespace {

QString commandText(const char *text)
{
    return QCoreApplication::translate("TempoCommands", text);
}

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

} // namespace

// ---- edit step ---------------------------------------------------------------------------

TempoEditStartCommand::TempoEditStartCommand(QUndoCommand *parent)
    : MergeableUndoCommand(kTempoCommandMergeId, true, parent)
{
    setText(commandText("Tempo edit"));
    if (TimelineGlobalState *state = TimelineGlobalState::instance())
        state->beginUserTempoEdit();
}

bool TempoEditStartCommand::canAbsorb(const MergeableUndoCommand *) const
{
    return m_open;
}

void TempoEditStartCommand::redoSelf()
{
    if (TimelineGlobalState *state = TimelineGlobalState::instance())
        emit state->tempoAboutToChange();
}

void TempoEditStartCommand::undoSelf()
{
    if (TimelineGlobalState *state = TimelineGlobalState::instance())
        emit state->tempoChanged();
}

void TempoEditStartCommand::onAbsorbed(MergeableUndoCommand *next)
{
    if (dynamic_cast<TempoEditEndCommand *>(next))
        m_open = false;
}

TempoEditEndCommand::TempoEditEndCommand(QUndoCommand *parent)
    : MergeableUndoCommand(kTempoCommandMergeId, false, parent)
{
    setText(commandText("Tempo edit end"));
    if (TimelineGlobalState *state = TimelineGlobalState::instance())
        state->endUserTempoEdit();
}

void TempoEditEndCommand::redoSelf()
{
    if (TimelineGlobalState *state = TimelineGlobalState::instance())
        emit state->tempoChanged();
}

void TempoEditEndCommand::undoSelf()
{
    if (TimelineGlobalState *state = TimelineGlobalState::instance())
        emit state->tempoAboutToChange();
}

// ---- changes -----------------------------------------------------------------------------

TempoAddCommand::TempoAddCommand(int tick, double bpm, bool ramp, QUndoCommand *parent)
    : MergeableUndoCommand(kTempoCommandMergeId, false, parent)
    , m_tick(tick)
    , m_bpm(bpm)
    , m_ramp(ramp)
{
    setText(commandText("Add tempo"));
}

void TempoAddCommand::redoSelf()
{
    Project *project = Project::instance();
    if (!project)
        return;
    // The same point object on every redo, so that selections keep naming it.
    if (!m_added)
        m_added = std::make_shared<TempoManager::Tempo>(
            std::make_shared<TempoInfo>(m_tick, m_bpm, m_ramp));
    const QList<std::shared_ptr<TempoManager::Tempo>> before = project->tempos();
    const int index = project->addTempo(m_added);
    m_replaced.reset();
    if (index < 0) {
        QOV_LOG_WARN << "tempo point at" << m_tick << "with bpm" << m_bpm << "not added";
        return;
    }
    if (project->tempoCount() == before.size() && index < before.size())
        m_replaced = before.at(index);
}

void TempoAddCommand::undoSelf()
{
    Project *project = Project::instance();
    if (!project || !m_added)
        return;
    const int index = project->getTempoIndex(m_added);
    if (index < 0)
        return;
    if (m_replaced)
        project->addTempo(m_replaced); // lies on the same tick: takes its place back
    else
        project->deleteTempo(index);
}

TempoBpmCommand::TempoBpmCommand(int index, double oldBpm, double newBpm, QUndoCommand *parent)
    : MergeableUndoCommand(kTempoCommandMergeId, false, parent)
    , m_index(index)
    , m_oldBpm(oldBpm)
    , m_newBpm(newBpm)
{
    setText(commandText("Change tempo"));
}

void TempoBpmCommand::redoSelf()
{
    if (Project *project = Project::instance(); project && !project->setBpm(m_index, m_newBpm))
        QOV_LOG_WARN << "tempo of point" << m_index << "not set to" << m_newBpm;
}

void TempoBpmCommand::undoSelf()
{
    if (Project *project = Project::instance())
        project->setBpm(m_index, m_oldBpm);
}

TempoLerpCommand::TempoLerpCommand(int index, bool oldRamp, bool newRamp, QUndoCommand *parent)
    : MergeableUndoCommand(kTempoCommandMergeId, false, parent)
    , m_index(index)
    , m_oldRamp(oldRamp)
    , m_newRamp(newRamp)
{
    setText(commandText("Change tempo ramp"));
}

void TempoLerpCommand::redoSelf()
{
    if (Project *project = Project::instance())
        project->setLerp(m_index, m_newRamp);
}

void TempoLerpCommand::undoSelf()
{
    if (Project *project = Project::instance())
        project->setLerp(m_index, m_oldRamp);
}

TempoDeleteCommand::TempoDeleteCommand(int index, QUndoCommand *parent)
    : MergeableUndoCommand(kTempoCommandMergeId, false, parent)
    , m_index(index)
{
    setText(commandText("Delete tempo"));
}

void TempoDeleteCommand::redoSelf()
{
    Project *project = Project::instance();
    m_removed.reset();
    if (!project)
        return;
    if (m_index <= 0 || m_index >= project->tempoCount()) {
        QOV_LOG_WARN << "no deletable tempo point at index" << m_index;
        return;
    }
    m_removed = project->deleteTempo(m_index);
}

void TempoDeleteCommand::undoSelf()
{
    Project *project = Project::instance();
    if (project && m_removed)
        project->addTempo(m_removed);
}

TempoFullChangeCommand::TempoFullChangeCommand(const QList<std::shared_ptr<TempoInfo>> &oldTempos,
    const QList<std::shared_ptr<TempoInfo>> &newTempos, QUndoCommand *parent)
    : MergeableUndoCommand(kTempoCommandMergeId, false, parent)
    , m_oldTempos(copyRecords(oldTempos))
    , m_newTempos(copyRecords(newTempos))
{
    setText(commandText("Replace tempos"));
}

void TempoFullChangeCommand::redoSelf()
{
    if (Project *project = Project::instance())
        project->setTempoInfo(m_newTempos);
}

void TempoFullChangeCommand::undoSelf()
{
    if (Project *project = Project::instance())
        project->setTempoInfo(m_oldTempos);
}

TempoBeatsPerBarCommand::TempoBeatsPerBarCommand(
    int oldBeatsPerBar, int newBeatsPerBar, QUndoCommand *parent)
    : MergeableUndoCommand(kTempoCommandMergeId, false, parent)
    , m_oldBeatsPerBar(oldBeatsPerBar)
    , m_newBeatsPerBar(newBeatsPerBar)
{
    setText(commandText("Change beats per bar"));
}

void TempoBeatsPerBarCommand::redoSelf()
{
    if (Project *project = Project::instance())
        project->setBeatsPerBar(m_newBeatsPerBar);
    if (TimelineGlobalState *state = TimelineGlobalState::instance())
        emit state->beatsPerBarChanged();
}

void TempoBeatsPerBarCommand::undoSelf()
{
    if (Project *project = Project::instance())
        project->setBeatsPerBar(m_oldBeatsPerBar);
    if (TimelineGlobalState *state = TimelineGlobalState::instance())
        emit state->beatsPerBarChanged();
}
