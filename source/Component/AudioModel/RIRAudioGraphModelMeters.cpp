#include "Component/AudioModel/RIRAudioGraphModel.h"

#include <QThreadPool>

#include <cmath>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Track/BaseTrack.h"
#include "QOVAudioSDK/ContextBridge.h"

using RIRAudioGraphModelUtils::RMSLevel;

namespace {

constexpr qint64 kLevelIntervalMs = 9;

const QList<qint64> &sampleRates()
{
    static const QList<qint64> rates {44100, 48000, 88200, 96000};
    return rates;
}

bool sameRate(double a, double b)
{
    return std::abs(a - b) * 1000000000000.0 <= std::min(std::abs(a), std::abs(b));
}

// Whether a new level is due: not within the interval after the last emission and not
// equal to the stored level. Stores level and time when it is.
bool takeLevel(RMSLevel &stored, QDateTime &storedTime, const RMSLevel &level, const QDateTime &now)
{
    if (!storedTime.isNull() && storedTime.msecsTo(now) < kLevelIntervalMs)
        return false;
    if (level == stored)
        return false;
    stored = level;
    return true;
}

} // namespace

void RIRAudioGraphModel::registerCallbacks()
{
    qov::ContextBridge::registerRMSHandler(
        m_handlerGuard.wrap([](RIRAudioGraphModel *model, long long tNodeID, float left,
                                float right) { model->onTrackLevel(tNodeID, left, right); }));
    qov::ContextBridge::registerMasterRMSHandler(
        m_handlerGuard.wrap([](RIRAudioGraphModel *model, float left, float right) {
            model->onMasterLevel(left, right);
        }));
    qov::ContextBridge::registerProjectReloadStartedHandler(
        m_handlerGuard.wrap([](RIRAudioGraphModel *model) { model->onReloadStarted(); }));
    qov::ContextBridge::registerProjectReloadFinishedHandler(
        m_handlerGuard.wrap([](RIRAudioGraphModel *model) { model->onReloadFinished(); }));
}

QDateTime RIRAudioGraphModel::levelNow() const
{
    return m_levelClock ? m_levelClock() : QDateTime::currentDateTimeUtc();
}

void RIRAudioGraphModel::setLevelClockForTest(std::function<QDateTime()> clock)
{
    // Handlers read the clock under the read side.
    QWriteLocker locker(&s_callbackRunningLock);
    m_levelClock = std::move(clock);
}

void RIRAudioGraphModel::onTrackLevel(qint64 tNodeID, float left, float right)
{
    QWriteLocker locker(&m_trackLevelLock);
    RMSLevel &stored = m_trackLevels[tNodeID];
    QDateTime &storedTime = m_trackLevelTimes[tNodeID];
    const QDateTime now = levelNow();
    const RMSLevel level {left, right};
    if (!takeLevel(stored, storedTime, level, now))
        return;
    emit trackLevelUpdated(m_nodeIDTrackMap.value(tNodeID), level);
    storedTime = now;
}

void RIRAudioGraphModel::onMasterLevel(float left, float right)
{
    QWriteLocker locker(&m_masterLevelLock);
    const QDateTime now = levelNow();
    const RMSLevel level {left, right};
    if (!takeLevel(m_masterLevel, m_masterLevelTime, level, now))
        return;
    emit masterLevelUpdated(level);
    m_masterLevelTime = now;
}

RMSLevel RIRAudioGraphModel::getTrackLevel(const std::shared_ptr<BaseTrack> &track) const
{
    QReadLocker locker(&m_trackLevelLock);
    const qint64 tNodeID = m_trackNodeIDMap.value(track, kNullNodeID);
    if (tNodeID == kNullNodeID)
        return RMSLevel();
    return m_trackLevels.value(tNodeID);
}

RMSLevel RIRAudioGraphModel::getMasterLevel() const
{
    QReadLocker locker(&m_masterLevelLock);
    return m_masterLevel;
}

QList<qint64> RIRAudioGraphModel::availableProjectSampleRates() const
{
    return sampleRates();
}

