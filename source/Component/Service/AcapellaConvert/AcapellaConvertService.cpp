/*
 * Builds the task queues that turn a dry vocal into a piece document, and holds the access record
 * they share. A conversion runs a start step, the token check, the network conversion and the
 * collecting of a local pitch analysis, which the start step has already set going on a pool
 * thread beside the network stages. Stages hand data on through the queue object. A handler that
 * calls transfer.finish() ends the queue; one that does not lets the next stage run.
 */
#include "Component/Service/AcapellaConvert/AcapellaConvertService.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>
#include <QVariant>

#include <QOVAudioSDK/AudioTool.h>

#include <limits>
#include <memory>
#include <vector>

#include "Base/Core/QString/QStringHelper.h"
#include "Base/Core/Task/FunctionTask.h"
#include "Base/Core/Task/PreHandleTask.h"
#include "Base/Core/Task/ThreadTask.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/Utils/Crypto/CryptoUtils.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Plugin/Localize/InterfaceLanguage.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertCheckPermissionTask.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertConfigTask.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertTask.h"
#include "Component/Service/PitchAnalyse/PitchAnalyseService.h"
#include "Component/Service/Synthesis/SynthesisNetworkPostTask.h"

namespace {

using JobTransfer = TaskTransfer<AcapellaConvertResult, QString>;
using ConfigTransfer = TaskTransfer<AcapellaConvertConfig, QString>;

// One conversion job. The decoded vocal is shared with the pitch analysis, which may still
// be copying it on a pool thread after the job has ended and gone.
class AcapellaConvertTaskQueue : public TaskQueue<AcapellaConvertResult, QString>
{
public:
    std::shared_ptr<qov::AudioTool> audioTool = std::make_shared<qov::AudioTool>();
    // Invalid until the first stage starts it.
    QElapsedTimer elapsedTimer;
    // The converted document, kept from the conversion stage for the pitch stage.
    QJsonObject result;
};

// On a pool thread; the only user of the tool from the moment it runs.
PitchLine analyseVocal(const std::shared_ptr<qov::AudioTool> &audio, bool analysePitch)
{
    // With analysis off the pitch stage still receives a line, an empty one, so the queue has the
    // same stages either way.
    if (!analysePitch)
        return PitchLine {};
    const qov::AudioInfo info = audio->getAudioInfo();
    PitchAnalyseService *service = PitchAnalyseService::instance();
    // Only data[0] is analysed; without samples the result is an empty line, not a failure of the
    // job.
    if (!service || !info.data || !info.data[0] || info.frameCount <= 0)
        return PitchLine {};
    // The count is passed on as an int, so a longer vocal is cut at the largest int instead of
    // overflowing.
    const int frames
        = int(std::min<std::int64_t>(info.frameCount, std::numeric_limits<int>::max()));
    const std::vector<double> samples(info.data[0], info.data[0] + frames);
    return service->analysePitch(samples.data(), frames, int(info.sampleRate), HarvestMethod, 0.01);
}

// The token check first in a queue of results (R, error): a failed check ends the queue with
// a default R and the check's text.
template <typename R>
void addTokenStage(TaskQueue<R, QString> *queue, AcapellaConvertService *service)
{
    IVTPermissionProvider *provider = service;
    // The direct connection runs the handler inside the finish signal itself. A queued one would
    // run later from the event loop, when the queue could already have gone on to its next stage.
    queue->template addTask<AcapellaConvertCheckPermissionTask>(provider)->connectFinished(
        service,
        [](const TaskTransfer<R, QString> &transfer, const QString &error) {
            // Doing nothing on success is what lets the queue continue.
            if (!error.isEmpty())
                transfer.finish(R(), error);
        },
        Qt::DirectConnection);
}

QJsonArray toJsonArray(const QList<double> &values)
{
    QJsonArray array;
    for (double value : values)
        array.append(value);
    return array;
}

// Puts the local pitch in place of any "user" pitch curve the service sent.
void mergePitch(QJsonObject &result, const PitchLine &line)
{
    // toObject() returns copies, so the changed objects are put back from the inside out: user
    // into pitch, pitch into params, params into result. A missing level reads as an empty object
    // and is created on the way; its other keys are kept.
    QJsonObject params = result.value(QStringLiteral("piece_params")).toObject();
    QJsonObject pitch = params.value(QStringLiteral("pitch")).toObject();
    // The end index is inclusive: 100 values give 0 to 99.
    const QJsonObject interval {
        {QStringLiteral("start_index"), 0},
        {QStringLiteral("end_index"), qint64(line.pitches.size()) - 1},
    };
    const QJsonObject user {
        {QStringLiteral("start_time"), 0},
        {QStringLiteral("hop_time"), line.framePeriod},
        {QStringLiteral("values"), toJsonArray(line.pitches)},
        {QStringLiteral("enable_intervals"), QJsonArray {interval}},
    };
    pitch.insert(QStringLiteral("user"), user);
    params.insert(QStringLiteral("pitch"), pitch);
    result.insert(QStringLiteral("piece_params"), params);
}

} // namespace

