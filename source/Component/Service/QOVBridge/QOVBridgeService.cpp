#include "Component/Service/QOVBridge/QOVBridgeService.h"

#include <QByteArray>
#include <QSemaphore>
#include <QThread>

#include <cmath>
#include <limits>
#include <utility>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/AudioModel/QOVBridgeWrapper.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Service/QOVBridge/AudioSender.h"
#include "Component/Service/QOVBridge/QOVvstClientThread.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "proto/QOVvstFrame.h"

namespace {

// Host positions reach the GUI at most this often; a host plays a block in about 10 ms.
constexpr int kReportPauseMs = 4;

} // namespace

QOVBridgeService *QOVBridgeService::instance()
{
    return singletonInstance<QOVBridgeService>();
}

QOVBridgeService::QOVBridgeService(QObject *parent)
    : QObject(parent)
    // The sender renders on the socket thread and sends through this service, not the
    // process-wide one: a service of its own (tests) keeps its own link.
    , m_audioSender(std::make_unique<AudioSender>(
          [this](const qovvst::QOVvstMsg &message) { sendQOVvstMsg(message); }))
{
    m_connectSwitch.request = &QOVBridgeService::requestPauseDuetoConnect;
    m_connectSwitch.finished = &QOVBridgeService::pauseDuetoConnectVstFinished;
    m_connectSwitch.finish = &QOVBridgeService::onPauseDuetoConnectFinished;
    m_disconnectSwitch.request = &QOVBridgeService::requestPauseDuetoDisconnect;
    m_disconnectSwitch.finished = &QOVBridgeService::pauseDuetoDisconnectVstFinished;
    m_disconnectSwitch.finish = &QOVBridgeService::onPauseDuetoDisconnectFinished;

    // A one-shot start signal, released by the socket thread once its socket takes requests.
    // A semaphore, not a mutex: a mutex must be unlocked by the thread that locked it.
    QSemaphore clientReady;
    m_clientThread = new QOVvstClientThread(
        [this](const qovvst::QOVvstMsg &message) { handleQOVvstMsg(message); });
    connect(m_clientThread, &QObject::destroyed, this, [this] { m_clientThread = nullptr; });
    connect(
        m_clientThread, &QOVvstClientThread::clientInited, m_clientThread,
        [&clientReady] { clientReady.release(); }, Qt::DirectConnection);
    m_clientThread->start(QThread::InheritPriority);

    if (QOVBridgeWrapper *wrapper = QOVBridgeWrapper::instance()) {
        connect(wrapper, &QOVBridgeWrapper::pluginModeChanged, this,
            [this] { Q_EMIT bridgeActiveChanged(isBridgeActive()); });
    }
    // A position of the other side means nothing after the switch.
    connect(this, &QOVBridgeService::bridgeActiveChanged, this, [this] { m_playbackProgress = 0; });
    // Direct: a queued signal per block would wake the GUI thread for every block.
    connect(
        m_audioSender.get(), &AudioSender::playStateUpdateRequested, this,
        [this](int state) { noteHostPlayState(static_cast<PlayState>(state)); },
        Qt::DirectConnection);
    connect(m_audioSender.get(), &AudioSender::progressUpdateRequested, this,
        &QOVBridgeService::noteHostProgress, Qt::DirectConnection);
    connect(
        m_clientThread, &QOVvstClientThread::connected, this, &QOVBridgeService::onClientConnected);
    connect(m_clientThread, &QOVvstClientThread::disConnected, this,
        &QOVBridgeService::onClientDisconnected);

    m_reportPause.setSingleShot(true);
    m_reportPause.setInterval(kReportPauseMs);
    connect(&m_reportPause, &QTimer::timeout, this, [this] {
        bool noted = false;
        {
            QMutexLocker lock(&m_reportMutex);
            m_reportsHeld = false;
            noted = !m_reportPosted && (m_latestState || m_latestSeconds);
        }
        if (noted)
            deliverHostReports();
    });

    clientReady.acquire(); // until clientInited
    connect(this, &QOVBridgeService::bridgeGetCurrentProjectAsked, this,
        &QOVBridgeService::onVstGetCurrentProject);
    connect(this, &QOVBridgeService::bridgeOpenByteArrayProjectAsked, this,
        &QOVBridgeService::onVstOpenByteArrayProject);
}

QOVBridgeService::~QOVBridgeService()
{
    // The thread's destructor ends its loop and waits: no callback reaches a half-destroyed
    // service.
    delete m_clientThread;
    m_clientThread = nullptr;
}

int QOVBridgeService::readPortFromUserDefaults()
{
    return UserDefaults::getInt(settingsFilePath(), kSettingsGroup, kPortKey);
}

