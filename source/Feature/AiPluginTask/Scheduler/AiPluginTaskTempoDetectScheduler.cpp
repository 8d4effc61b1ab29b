#include "Feature/AiPluginTask/Scheduler/AiPluginTaskTempoDetectScheduler.h"

#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskTempoDetectAttempt.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"

AiPluginTaskTempoDetectScheduler *AiPluginTaskTempoDetectScheduler::instance()
{
    return singletonInstance<AiPluginTaskTempoDetectScheduler>();
}

AiPluginTaskTempoDetectScheduler::AiPluginTaskTempoDetectScheduler(QObject *parent)
    : AiPluginTaskBaseScheduler(parent)
{
    // No detection service is built in: attempts wait in the queue, shown as queued, until
    // one resumes it.
    pause();
}

AiPluginTaskTempoDetectScheduler::~AiPluginTaskTempoDetectScheduler() = default;

std::shared_ptr<AiPluginTaskTempoDetectAttempt>
AiPluginTaskTempoDetectScheduler::createBlankAttempt() const
{
    return std::make_shared<AiPluginTaskTempoDetectAttempt>(
        generateUuid(), AudioPatternEditState::aliveObjectIfAny());
}

void AiPluginTaskTempoDetectScheduler::scheduleAttempt(
    const std::shared_ptr<AiPluginTaskTempoDetectAttempt> &attempt)
{
    if (!attempt || !attempt->pattern())
        return;
    attempt->bootstrap();
    // Recorded before it is queued: an attempt that starts at once is already found.
    m_patternAttempts.insert(attempt->pattern(), attempt);
    appendAttempt(attempt);
}

std::optional<AiPluginTaskBaseAttempt::Status>
AiPluginTaskTempoDetectScheduler::attemptStatusForPattern(
    const std::shared_ptr<AudioPattern> &pattern) const
{
    const auto it = m_patternAttempts.constFind(pattern);
    if (it == m_patternAttempts.cend() || !it.value())
        return std::nullopt;
    return it.value()->status();
}

std::shared_ptr<AudioPattern> AiPluginTaskTempoDetectScheduler::forgetAttempt(
    const std::shared_ptr<AiPluginTaskBaseAttempt> &attempt)
{
    const auto tempoAttempt = std::dynamic_pointer_cast<AiPluginTaskTempoDetectAttempt>(attempt);
    if (!tempoAttempt)
        return nullptr;
    const std::shared_ptr<AudioPattern> pattern = tempoAttempt->pattern();
    // A later attempt for the same pattern keeps its record.
    const auto it = m_patternAttempts.find(pattern);
    if (it != m_patternAttempts.end() && it.value() == tempoAttempt)
        m_patternAttempts.erase(it);
    return pattern;
}

void AiPluginTaskTempoDetectScheduler::onAttemptCancelled(
    const std::shared_ptr<AiPluginTaskBaseAttempt> &attempt)
{
    const std::shared_ptr<AudioPattern> pattern = forgetAttempt(attempt);
    if (!pattern)
        return;
    emit tempoDetectCancelledForPattern(pattern);
    emit tempoDetectEndForPattern(pattern);
}

void AiPluginTaskTempoDetectScheduler::onAttemptFinished(
    const std::shared_ptr<AiPluginTaskBaseAttempt> &attempt, bool, const QString &)
{
    const std::shared_ptr<AudioPattern> pattern = forgetAttempt(attempt);
    if (!pattern)
        return;
    emit tempoDetectFinishedForPattern(pattern);
    emit tempoDetectEndForPattern(pattern);
}
