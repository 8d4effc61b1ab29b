#include "Component/Application/QOVApplication.h"

#include <QFile>
#include <QFileOpenEvent>
#include <QLockFile>
#include <QStyleHints>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Component/Application/internal/InstanceHandOver.h"
#include "Component/Application/internal/LaunchArguments.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Plugin/Crashlytics/CrashlyticsPlugin.h"
#include "Component/Plugin/Log/LogPlugin.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "Feature/Create/CreateManager.h"
#include "Platform/FramelessHelper/WindowComposition.h"
#include "Platform/LaunchServices/OpenUrlArguments.h"
#include "Platform/LaunchServices/UserTemporaryFolder.h"

QOVApplication::QOVApplication(int &argc, char **argv)
    : QApplication(argc, argv)
    , m_argc(argc)
    , m_argv(argv)
{
    QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, false);
    styleHints()->setShowShortcutsInContextMenus(true);

    initCheckApp();
    detectPluginConnectParam();
    detectLinkParam();
    checkShouldExitDuetoOtherAppRun();

    m_fileCheckTimer = new QTimer(this);
    m_fileCheckTimer->setInterval(kFileCheckIntervalMs);
    connect(m_fileCheckTimer, &QTimer::timeout, this, &QOVApplication::onFileCheckTimerTimeOut);
    m_fileCheckTimer->start();

    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Rounded translucent windows keep their shape on a screen without a compositor.
    FramelessHelper::WindowComposition::install();

    // Links of the program's scheme come on the command line here; they take the road of
    // open-URL events.
    OpenUrlArguments::postOpenEvents(this, QCoreApplication::arguments());
}

QOVApplication::~QOVApplication() = default;

void QOVApplication::unlockLockFile()
{
    if (m_lockFile && m_lockFile->isLocked())
        m_lockFile->unlock();
}

void QOVApplication::clearApp()
{
    if (CrashlyticsPlugin *crashlytics = CrashlyticsPlugin::instance())
        crashlytics->clearLocalDmp();
    AnalyticsPlugin::shutdown(true);
}

QString QOVApplication::lockFilePath()
{
    return PathHelper::appendComponent(UserTemporaryFolder::path(), kLockFileName);
}

void QOVApplication::exitImmediately(int exitCode)
{
    if (LogPlugin *log = LogPlugin::instance())
        log->syncFlush();
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void QOVApplication::onFileCheckTimerTimeOut()
{
    InstanceHandOver::checkHandOvers(this);
}

bool QOVApplication::event(QEvent *event)
{
    if (event->type() == QEvent::FileOpen)
        InstanceHandOver::handleFileOpenEvent(*static_cast<QFileOpenEvent *>(event));
    return QApplication::event(event);
}

void QOVApplication::initCheckApp()
{
    m_lockFile = std::make_unique<QLockFile>(lockFilePath());
    const bool locked = m_lockFile->tryLock(0);
    // QLockFile makes its file with the umask's permissions.
    if (locked && !QFile::setPermissions(lockFilePath(), PrivateFolder::kFilePermissions))
        QOV_LOG_WARN << "single-instance lock could not be made owner-only:" << lockFilePath();
    // Only a lock held by a live instance means another instance; a lock that cannot be
    // made at all must not keep the program from starting.
    m_otherInstanceRunning = !locked && m_lockFile->error() == QLockFile::LockFailedError;
    QOV_LOG_INFO << "try lock file:" << (locked ? "true" : "false");
    if (!locked && !m_otherInstanceRunning)
        QOV_LOG_WARN << "single-instance lock could not be made:" << lockFilePath();
}

void QOVApplication::detectPluginConnectParam()
{
    const LaunchArguments::PluginParam param
        = LaunchArguments::detectPluginConnectParam(QCoreApplication::arguments());
    m_pluginConnect = param.connect;
    m_pluginPort = param.port;
}

void QOVApplication::detectLinkParam()
{
    if (m_pluginConnect || m_argc < 2)
        return;
    for (int i = 0; i < m_argc; ++i)
        QOV_LOG_INFO << "argv:" << LaunchArguments::forLog(QString::fromLocal8Bit(m_argv[i]));
    if (qstrcmp(m_argv[1], "-restart") == 0)
        return;
    const QString first = QCoreApplication::arguments().value(1);
    if (!LaunchArguments::isQuickOpenCandidate(first))
        return;
    const QString path = LaunchArguments::quickOpenPath(first);
    CreateManager::instance()->config()->writeQuickOpenLinkToUserDefaults(path);
    QOV_LOG_INFO << "quick path:" << LaunchArguments::forLog(path);
}

void QOVApplication::checkShouldExitDuetoOtherAppRun()
{
    const QStringList arguments = QCoreApplication::arguments();
    const bool allowed = arguments.contains(QStringLiteral("-more"))
        || arguments.contains(QStringLiteral("-restart"));
    if (allowed || !m_otherInstanceRunning) {
        QOV_LOG_WARN << "no same app is running" << LaunchArguments::forLog(arguments);
    } else {
        QOV_LOG_WARN << "same app is still running" << LaunchArguments::forLog(arguments);
        const QString first = m_argc >= 2 ? QString::fromLocal8Bit(m_argv[1]) : QString();
        InstanceHandOver::handOver(m_pluginConnect, m_pluginPort, first);
        AnalyticsPlugin::shutdown(true);
        exitImmediately(0);
    }

    if (m_pluginConnect) {
        const int port = m_pluginPort;
        CreateManager::instance()->runAfterMainStudioWidgetConstructed(this, [port] {
            if (CreateManager *create = CreateManager::instance())
                create->raiseMainWidget();
            if (QOVBridgeService *bridge = QOVBridgeService::instance())
                bridge->setupPluginConnectAction(static_cast<quint16>(port));
        });
    }
}