void QOVBridgeService::writePortToUserDefaults(int port)
{
    UserDefaults::setInt(settingsFilePath(), kSettingsGroup, kPortKey, port);
}

QString QOVBridgeService::settingsFilePath()
{
    return PathHelper::appendComponent(FileManager::getUserDefaultsFolderPath(), kSettingsFile);
}

void QOVBridgeService::setupPluginConnectAction(quint16 port)
{
    // Hand-overs may name the same port twice before the first connect has finished.
    if (port == 0 || isConnected() || (m_clientThread && m_clientThread->isConnectingTo(port)))
        return;
    connectToHost(QStringLiteral("127.0.0.1"), port);
}

void QOVBridgeService::connectToHost(const QString &host, quint16 port)
{
    if (!m_clientThread)
        return;
    QOV_LOG_INFO << "connecting to plugin at" << host << "port" << port;
    m_clientThread->disConnectToHost();
    m_clientThread->connectToHost(host, port);
}

bool QOVBridgeService::isConnected() const
{
    return m_clientThread && m_clientThread->isConnected();
}

quint16 QOVBridgeService::port() const
{
    return m_clientThread ? m_clientThread->port() : 0;
}

bool QOVBridgeService::isBridgeActive() const
{
    const QOVBridgeWrapper *wrapper = QOVBridgeWrapper::instance();
    return wrapper && wrapper->isPluginMode();
}

void QOVBridgeService::sendQOVvstMsg(const qovvst::QOVvstMsg &message)
{
    QOVvstClientThread *thread = m_clientThread;
    if (!thread)
        return;
    // The answers to the plug-in's messages (the audio chunks) go straight into the write.
    if (thread->appendMessage(message))
        return;
    const std::size_t size = qovvst::frameSize(message);
    QByteArray frame;
    if (size > 0 && size <= std::size_t(std::numeric_limits<qsizetype>::max()))
        frame.resize(qsizetype(size));
    if (size == 0 || !qovvst::writeFrameInto(message, frame.data(), size)) {
        QOV_LOG_WARN << "message not sent, it does not serialize:"
                     << QString::fromStdString(message.topic());
        return;
    }
    Q_EMIT thread->requestSendData(frame);
}

void QOVBridgeService::onClientConnected()
{
    beginSwitch(m_connectSwitch);
}

void QOVBridgeService::onClientDisconnected()
{
    // No chunk may follow the end of the link, whatever the pre-disconnect work does.
    m_audioSender->exit();
    // The plug-in stops when its link goes. Announced while still bridged, so that the
    // engine drops a host's playing before it leaves the bridge; reports still held back
    // belong to the old link and must not bring the state back.
    {
        QMutexLocker lock(&m_reportMutex);
        m_stateChanges.clear();
        m_lastNotedState.reset();
        m_latestState.reset();
        m_latestSeconds.reset();
    }
    relayPlayStateUpdate(Stopped);
    beginSwitch(m_disconnectSwitch);
}

void QOVBridgeService::onPauseDuetoConnectFinished()
{
    if (QOVBridgeWrapper *wrapper = QOVBridgeWrapper::instance())
        wrapper->setPluginMode(true);
    QOV_LOG_INFO << "Connected to VstHost!";
    sendQOVvstMsg(qovvst::makeMessage("studio_prepared"));
}

void QOVBridgeService::onPauseDuetoDisconnectFinished()
{
    if (QOVBridgeWrapper *wrapper = QOVBridgeWrapper::instance())
        wrapper->setPluginMode(false);
    QOV_LOG_INFO << "Disconnected to VstHost!";
}

void QOVBridgeService::onVstGetCurrentProject()
{
    QByteArray bytes;
    ProjectFileIO::composeProject(bytes, QString(), nullptr);
    qovvst::QOVvstMsg message = qovvst::makeMessage("send_project_data");
    message.mutable_send_project_data()->set_data(bytes.toStdString());
    sendQOVvstMsg(message);
}

void QOVBridgeService::onVstOpenByteArrayProject(const std::string &data)
{
    if (data.empty())
        return;
    if (RIRProjectIO *io = RIRProjectIO::instance())
        io->loadPluginProject(QByteArray(data.data(), qsizetype(data.size())));
}

void QOVBridgeService::registerOnPreConnect(const QObject *owner, std::function<void()> work)
{
    registerWork(m_connectSwitch, owner, std::move(work));
}

void QOVBridgeService::registerOnPreDisconnect(const QObject *owner, std::function<void()> work)
{
    registerWork(m_disconnectSwitch, owner, std::move(work));
}

void QOVBridgeService::registerWork(
    Switch &direction, const QObject *owner, std::function<void()> work)
{
    if (!owner)
        return;
    direction.owners.append(owner);
    connect(this, direction.request, owner, [this, &direction, owner, work] {
        if (work)
            work();
        Q_EMIT(this->*direction.finished)();
        ownerDone(direction, owner);
    });
    // An owner that goes while its work is awaited no longer holds the switch up.
    connect(owner, &QObject::destroyed, this,
        [this, &direction, owner] { ownerDone(direction, owner); });
}

