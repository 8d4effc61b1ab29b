#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskAcapellaConvertAttempt.h"

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAcapellaConvertPreviewGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

AiPluginTaskAcapellaConvertAttempt::AiPluginTaskAcapellaConvertAttempt(
    const QUuid &id, TrackViewState *state)
    : AiPluginTaskBaseAttempt(id)
    , m_state(state)
{ }

AiPluginTaskAcapellaConvertAttempt::~AiPluginTaskAcapellaConvertAttempt() = default;

QPointer<PatternAcapellaConvertPreviewGraphicsObject>
AiPluginTaskAcapellaConvertAttempt::pendingVtObj() const
{
    return m_pendingVtObj;
}

void AiPluginTaskAcapellaConvertAttempt::setPendingVtObj(
    QPointer<PatternAcapellaConvertPreviewGraphicsObject> item)
{
    m_pendingVtObj = item;
    if (m_pendingVtObj)
        m_pendingVtObj->setAssociatingAttempt(weak_from_this());
}

void AiPluginTaskAcapellaConvertAttempt::pause()
{
    if (isRunning() && !m_paused)
        m_paused = true;
}

void AiPluginTaskAcapellaConvertAttempt::resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    // No service answers in this build, so there is never a result to place.
    QOV_LOG_WARN << "invalid taskResult";
}

void AiPluginTaskAcapellaConvertAttempt::bootstrap()
{
    QOV_LOG_INFO << "bootstraping acapella convert attempt for pattern" << m_patternName;
    if (PatternAcapellaConvertPreviewGraphicsObject *item = m_pendingVtObj.data()) {
        item->setIsWaitingAcapellaConvertConfirm(false);
        TrackGraphicsScene *scene = m_state ? m_state->scene() : nullptr;
        if (!item->scene() && scene)
            scene->addPatternItem(item);
        item->setAcapellaConvertingPreviewGeometry(
            m_targetTrack, m_targetPos, m_targetClipDur, m_source.rangeBegin);
        item->updatePosition();
        item->update();
    }
    AiPluginTaskBaseAttempt::bootstrap();
}

void AiPluginTaskAcapellaConvertAttempt::onCancel()
{
    dropPlaceholder();
}

void AiPluginTaskAcapellaConvertAttempt::onRun()
{
    QOV_LOG_INFO << "no acapella convert service in this build; attempt" << id()
                 << "waits until it is cancelled";
}

void AiPluginTaskAcapellaConvertAttempt::dropPlaceholder()
{
    PatternAcapellaConvertPreviewGraphicsObject *item = m_pendingVtObj.data();
    if (!item)
        return;
    if (TrackGraphicsScene *scene = m_state ? m_state->scene() : nullptr)
        scene->removePatternItem(item);
    item->deleteLater();
}
