/*
 * Makes conversion attempts and feeds them to the queue inherited from AiPluginTaskBaseScheduler,
 * which runs them. A caller takes a blank attempt, fills it and hands it to scheduleAttempt().
 */
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskAcapellaConvertScheduler.h"

#include "Base/SingletonDefine/SingletonHelper.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskAcapellaConvertAttempt.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

AiPluginTaskAcapellaConvertScheduler *AiPluginTaskAcapellaConvertScheduler::instance()
{
    return singletonInstance<AiPluginTaskAcapellaConvertScheduler>();
}

AiPluginTaskAcapellaConvertScheduler::AiPluginTaskAcapellaConvertScheduler(QObject *parent)
    : AiPluginTaskBaseScheduler(parent)
{ }

AiPluginTaskAcapellaConvertScheduler::~AiPluginTaskAcapellaConvertScheduler() = default;

std::shared_ptr<AiPluginTaskAcapellaConvertAttempt>
AiPluginTaskAcapellaConvertScheduler::createBlankAttempt() const
{
    return std::make_shared<AiPluginTaskAcapellaConvertAttempt>(
        generateUuid(), TrackViewState::aliveObject());
}

void AiPluginTaskAcapellaConvertScheduler::scheduleAttempt(
    const std::shared_ptr<AiPluginTaskAcapellaConvertAttempt> &attempt)
{
    if (!attempt)
        return;
    // Has to come before queueing: appendAttempt() expects a scheduled attempt, and nextAttempt()
    // picks no other kind.
    attempt->bootstrap();
    appendAttempt(attempt);
}