AcapellaConvertService *AcapellaConvertService::instance()
{
    return singletonInstance<AcapellaConvertService>();
}

AcapellaConvertService::AcapellaConvertService(QObject *parent)
    : QObject(parent)
    , m_pushWaitLimitMs(AiJobSupport::pushWaitLimitSetting())
{ }

const VTPermission &AcapellaConvertService::vtPermission() const
{
    return m_permission;
}

AcapellaConvertUpdatePermissionTask *AcapellaConvertService::createUpdateVTPermissionTask()
{
    auto *task = new AcapellaConvertUpdatePermissionTask(this);
    task->setAutoDelete(true);
    return task;
}

void AcapellaConvertService::updateVTPermission(const VTPermission &permission)
{
    m_permission = permission;
}

// Either value drops the cached record, so the next token check cannot pass on the old one.
void AcapellaConvertService::setAvailable(bool available)
{
    Q_UNUSED(available)
    m_permission = VTPermission();
}

// Two stages, the token check and the query. The second finishes the queue on success and failure
// alike. The queue is returned without being started.
TaskQueue<AcapellaConvertConfig, QString> *AcapellaConvertService::createConfigTask()
{
    auto *queue = new TaskQueue<AcapellaConvertConfig, QString>();
    addTokenStage(queue, this);
    const IVTPermissionProvider *reader = this;
    queue->addTask<AcapellaConvertConfigTask>(reader)->connectFinished(
        this,
        [](const ConfigTransfer &transfer, const AcapellaConvertConfig &config,
            const QString &error) { transfer.finish(config, error); },
        Qt::DirectConnection);
    return queue;
}

