/*
 * Builds tempo-detection jobs and keeps the access record they share. A job is a queue of two
 * stages: the permission check, whose update stores a new record through updateTDPermission(), and
 * the detection, which reads router and token from that record when it posts. The service hands
 * itself to both stages as the provider, so it must outlive the jobs.
 */
#include "Component/Service/TempoDetect/TempoDetectService.h"

#include "Base/Core/Task/TaskQueue.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/Utils/Crypto/CryptoUtils.h"
#include "Component/Plugin/Localize/InterfaceLanguage.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Service/Synthesis/SynthesisNetworkPostTask.h"
#include "Component/Service/TempoDetect/TempoDetectCheckPermissionTask.h"
#include "Component/Service/TempoDetect/TempoDetectTask.h"
#include "Component/Service/TempoDetect/TempoDetectUpdatePermissionTask.h"

namespace {

using Job = TaskQueue<TempoDetectResult, QString>;
using Transfer = TaskTransfer<TempoDetectResult, QString>;

} // namespace

TempoDetectService *TempoDetectService::instance()
{
    return singletonInstance<TempoDetectService>();
}

TempoDetectService::TempoDetectService(QObject *parent)
    : QObject(parent)
    , m_pushWaitLimitMs(AiJobSupport::pushWaitLimitSetting())
{ }

// Returns a reference to the live member, so a holder sees later updates and the emptying by
// setAvailable(); copy it to keep a value.
const TDPermission &TempoDetectService::tdPermission() const
{
    return m_permission;
}

TempoDetectUpdatePermissionTask *TempoDetectService::createUpdateTDPermissionTask()
{
    auto *task = new TempoDetectUpdatePermissionTask(this);
    task->setAutoDelete(true);
    return task;
}

void TempoDetectService::updateTDPermission(const TDPermission &permission)
{
    m_permission = permission;
}

Task<TempoDetectResult, QString> *TempoDetectService::createTempoDetectTask(
    const QString &uid, const QString &audioPath)
{
    auto *job = new Job();
    ITDPermissionProvider *provider = this;
    job->addTask<TempoDetectCheckPermissionTask>(provider)->connectFinished(
        this,
        [](Transfer transfer, const QString &error) {
            // On an empty text nothing is called and the queue moves on to the detection; a
            // failure text ends the job before the upload.
            if (!error.isEmpty())
                transfer.finish(TempoDetectResult(), error);
        },
        Qt::DirectConnection);
    const ITDPermissionProvider *reader = this;
    // The request id is computed while the job is built, so the audio file is hashed before
    // handle() and the id names its content at that moment.
    job->addTask<TempoDetectTask>(reader, uid, audioPath, generateRequstId(uid, audioPath))
        ->connectFinished(
            this,
            // Always ends the job here: running out of stages would finish it once more.
            [](Transfer transfer, const TempoDetectResult &result, const QString &error) {
                transfer.finish(result, error);
            },
            Qt::DirectConnection);
    return job;
}

QString TempoDetectService::generateRequstId(const QString &uid, const QString &audioPath) const
{
    // With uid "42" and an MD5 of "abc" the id is "42_abc". The same user and content give the
    // same id under any file name, which lets a later job find the stored result.
    return uid + QLatin1Char('_') + CryptoUtils::qtFileMd5(audioPath);
}

SynthesisNetworkPostTask *TempoDetectService::createPostTask(
    const QUrl &url, const QJsonObject &body, int timeoutMs)
{
    // The service is the token provider here, so the token comes from the record as it stands when
    // the post is made.
    auto *post = new SynthesisNetworkPostTask(url, body, this, timeoutMs);
    post->setAutoDelete(true);
    addRawHeaders(post);
    return post;
}

void TempoDetectService::addRawHeaders(SynthesisNetworkTask *task) const
{
    // This default stays in force while the settings plugin or its general group is not there.
    auto language = InterfaceLanguageNS::InterfaceLanguage::Chinese; // as the product API's header
    if (SettingsPlugin *settings = SettingsPlugin::instance()) {
        if (SettingsGeneralDataGroup *general = settings->general())
            language = general->interfaceLanguage();
    }
    task->addRawHeader(QByteArrayLiteral("lan"),
        InterfaceLanguageNS::getServerHeadStringForInterfaceLanguage(language).toUtf8());
}

void TempoDetectService::setAvailable(bool available)
{
    // With the token empty, isValid() is false, so the next permission check cannot pass on the
    // old record.
    Q_UNUSED(available)
    m_permission = TDPermission();
}

void TempoDetectService::setPushWaitLimitMs(qint64 limitMs)
{
    // Stored as given, since the range is bounded where the timer starts; a wait already running
    // keeps its limit.
    m_pushWaitLimitMs = limitMs;
}

qint64 TempoDetectService::pushWaitLimitMs() const
{
    return m_pushWaitLimitMs;
}
