/*
 * Ties each tempo detection to the audio pattern it works on, so the rest of the program can ask
 * by pattern for the attempt or its status. scheduleAttempt writes the record in m_patternAttempts
 * and hands the attempt to the base scheduler's queue. When an attempt ends, one of the two hooks
 * at the bottom announces it by pattern and then drops the record.
 */
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskTempoDetectScheduler.h"

#include "Base/Core/Assert/QOVAssert.h"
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
    // Made first, so the end signal reaches its listeners ahead of the specific one's.
    connect(this, &AiPluginTaskTempoDetectScheduler::tempoDetectCancelledForPattern, this,
        &AiPluginTaskTempoDetectScheduler::tempoDetectEndForPattern, Qt::DirectConnection);
    // Both connections are direct, so tempoDetectEndForPattern runs inside the emit of the
    // specific signal. Its listeners are done before the hook goes on to forgetAttempt and can
    // still look the attempt up.
    connect(this, &AiPluginTaskTempoDetectScheduler::tempoDetectFinishedForPattern, this,
        &AiPluginTaskTempoDetectScheduler::tempoDetectEndForPattern, Qt::DirectConnection);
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
    if (!attempt)
        return;
    A_ASSERT(attempt->pattern());
    // Without a pattern there is nothing to export, and no key for the end signals.
    if (!attempt->pattern())
        return;
    // Must come before queueing, since run() asserts that the attempt was bootstrapped and
    // appendAttempt may start it at once.
    attempt->bootstrap();
    // Recorded before it is queued: an attempt that starts at once is already found.
    m_patternAttempts.insert(attempt->pattern(), attempt);
    appendAttempt(attempt);
}

std::shared_ptr<AiPluginTaskTempoDetectAttempt> AiPluginTaskTempoDetectScheduler::attemptForPattern(
    const std::shared_ptr<AudioPattern> &pattern) const
{
    return m_patternAttempts.value(pattern);
}

std::optional<AiPluginTaskBaseAttempt::Status>
AiPluginTaskTempoDetectScheduler::attemptStatusForPattern(
    const std::shared_ptr<AudioPattern> &pattern) const
{
    const std::shared_ptr<AiPluginTaskTempoDetectAttempt> attempt = attemptForPattern(pattern);
    if (!attempt)
        return std::nullopt;
    return attempt->status();
}

bool AiPluginTaskTempoDetectScheduler::isTempoDetectRunningForPattern(
    const std::shared_ptr<AudioPattern> &pattern) const
{
    const std::shared_ptr<AiPluginTaskTempoDetectAttempt> attempt = attemptForPattern(pattern);
    return attempt && attempt->isRunning();
}

void AiPluginTaskTempoDetectScheduler::forgetAttempt(
    const std::shared_ptr<AiPluginTaskTempoDetectAttempt> &attempt)
{
    // Scheduling attempt B for a pattern that still has attempt A overwrites A's record. When A
    // ends later, the lookup finds B, the comparison fails and B stays findable.
    const auto it = m_patternAttempts.find(attempt->pattern());
    if (it != m_patternAttempts.end() && it.value() == attempt)
        m_patternAttempts.erase(it);
}

void AiPluginTaskTempoDetectScheduler::onAttemptCancelled(
    const std::shared_ptr<AiPluginTaskBaseAttempt> &attempt)
{
    const auto tempoAttempt = std::dynamic_pointer_cast<AiPluginTaskTempoDetectAttempt>(attempt);
    if (!tempoAttempt)
        return;
    // Emitting first lets a listener read the ended attempt through attemptForPattern. A listener
    // may also schedule a new attempt for the pattern here: that replaces the record, and
    // forgetAttempt then leaves it alone.
    emit tempoDetectCancelledForPattern(tempoAttempt->pattern());
    forgetAttempt(tempoAttempt);
}

void AiPluginTaskTempoDetectScheduler::onAttemptFinished(
    const std::shared_ptr<AiPluginTaskBaseAttempt> &attempt, bool, const QString &)
{
    const auto tempoAttempt = std::dynamic_pointer_cast<AiPluginTaskTempoDetectAttempt>(attempt);
    // An attempt of another kind has no record here, so it ends without a pattern signal.
    if (!tempoAttempt)
        return;
    emit tempoDetectFinishedForPattern(tempoAttempt->pattern());
    forgetAttempt(tempoAttempt);
}
