#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskTempoDetectAttempt.h"

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"

AiPluginTaskTempoDetectAttempt::AiPluginTaskTempoDetectAttempt(
    const QUuid &id, AudioPatternEditState *state)
    : AiPluginTaskBaseAttempt(id)
    , m_state(state)
{ }

AiPluginTaskTempoDetectAttempt::~AiPluginTaskTempoDetectAttempt() = default;

bool AiPluginTaskTempoDetectAttempt::processResult(
    bool success, const QString &msg, const BeatAnalyseData &result)
{
    if (!isRunning()) {
        QOV_LOG_WARN << "tempo detection result for attempt" << id() << "that is not running";
        return false;
    }
    m_result = success ? result : BeatAnalyseData();
    informFinished(success, msg);
    return true;
}

QString AiPluginTaskTempoDetectAttempt::uiTitile() const
{
    return m_pattern ? m_pattern->name() : QString();
}

void AiPluginTaskTempoDetectAttempt::onCancel()
{ }

void AiPluginTaskTempoDetectAttempt::onRun()
{
    // The detection service reports through processResult; none is built in.
    QOV_LOG_INFO << "tempo detection of" << (m_pattern ? m_pattern->name() : QString()) << "from"
                 << m_offset << "s for" << m_len << "s is waiting for its service";
}