void QOVBridgeService::beginSwitch(Switch &direction)
{
    direction.pending.clear();
    direction.owners.removeIf([](const QPointer<const QObject> &owner) { return owner.isNull(); });
    for (const QPointer<const QObject> &owner : std::as_const(direction.owners))
        direction.pending.insert(owner.data());
    direction.running = !direction.pending.isEmpty();
    if (direction.running)
        Q_EMIT(this->*direction.request)();
    else
        (this->*direction.finish)();
}

void QOVBridgeService::ownerDone(Switch &direction, const QObject *owner)
{
    if (!direction.running || !direction.pending.remove(owner) || !direction.pending.isEmpty())
        return;
    direction.running = false;
    (this->*direction.finish)();
}

qint64 QOVBridgeService::hostSampleRate() const
{
    return m_audioSender->sampleRate();
}

void QOVBridgeService::studioAskPlay(std::optional<double> seconds)
{
    qint64 position = m_audioSender->hostPosition();
    if (seconds && std::isfinite(*seconds) && *seconds >= 0)
        position = static_cast<qint64>(*seconds * double(hostSampleRate()));
    qovvst::QOVvstMsg message = qovvst::makeMessage("studio_call_play");
    message.mutable_studio_call_play()->set_position(position);
    sendQOVvstMsg(message);
    QOV_LOG_INFO << "studio call play";
}

void QOVBridgeService::studioAskPause()
{
    sendQOVvstMsg(qovvst::makeMessage("studio_call_pause"));
    QOV_LOG_INFO << "studio call pause";
}

void QOVBridgeService::studioAskSeek(double seconds)
{
    if (!std::isfinite(seconds)) {
        QOV_LOG_WARN << "studio call seek ignored, no position:" << seconds;
        return;
    }
    qovvst::QOVvstMsg message = qovvst::makeMessage("studio_call_seek");
    message.mutable_studio_call_seek()->set_position(
        static_cast<qint64>(double(hostSampleRate()) * seconds));
    sendQOVvstMsg(message);
}

void QOVBridgeService::relayProgressUpdate(double seconds)
{
    if (qFuzzyCompare(seconds, m_playbackProgress))
        return;
    m_playbackProgress = seconds;
    Q_EMIT progressChanged(seconds);
}

void QOVBridgeService::relayPlayStateUpdate(PlayState state)
{
    if (state == m_playState)
        return;
    m_playState = state;
    Q_EMIT playStateChanged(state);
}

void QOVBridgeService::noteHostPlayState(PlayState state)
{
    {
        QMutexLocker lock(&m_reportMutex);
        if (state != m_lastNotedState) {
            m_stateChanges.append({state, std::nullopt});
            m_lastNotedState = state;
        }
        m_latestState = state;
    }
    postHostReports();
}

void QOVBridgeService::noteHostProgress(double seconds)
{
    {
        QMutexLocker lock(&m_reportMutex);
        if (!m_stateChanges.isEmpty() && !m_stateChanges.last().seconds)
            m_stateChanges.last().seconds = seconds;
        m_latestSeconds = seconds;
    }
    postHostReports();
}

void QOVBridgeService::postHostReports()
{
    // On the GUI thread itself nothing waits: the reports are relayed at once.
    if (QThread::currentThread() == thread()) {
        deliverHostReports();
        return;
    }
    {
        QMutexLocker lock(&m_reportMutex);
        // Within the pause after a delivery positions wait for its end; a new play state
        // does not.
        if (m_reportPosted || (m_reportsHeld && m_stateChanges.isEmpty()))
            return;
        m_reportPosted = true;
    }
    QMetaObject::invokeMethod(this, &QOVBridgeService::deliverHostReports, Qt::QueuedConnection);
}

void QOVBridgeService::deliverHostReports()
{
    QList<StateChange> changes;
    std::optional<PlayState> state;
    std::optional<double> seconds;
    {
        QMutexLocker lock(&m_reportMutex);
        changes.swap(m_stateChanges);
        state = std::exchange(m_latestState, std::nullopt);
        seconds = std::exchange(m_latestSeconds, std::nullopt);
        m_reportPosted = false;
        m_reportsHeld = true;
    }
    m_reportPause.start();
    for (const StateChange &change : std::as_const(changes)) {
        relayPlayStateUpdate(change.state);
        if (change.seconds)
            relayProgressUpdate(*change.seconds);
    }
    if (state)
        relayPlayStateUpdate(*state);
    if (seconds)
        relayProgressUpdate(*seconds);
}