// Assembles a conversion job without starting it. Opening the audio file and making the request id
// happen inside this call; analysis and network wait for the start.
TaskQueue<AcapellaConvertResult, QString> *AcapellaConvertService::createTransitionTask(
    const QString &uid, const QString &version, AcapellaConvert::AcapellaConvertLanguage language,
    const QString &audioPath, bool analysePitch)
{
    auto *queue = new AcapellaConvertTaskQueue();
    if (!queue->audioTool->setInputAudioFile(QStringHelper::toAudioBackendStr(audioPath))) {
        // A file that cannot be opened still yields a queue, so the caller learns of it in the
        // same way as of other failures. The empty stage exists only so that its end can finish
        // the queue. No analytics events are sent on this path, as they are attached further down.
        queue->addTask<FunctionTask<>>(FunctionTask<>::Function([] {}))
            ->connectFinished(
                this,
                [](const JobTransfer &transfer) {
                    transfer.finish(AcapellaConvertResult(), tr("音频解析失败！"));
                },
                Qt::DirectConnection);
        return queue;
    }
    // Read here, before the analysis may own the tool on its thread.
    const qov::AudioInfo info = queue->audioTool->getAudioInfo();
    // 441000 frames at 44100 per second give 10 seconds; a rate of 0 gives 0 and avoids the
    // division.
    const double durationSec = info.sampleRate > 0 ? double(info.frameCount) / info.sampleRate : 0;

    // The analysis lambda captures this copy and not the queue, which may be deleted while the
    // pool thread is still at work.
    const std::shared_ptr<qov::AudioTool> audio = queue->audioTool;
    auto *analysis = new FunctionTask<PitchLine>(
        [audio, analysePitch] { return analyseVocal(audio, analysePitch); });
    // Lets the analysis begin ahead of its turn: the first stage calls startInner(), and the last
    // stage takes the finished line.
    auto *pitch = new PreHandleTask<PitchLine>(
        new ThreadTask<PitchLine>(QThreadPool::globalInstance(), analysis));
    pitch->setAutoDelete(true);
    const QPointer<PreHandleTask<PitchLine>> pitchRef(pitch);

    queue->addTask<FunctionTask<>>(FunctionTask<>::Function([queue, pitchRef, language,
                                                                durationSec] {
        AnalyticsPlugin::event(QStringLiteral("VocalConvertStart"),
            {
                {QStringLiteral("vocal_language"), AcapellaConvert::fromEnumForSensors(language)},
                {QStringLiteral("vocal_duration"), durationSec},
            });
        // Started here and not at creation, so time before the queue is started does not count
        // towards the cost reported at the end.
        queue->elapsedTimer.start();
        if (pitchRef)
            pitchRef->startInner();
    }));

    // Placed after the start step, so the analysis is already running while a token is fetched.
    addTokenStage<AcapellaConvertResult>(queue, this);

    const QString requestId = generateRequstId(uid, version, language, audioPath);
    const IVTPermissionProvider *reader = this;
    queue->addTask<AcapellaConvertTask>(reader, uid, version, language, audioPath, requestId)
        ->connectFinished(
            this,
            [queue](const JobTransfer &transfer, const AcapellaConvertResult &result,
                const QString &error) {
                // On success the document is only stored and the queue goes on, since the pitch
                // has yet to be merged. On an error the queue ends here without waiting for the
                // analysis.
                queue->result = result.document();
                if (!error.isEmpty())
                    transfer.finish(AcapellaConvertResult(), error);
            },
            Qt::DirectConnection);

    // Must come after the conversion, whose document it completes. This is the one stage that ends
    // the job with success.
    queue->addTask(pitch)->connectFinished(
        this,
        [queue](const JobTransfer &transfer, const PitchLine &line) {
            mergePitch(queue->result, line);
            transfer.finish(AcapellaConvertResult(queue->result), QString());
        },
        Qt::DirectConnection);

    // Reports either outcome, including a failed token check. The failure event carries the error
    // text, the end event the time in seconds: 12500 ms is sent as 12.5.
    queue->connectFinished(this, [queue](const AcapellaConvertResult &, const QString &error) {
        const qint64 elapsedMs = queue->elapsedTimer.isValid() ? queue->elapsedTimer.elapsed() : 0;
        if (!error.isEmpty()) {
            AnalyticsPlugin::event(
                QStringLiteral("VocalConvertFail"), {{QStringLiteral("fail_reason"), error}});
        } else {
            AnalyticsPlugin::event(QStringLiteral("VocalConvertEnd"),
                {{QStringLiteral("time_cost"), double(elapsedMs) / 1000.0}});
        }
    });
    return queue;
}

// Nothing random or time-based goes in, so repeating a job with the same inputs and an unchanged
// file gives the same id. For uid "u1", version "2" and Chinese it begins with "u1_2_ch_".
QString AcapellaConvertService::generateRequstId(QString uid, QString version,
    AcapellaConvert::AcapellaConvertLanguage language, QString audioPath)
{
    return QStringList {
        uid, version, AcapellaConvert::fromEnum(language), CryptoUtils::qtFileMd5(audioPath)}
        .join(QLatin1Char('_'));
}

// The task is returned unstarted and already carries the language header, so callers need not add
// it.
SynthesisNetworkPostTask *AcapellaConvertService::createPostTask(
    const QUrl &url, const QJsonObject &body, int timeoutMs) const
{
    auto *task = new SynthesisNetworkPostTask(url, body, this, timeoutMs);
    task->setAutoDelete(true);
    addRawHeaders(task);
    return task;
}

void AcapellaConvertService::addRawHeaders(SynthesisNetworkTask *task) const
{
    task->addRawHeader(QByteArrayLiteral("lan"), lan());
}

QByteArray AcapellaConvertService::lan() const
{
    // Looked up on each call, so a changed interface language shows in the next task made.
    const SettingsPlugin *settings = SettingsPlugin::instance();
    const SettingsGeneralDataGroup *general = settings ? settings->general() : nullptr;
    // Without settings the header says what the interface shows by default.
    const auto language
        = general ? general->interfaceLanguage() : InterfaceLanguageNS::InterfaceLanguage::Chinese;
    return InterfaceLanguageNS::getServerHeadStringForInterfaceLanguage(language).toUtf8();
}