bool RIRAudioGraphModel::isProjectSampleRateAvailable(qint64 rate) const
{
    static const QSet<qint64> rates(sampleRates().cbegin(), sampleRates().cend());
    return rates.contains(rate);
}

double RIRAudioGraphModel::fetchProjectSampleRate() const
{
    if (!available())
        return 0.0;
    return qov::ContextBridge::getProjectSampleRate();
}

void RIRAudioGraphModel::setProjectSampleRate(qint64 rate)
{
    if (projectBackendReloading() || rate == m_projectSampleRate)
        return;
    if (rate <= 0) {
        QOV_LOG_WARN << "project sample rate must be above 0, ignored:" << rate;
        return;
    }
    m_projectSampleRate = rate;
    if (!startReload(true))
        emit projectSampleRateChanged();
}

void RIRAudioGraphModel::applyProjectSampleRate()
{
    if (projectBackendReloading()) {
        A_ASSERT(!projectBackendReloading());
        // Two reloads never run at once; this one follows the running one.
        m_applyAfterReload = true;
        return;
    }
    startReload(false);
}

bool RIRAudioGraphModel::startReload(bool announce)
{
    // No rate was chosen yet: the engine keeps its own.
    if (m_projectSampleRate <= 0 || !available())
        return false;
    if (sameRate(fetchProjectSampleRate(), double(m_projectSampleRate)))
        return false;
    setReloadingSource(&m_reloadHeldByModel, true);
    const double rate = double(m_projectSampleRate);
    m_reloadPool->start([this, rate, announce] {
        {
            // Engine lock before the sample lock, as the loads take them.
            QReadLocker engineCalls(&m_engineCallLock);
            {
                QWriteLocker samples(&m_sampleAccessLock);
                qov::ContextBridge::setProjectSampleRate(rate);
            }
            // The peaks follow the resampled audio, published before the flag falls.
            rebuildAudioPatternWaveforms();
        }
        // The destructor waits for this worker; a call still queued dies with the model.
        QMetaObject::invokeMethod(
            this, [this, announce] { finishReload(announce); }, Qt::QueuedConnection);
    });
    return true;
}

void RIRAudioGraphModel::finishReload(bool announce)
{
    setReloadingSource(&m_reloadHeldByModel, false);
    if (announce)
        emit projectSampleRateChanged();
}

void RIRAudioGraphModel::applyDeferredProjectSampleRate()
{
    if (!m_applyAfterReload || projectBackendReloading())
        return;
    m_applyAfterReload = false;
    applyProjectSampleRate();
}

void RIRAudioGraphModel::onReloadStarted()
{
    setProjectBackendReloading(true);
}

void RIRAudioGraphModel::onReloadFinished()
{
    setProjectBackendReloading(false);
    // The waveforms are rebuilt by the reload worker once it has the sample lock back.
}

bool RIRAudioGraphModel::projectBackendReloading() const
{
    QMutexLocker locker(&m_projectBackendReloadingMutex);
    return m_projectBackendReloading;
}

void RIRAudioGraphModel::setProjectBackendReloading(bool reloading)
{
    setReloadingSource(&m_reloadReportedByEngine, reloading);
}

void RIRAudioGraphModel::setReloadingSource(bool *source, bool reloading)
{
    bool changed = false;
    {
        QMutexLocker locker(&m_projectBackendReloadingMutex);
        *source = reloading;
        const bool flag = m_reloadHeldByModel || m_reloadReportedByEngine;
        changed = flag != m_projectBackendReloading;
        m_projectBackendReloading = flag;
    }
    // Outside the mutex: a direct receiver may read the flag.
    if (changed)
        emit projectBackendReloadStateChanged();
    // The engine's own reports may end the reload on its thread: an apply put off
    // meanwhile runs on the GUI thread once the flag is down.
    if (changed && !reloading)
        QMetaObject::invokeMethod(
            this, &RIRAudioGraphModel::applyDeferredProjectSampleRate, Qt::QueuedConnection);
}
