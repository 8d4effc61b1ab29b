/*
 * Starts an outside updater program and then asks the application to exit. macStartUpdate launches
 * it detached and records its PID, while the other start methods run it as a child process. They
 * share one QProcess, created at first use. The exit request goes to a replaceable function kept
 * once for the whole program, or to the router when none is set.
 */
#include "Component/Plugin/Upgrade/UpgradeAgency.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QMetaEnum>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Router/QOVRouter.h"
#include "Platform/ProcessControl/ProcessRecord.h"

namespace {

// Built at the first call, so the order in which static objects are initialised does not matter;
// shared by all agencies.
std::function<void()> &exitRequester()
{
    static std::function<void()> requester;
    return requester;
}

QString executableFolderProgram()
{
    return PathHelper::appendComponent(
        FileManager::getAppBundleFolderPath(), QStringLiteral("QovStudioUpdate"));
}

} // namespace

UpgradeAgency::UpgradeAgency(QObject *parent)
    : QObject(parent)
{ }

void UpgradeAgency::setExitRequester(std::function<void()> requester)
{
    exitRequester() = std::move(requester);
}

void UpgradeAgency::requestExit()
{
    // An empty std::function tests false, and calling it would throw, so the router takes over
    // then.
    if (exitRequester()) {
        exitRequester()();
        return;
    }
    if (QOVRouter *router = QOVRouter::instance())
        router->askApplicationExit();
}

QProcess *UpgradeAgency::process()
{
    // The signals are connected once, together with the creation; connecting at each call would
    // run the handlers several times.
    if (!m_process) {
        m_process = new QProcess(this);
        connect(m_process, &QProcess::finished, this, &UpgradeAgency::onAppFinished);
        connect(m_process, &QProcess::errorOccurred, this, &UpgradeAgency::onErrorOccurred);
        connect(m_process, &QProcess::stateChanged, this, &UpgradeAgency::onStateChanged);
    }
    return m_process;
}

void UpgradeAgency::macStartUpdate(const QString &program, const QString &script)
{
    QProcess *updater = process();
    // The position counts: the two empty strings keep "mac" third, the bundle folder fourth and
    // the script fifth.
    const QStringList arguments {
        QString(), QString(), QStringLiteral("mac"), FileManager::getAppBundleFolderPath(), script};
    updater->setProgram(program);
    updater->setArguments(arguments);
    // A detached updater goes on running after the exit requested below; startDetached fills in
    // its PID.
    qint64 pid = 0;
    // Exiting without a running updater would leave the user with no program at all.
    if (!updater->startDetached(&pid)) {
        QOV_LOG_CRITICAL << "updater did not start:" << program;
        // Its texts belong to the upgrade plug-in's context, like the package check's.
        QMessageBox box(QMessageBox::Information,
            QCoreApplication::translate("UpgradePlugin", "提示"),
            QCoreApplication::translate("UpgradePlugin", "升级程序不存在，请重新检查更新！"),
            QMessageBox::Yes);
        box.setObjectName(QStringLiteral("upgradeMissingBox"));
        box.setDefaultButton(QMessageBox::Yes);
        // Blocks until the user answers; the return then skips both the record and the exit
        // request.
        box.exec();
        return;
    }
    // The next launch ends a leftover updater by this record only, never by its name.
    const QString executable = QFileInfo(program).canonicalFilePath();
    // A record that cannot be written is only logged, because the updater already runs and the
    // exit has to go ahead.
    if (!ProcessRecord::write(updaterRecordPath(), ProcessRecord(pid, executable)))
        QOV_LOG_WARN << "updater started but not recorded:" << pid << executable;
    requestExit();
}

QString UpgradeAgency::updaterRecordPath(const QString &programName)
{
    return PathHelper::appendComponent(
        FileManager::getEngineerFolderPath(), programName + QStringLiteral(".pid"));
}

void UpgradeAgency::startUpdate(const QString &a, const QString &b)
{
    // Here b only selects the platform: an empty b gives "mac", any other text "win".
    startNotify(a, b, b.isEmpty() ? QStringLiteral("mac") : QStringLiteral("win"));
}

void UpgradeAgency::startNotify(const QString &a, const QString &b, const QString &platform)
{
    Q_UNUSED(b)
    QProcess *updater = process();
    const QString program = executableFolderProgram();
    QOV_LOG_INFO << "updater program:" << program;
    updater->setProgram(program);
    updater->setArguments({QString(), QString(), platform, QString(), a, QString(), QString()});
    updater->start(QIODevice::ReadWrite);
    requestExit();
}

void UpgradeAgency::winStartUpdate(const QString &path)
{
    QProcess *updater = process();
    updater->setProgram(executableFolderProgram());
    updater->setArguments({path, QStringLiteral("1")});
    updater->start(QIODevice::ReadWrite);
    requestExit();
}

void UpgradeAgency::firstStop()
{
    // Reads the member directly, since process() would create an object just to find nothing to
    // stop.
    if (!m_process)
        return;
    QOV_LOG_INFO << "stop process.";
    if (m_process->state() == QProcess::NotRunning)
        return;
    // Only the process this agency started: a name-wide kill could hit other users' programs.
    m_process->terminate();
    // terminate only asks the program to end; if it still runs after 10 milliseconds, kill forces
    // it.
    if (!m_process->waitForFinished(10))
        m_process->kill();
}

void UpgradeAgency::onStateChanged(QProcess::ProcessState state)
{
    QOV_LOG_INFO << "state changed." << static_cast<int>(state);
}

void UpgradeAgency::onErrorOccurred(QProcess::ProcessError error)
{
    // Logs the enumerator's name, such as FailedToStart, instead of its number.
    QOV_LOG_CRITICAL << "error:" << QMetaEnum::fromType<QProcess::ProcessError>().valueToKey(error);
}

void UpgradeAgency::onAppFinished(int code, QProcess::ExitStatus status)
{
    QOV_LOG_INFO << "code:" << code << "status:" << static_cast<int>(status);
    // The exit code means something only after a normal exit, so a crash must not count as
    // success.
    if (code == 0 && status == QProcess::NormalExit)
        QOV_LOG_INFO << "update pgk success.";
}
