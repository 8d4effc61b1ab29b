/*
 * Picks dirty pieces from the groups and sends them through task chains: one chain at a time sings
 * a single piece, another fetches parameters for several pieces of one group. The end of a chain
 * releases its pieces and picks the next ones, until nothing is left or the run is stopped.
 * Stopping clears the run's flag but does not cancel the chain that is out, so a restarted run
 * waits for that chain's end. During a synthesis run needPause() tells the transport whether
 * playback has reached a piece not yet sung. The same object owns the groups, keeps the AI token
 * for the current login and writes pieces to export files.
 */
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSaveFile>

#include <utility>

#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/Task/TaskQueue.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Singer/SingerMix.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Router/QOVRouterToast.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/QOVSequenceFile.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSCheckPermissionTask.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSFetchMixinfoTask.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSFetchParamsTask.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSSynthesisTask.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSUpdatePermissionTask.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIManager.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"

namespace {

using Queue = TaskQueue<SVSError>;
using Transfer = TaskTransfer<SVSError>;

// The most pieces one parameter chain takes: 12 pieces due go out as 5, 5 and 2.
constexpr int kFetchParamsBatch = 5;
// Past this many numbered names the folder is not ours to fill.
constexpr int kMaxNameSuffix = 1000;

const char *boolText(bool value)
{
    return value ? "true" : "false";
}

// Without an engine the position is 0, so pieces are picked as if playback stood at the start.
double playbackPosition()
{
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    return engine ? engine->playbackPosition() : 0.0;
}

// Called where the answer of needPause() may have changed, so that the engine need not wait for
// its next position update.
void askTransportAgain()
{
    if (RIRAudioEngine *engine = RIRAudioEngine::instance())
        engine->infromNeedInterruptChanged();
}

} // namespace

// Hands a fetched token to the manager only if the login epoch is still the one noted at
// construction. A holder made at epoch 3 drops its token once clearAIPermission() has raised the
// epoch to 4.
class SVSManager::FetchHolder : public QObject, public IAIPermissionHolder
{
public:
    explicit FetchHolder(SVSManager *manager)
        : m_manager(manager)
        , m_epoch(manager->m_aiPermissionEpoch)
    { }

    void updateAIPermission(const AIPermission &permission) override
    {
        // A reply to a request made under the previous login is that login's token.
        if (!m_manager || m_manager->m_aiPermissionEpoch != m_epoch) {
            QOV_LOG_INFO << "AI token of an earlier login dropped";
            return;
        }
        m_manager->updateAIPermission(permission);
    }

private:
    // Becomes null with the manager, so a reply that arrives after its destruction is dropped as
    // well.
    QPointer<SVSManager> m_manager;
    const quint64 m_epoch;
};

SVSManager *SVSManager::instance()
{
    return singletonInstance<SVSManager>();
}

SVSManager::SVSManager(QObject *parent)
    : QObject(parent)
{
    if (RIRAudioEngine *engine = RIRAudioEngine::instance()) {
        engine->registerAskIfNeedInterruptCallback(this, [this] { return needPause(); });
        // Starting playback also starts a synthesis run; startSynthesis() does nothing if one is
        // on or no piece needs it.
        connect(engine, &RIRAudioEngine::isPlayingChanged, this, [this](bool) {
            RIRAudioEngine *transport = RIRAudioEngine::instance();
            if (transport && transport->isPlaying())
                startSynthesis();
        });
        // The engine is the context object here, so the connection ends when either side is
        // destroyed and the captured pointer is not used after that.
        connect(this, &SVSManager::piecesReseted, engine, [engine] { engine->stop(); });
        // Outside a run a changed dirty level stops playback. During a run it does not, and
        // needPause() governs the waiting instead.
        connect(this, &SVSManager::dirtyTypeChanged, engine, [this, engine] {
            if (!m_synthesising)
                engine->stop();
        });
    }
    if (AiPluginTaskUIManager *alerts = AiPluginTaskUIManager::instance()) {
        connect(alerts, &AiPluginTaskUIManager::aiComposeAlertWidgetDidCancel, this,
            &SVSManager::stopSynthesis);
        connect(alerts, &AiPluginTaskUIManager::aiParamsAlertWidgetDidCancel, this,
            &SVSManager::stopFetchParams);
    }
    if (LoginPlugin *login = LoginPlugin::instance())
        connect(login, &LoginPlugin::tokenDataModelChanged, this, &SVSManager::onLoginTokenChanged);
    if (UserPlugin *users = UserPlugin::instance()) {
        // The user known at startup is the base for the comparison in onUserChanged(); 0 stands
        // for no known user.
        m_aiPermissionUid = users->userDataModel() ? users->userDataModel()->uid() : 0;
        connect(users, &UserPlugin::userDataModelChanged, this, &SVSManager::onUserChanged);
    }
}

SVSManager::~SVSManager()
{
    // Emptied before the deletion, so a lookup set off by a dying group does not return it.
    const QHash<std::shared_ptr<SingPattern>, SVSGroup *> groups = std::exchange(m_groups, {});
    qDeleteAll(groups);
}

SVSGroup *SVSManager::addGroup(
    const std::shared_ptr<SingTrack> &track, const std::shared_ptr<SingPattern> &pattern)
{
    if (SVSGroup *old = m_groups.take(pattern)) {
        // One group per pattern: a second add replaces the first.
        if (old == m_fetchParamsGroup)
            stopFetchParams();
        // If this group was being fetched for, stopFetchParams() has cleared m_fetchParamsGroup by
        // now, so the end of that chain does not pick from a deleted group.
        delete old;
    }
    auto *group = new SVSGroup(track, pattern);
    connect(group, &SVSGroup::piecesReseted, this,
        [this, group] { Q_EMIT piecesReseted(group->pattern()); });
    connect(group, &SVSGroup::dirtyTypeChanged, this,
        [this, group] { Q_EMIT dirtyTypeChanged(group->pattern()); });
    connect(group, &SVSGroup::synthesisErrorOccurred, this, &SVSManager::synthesisErrorOccurred);
    m_groups.insert(pattern, group);
    return group;
}

void SVSManager::removeGroup(const std::shared_ptr<SingPattern> &pattern)
{
    SVSGroup *group = m_groups.value(pattern);
    if (!group)
        return;
    if (group == m_fetchParamsGroup)
        stopFetchParams();
    // Out of the table first: what the deletion sets off must not meet the group.
    m_groups.remove(pattern);
    delete group;
    // Playback may have been waiting for a piece of this group, which no longer counts in
    // needPause().
    askTransportAgain();
}

SVSGroup *SVSManager::getGroup(const std::shared_ptr<SingPattern> &pattern) const
{
    return m_groups.value(pattern);
}

void SVSManager::clear()
{
    // Both runs stop while the groups still exist; chains that are out find their flag cleared
    // when they end and start nothing new.
    stopSynthesis();
    stopFetchParams();
    const QHash<std::shared_ptr<SingPattern>, SVSGroup *> groups = std::exchange(m_groups, {});
    qDeleteAll(groups);
}

void SVSManager::setAllGroupDirty() const
{
    for (SVSGroup *group : m_groups)
        group->setAllDirty();
}

void SVSManager::resetAllGroup() const
{
    for (SVSGroup *group : m_groups)
        group->resetNotes();
}

SVSUpdatePermissionTask *SVSManager::createUpdateAIPermissionTask()
{
    auto *holder = new FetchHolder(this);
    auto *task = new SVSUpdatePermissionTask(holder);
    holder->setParent(task); // goes with the task
    task->setAutoDelete(true);
    return task;
}

void SVSManager::updateAIPermission(const AIPermission &permission)
{
    m_aiPermission.token = permission.token;
    m_aiPermission.expire = permission.expire;
}

void SVSManager::clearAIPermission()
{
    // Clearing the token alone would let a reply still under way put the old login's token back;
    // the new epoch makes its holder drop it.
    ++m_aiPermissionEpoch;
    m_aiPermission = AIPermission();
}

void SVSManager::onLoginTokenChanged()
{
    // A renewal is the same account, and a fetch may be waiting for it to go out.
    const LoginPlugin *login = LoginPlugin::instance();
    if (login && login->hasLogin())
        return;
    // With 0 stored, the next user counts as a first sign-in and does not clear the permission a
    // second time.
    m_aiPermissionUid = 0;
    clearAIPermission();
}

void SVSManager::onUserChanged()
{
    // Another account signed in over this one without a sign-out between.
    const UserPlugin *users = UserPlugin::instance();
    const int uid = users && users->userDataModel() ? users->userDataModel()->uid() : 0;
    // The stored uid survives a moment without user data: 7, then 0, then 9 still counts as a
    // change from 7 to 9 and clears the permission.
    if (uid == 0)
        return;
    if (m_aiPermissionUid != 0 && uid != m_aiPermissionUid)
        clearAIPermission();
    m_aiPermissionUid = uid;
}

// Gives the part of the pattern left by its clip, in seconds on the project's time line. With pos
// 960, clipPos 480 and clipDur 1920 the window runs from tick 1440 to tick 3360 before the
// conversion. Callers compare it with the piece times, ends included.
void SVSManager::clipWindow(const SVSGroup *group, double *startSec, double *endSec)
{
    const std::shared_ptr<SingPattern> pattern = group->pattern();
    const Project *project = Project::instance();
    if (!pattern || !project) {
        *startSec = 0;
        *endSec = -1; // an empty window: nothing counts
        return;
    }
    const qint64 clipStartTick = qint64(pattern->pos()) + pattern->clipPos();
    const qint64 clipEndTick = clipStartTick + pattern->clipDur();
    *startSec = project->pos2Time(double(clipStartTick));
    *endSec = project->pos2Time(double(clipEndTick));
}

bool SVSManager::isNeedSynthesis() const
{
    // A piece in a request still has to be sung: the run waits for it.
    return pickPiece(false) != nullptr;
}

SVSPiece *SVSManager::findNextNeedSynthesisPiece() const
{
    return pickPiece(true);
}

// Pieces that end at or after the playback position win over those already passed; within the same
// side the earliest start wins. At position 10, with pieces at 2-4, 9-12 and 15-18 s, the first
// becomes the candidate, the second replaces it because it is ahead, and the third starts too late
// to replace that. Pieces behind the position are thus sung last. Returns null if no enabled group
// has a piece to offer.
SVSPiece *SVSManager::pickPiece(bool skipInRequest) const
{
    const double p = playbackPosition();
    SVSPiece *candidate = nullptr;
    for (SVSGroup *group : m_groups) {
        if (!group->enabled())
            continue;
        double clipStart = 0;
        double clipEnd = 0;
        clipWindow(group, &clipStart, &clipEnd);
        for (SVSPiece *piece : group->pieces()) {
            // A piece already in a request is not sent twice.
            if (!piece->isNeedSynthesis() || (skipInRequest && piece->isSynthesizing()))
                continue;
            if (clipStart > piece->endTime())
                continue;
            // The pieces are in time order, so the rest of this group lies behind the window too;
            // the other groups are still searched.
            if (piece->startTime() > clipEnd)
                break;
            if (!candidate) {
                candidate = piece;
                continue;
            }
            const bool ahead = piece->endTime() >= p;
            const bool candidateAhead = candidate->endTime() >= p;
            if (ahead != candidateAhead) {
                if (ahead)
                    candidate = piece;
                continue;
            }
            if (piece->startTime() <= candidate->startTime())
                candidate = piece;
        }
    }
    return candidate;
}

bool SVSManager::isNeedFetchParams(const std::shared_ptr<SingPattern> &pattern) const
{
    SVSGroup *group = getGroup(pattern);
    if (!group)
        return false;
    // One piece is enough for the answer, so the search stops at the first hit.
    return !findNextNeedFetchParamsPieces(group, 1).isEmpty();
}

// Takes pieces in time order from a single group and, unlike pickPiece(), ignores the playback
// position. An absent or disabled group, or a count of 0 or less, gives an empty list.
QList<SVSPiece *> SVSManager::findNextNeedFetchParamsPieces(SVSGroup *group, int count) const
{
    QList<SVSPiece *> pieces;
    if (!group || count <= 0 || !group->enabled())
        return pieces;
    double clipStart = 0;
    double clipEnd = 0;
    clipWindow(group, &clipStart, &clipEnd);
    for (SVSPiece *piece : group->pieces()) {
        // A piece held by a chain of either kind is left out, so a batch must be released before
        // the next one is picked.
        if (piece->isSynthesizing() || !piece->isNeedFetchParams())
            continue;
        if (piece->endTime() < clipStart)
            continue;
        if (piece->startTime() > clipEnd)
            break;
        pieces.append(piece);
        if (pieces.size() >= count)
            break;
    }
    return pieces;
}

void SVSManager::startFetchParams(const std::shared_ptr<SingPattern> &pattern)
{
    if (SVSGroup *group = getGroup(pattern))
        startFetchParams(group);
}

void SVSManager::startFetchParams(SVSGroup *group)
{
    // One run at a time: a call for another group during a run is ignored, not queued.
    if (m_fetchingParams)
        return;
    const QList<SVSPiece *> pieces = findNextNeedFetchParamsPieces(group, kFetchParamsBatch);
    if (pieces.isEmpty())
        return;
    QOV_LOG_INFO;
    m_fetchingParams = true;
    m_fetchParamsGroup = group;
    Q_EMIT synthesisStatusChanged();
    // Shown first: a chain that ends at once dismisses it again.
    if (AiPluginTaskUIManager *alerts = AiPluginTaskUIManager::instance())
        alerts->showAiParamsTaskAlertWidget();
    // A chain of a stopped run is still out: its end picks for this run.
    if (m_fetchParamsChains == 0)
        startOneFetchParamsTask(pieces);
}

void SVSManager::startSynthesis()
{
    if (m_synthesising)
        return;
    // Pieces held by a parameter chain count here, so a run can begin although nothing can be sent
    // yet.
    if (!isNeedSynthesis())
        return;
    QOV_LOG_INFO;
    // Set before the transport is asked again, because needPause() answers false outside a run.
    m_synthesising = true;
    Q_EMIT synthesisStatusChanged();
    // Playback that started inside a dirty piece waits for it from now on, not only from
    // the next position update.
    askTransportAgain();
    // Shown first: a chain that ends at once dismisses it again.
    if (AiPluginTaskUIManager *alerts = AiPluginTaskUIManager::instance())
        alerts->showAiComposeTaskAlertWidget();
    continueSynthesisRun();
}

void SVSManager::continueSynthesisRun()
{
    // While a chain (also one of a stopped run) is still out, its end picks the next piece:
    // never a second chain.
    if (!m_synthesising || m_synthesisChains > 0)
        return;
    // Three outcomes: a free piece is sent, a run with nothing left stops, and a run whose
    // remaining pieces are all held stays on without a chain. onFetchParamsChainFinished() calls
    // back here for the last case.
    if (SVSPiece *next = findNextNeedSynthesisPiece())
        startOneSynthesisTask(next);
    else if (!isNeedSynthesis())
        stopSynthesis();
    // Otherwise the pieces left are in a parameter request, whose end carries the run on.
}

void SVSManager::stopSynthesis()
{
    if (!m_synthesising)
        return;
    QOV_LOG_INFO;
    // From here needPause() answers false, so playback no longer waits even if a chain is still
    // singing a piece.
    m_synthesising = false;
    askTransportAgain();
    Q_EMIT synthesisStatusChanged();
    if (AiPluginTaskUIManager *alerts = AiPluginTaskUIManager::instance())
        alerts->dismissAiComposeTaskAlertWidget();
}

void SVSManager::stopFetchParams()
{
    if (!m_fetchingParams)
        return;
    QOV_LOG_INFO;
    m_fetchingParams = false;
    // A chain still out reads this member when it ends. If a new run has started by then, it finds
    // the new group here and picks for that one.
    m_fetchParamsGroup = nullptr;
    Q_EMIT synthesisStatusChanged();
    if (AiPluginTaskUIManager *alerts = AiPluginTaskUIManager::instance())
        alerts->dismissAiParamsTaskAlertWidget();
}

bool SVSManager::singerHasNoMixinfo(const SVSPiece *piece)
{
    const SVSGroup *group = piece->group();
    const std::shared_ptr<SingTrack> track = group ? group->track() : nullptr;
    // A missing track counts as having no mixinfo.
    return !track || track->singer().mixinfo().isEmpty();
}

// Counts the holds per piece, an unknown piece starting at 0. The first hold sets the synthesizing
// state and the last release clears it: after two holds and one release the count is 1 and the
// piece still counts as in a request.
void SVSManager::hold(SVSPiece *piece)
{
    if (m_holds[piece]++ == 0)
        piece->setSynthesizing(true);
}

void SVSManager::release(SVSPiece *piece)
{
    auto it = m_holds.find(piece);
    // A release without a matching hold is ignored.
    if (it == m_holds.end())
        return;
    if (--it.value() > 0)
        return;
    // The entry goes first, because the piece may not survive the next call and its pointer must
    // not stay behind as a key.
    m_holds.erase(it);
    piece->setSynthesizing(false); // an abandoned piece goes here
}

void SVSManager::startOneSynthesisTask(SVSPiece *piece)
{
    if (!piece)
        return;
    QOV_LOG_INFO;
    // Held and counted before the queue runs. Both are undone in onSynthesisChainFinished(), so
    // each way out of the chain has to pass through there.
    hold(piece);
    ++m_synthesisChains;

    auto *queue = new Queue();
    const QPointer<SVSPiece> watched(piece);
    // A piece given up before the request went out ends the chain quietly: the run goes
    // on with the next piece.
    const auto onPrepared = [watched](Transfer transfer, const QString &text) {
        // Finishing the transfer ends the whole queue with the given error, an empty one meaning a
        // quiet end. If neither branch applies, the queue goes on to its next task.
        if (watched && watched->isSynthesisAbandoned())
            transfer.finish(SVSError());
        else if (!text.isEmpty())
            transfer.finish(SVSError(SVSErrorType::Processing, text));
    };
    IAIPermissionProvider *provider = this;
    // The connection is direct so that the handler runs within the signal and can end the queue
    // before the next task begins.
    queue->addTask<SVSCheckPermissionTask>(provider)->connectFinished(
        this, onPrepared, Qt::DirectConnection);
    // The mixinfo step is added only if the singer has none yet. It comes after the permission
    // check and before the synthesis.
    if (singerHasNoMixinfo(piece)) {
        queue->addTask<SVSFetchMixinfoTask>(provider, piece)
            ->connectFinished(this, onPrepared, Qt::DirectConnection);
    }
    queue->addTask<SVSSynthesisTask>(provider, piece)
        ->connectFinished(
            this,
            [watched](Transfer transfer, const SVSError &error) {
                // Whatever became of a superseded request does not count.
                if (watched && watched->isSynthesisAbandoned())
                    transfer.finish(SVSError());
                else if (error.isError())
                    transfer.finish(error);
            },
            Qt::DirectConnection);
    queue->connectFinished(
        this, [this, piece](const SVSError &error) { onSynthesisChainFinished(piece, error); });
    queue->handle();
}

void SVSManager::onSynthesisChainFinished(SVSPiece *piece, const SVSError &error)
{
    // Counted down before continueSynthesisRun() below, which starts nothing while a chain is
    // counted.
    --m_synthesisChains;
    QOV_LOG_INFO << "abandoned:" << boolText(piece->isSynthesisAbandoned());
    release(piece); // the piece may be gone from here on
    if (error.isError()) {
        QOV_LOG_WARN << "Synthesis failed: " << int(error.type()) << error.error();
        // A refused piece is reported but the run goes on with the next pick; other errors end the
        // run, and the call at the end then does nothing.
        if (error.type() != SVSErrorType::Refused)
            stopSynthesis();
        QOVRouterToast::showOnMainWidget(
            tr("合成失败：%1").arg(error.error()), QOVRouterToast::Error, 3.0);
    }
    askTransportAgain();
    QOV_LOG_INFO << "synthesising:" << boolText(m_synthesising);
    continueSynthesisRun();
}

void SVSManager::startOneFetchParamsTask(const QList<SVSPiece *> &pieces)
{
    if (pieces.isEmpty())
        return;
    QOV_LOG_INFO;
    // The whole batch is held, so neither run picks one of these pieces until the chain has ended.
    for (SVSPiece *piece : pieces)
        hold(piece);
    ++m_fetchParamsChains;

    auto *queue = new Queue();
    const auto onPrepared = [](Transfer transfer, const QString &text) {
        if (!text.isEmpty())
            transfer.finish(SVSError(SVSErrorType::Processing, text));
    };
    IAIPermissionProvider *provider = this;
    queue->addTask<SVSCheckPermissionTask>(provider)->connectFinished(
        this, onPrepared, Qt::DirectConnection);
    // Asking the first piece is enough: the batch comes from one group, so its pieces share the
    // track and its singer.
    if (singerHasNoMixinfo(pieces.first())) {
        queue->addTask<SVSFetchMixinfoTask>(provider, pieces.first())
            ->connectFinished(this, onPrepared, Qt::DirectConnection);
    }
    queue->addTask<SVSFetchParamsTask>(provider, pieces)
        ->connectFinished(
            this,
            [](Transfer transfer, const SVSError &error) {
                // No check for superseded pieces is needed here, as the task itself ends with an
                // empty error when all of them were superseded.
                if (error.isError())
                    transfer.finish(error);
            },
            Qt::DirectConnection);
    // The list is captured by value, so exactly the pieces held above are released, whatever
    // happens to the group meanwhile.
    queue->connectFinished(
        this, [this, pieces](const SVSError &error) { onFetchParamsChainFinished(pieces, error); });
    queue->handle();
}

void SVSManager::onFetchParamsChainFinished(const QList<SVSPiece *> &pieces, const SVSError &error)
{
    --m_fetchParamsChains;
    // Released before the next pick, which passes over pieces that are still held.
    for (SVSPiece *piece : pieces)
        release(piece);
    if (error.isError()) {
        QOV_LOG_WARN << "Fetch params failed: " << int(error.type()) << error.error();
        if (error.type() != SVSErrorType::Refused)
            stopFetchParams();
        QOVRouterToast::showOnMainWidget(
            tr("参数获取失败：%1").arg(error.error()), QOVRouterToast::Error, 3.0);
    }
    // This may be a newer run than the one that sent the chain; m_fetchParamsGroup then already
    // names the newer run's group.
    if (m_fetchingParams) {
        const QList<SVSPiece *> next
            = findNextNeedFetchParamsPieces(m_fetchParamsGroup, kFetchParamsBatch);
        if (next.isEmpty())
            stopFetchParams();
        else
            startOneFetchParamsTask(next);
    }
    // A synthesis run may have waited for these pieces.
    continueSynthesisRun();
}

// Asks whether an unsung piece lies at the playback position or within the look-ahead. At position
// 10 with a look-ahead of 2, a piece at 11.5-14 s answers true, while one at 13-15 s does not.
// Pieces in a request count too, since they are not sung yet.
bool SVSManager::needPause() const
{
    if (!m_synthesising)
        return false;
    const double p = playbackPosition();
    const double w = p + m_pauseLookAhead;
    for (SVSGroup *group : m_groups) {
        if (!group->enabled())
            continue;
        double clipStart = 0;
        double clipEnd = 0;
        clipWindow(group, &clipStart, &clipEnd);
        for (SVSPiece *piece : group->pieces()) {
            if (!piece->isNeedSynthesis())
                continue;
            if (clipStart > piece->endTime())
                continue;
            if (piece->startTime() > clipEnd)
                break;
            // A piece that playback has already passed is no reason to wait.
            if (p > piece->endTime())
                continue;
            if (piece->startTime() <= w)
                return true;
            // The first relevant piece starts beyond the look-ahead and later ones start no
            // earlier, so this group is settled and the next one is looked at.
            break;
        }
    }
    return false;
}

void SVSManager::tryWakePlay()
{
    askTransportAgain();
}

bool SVSManager::exportQOVS(const std::shared_ptr<SingPattern> &pattern, double timeSec) const
{
    SVSGroup *group = getGroup(pattern);
    if (!group)
        return false;
    for (SVSPiece *piece : group->pieces()) {
        // The end is excluded: with pieces at 2-4 and 4-6 s, time 4 selects the second.
        if (piece->startTime() <= timeSec && timeSec < piece->endTime()) {
            const QJsonDocument document(QOVSequenceFile::generateQOVS(piece, false));
            return writeAndShow(
                document.toJson(QJsonDocument::Indented), pattern->name(), QStringLiteral(".qovs"));
        }
    }
    // Between pieces there is nothing to write: no empty file.
    return false;
}

bool SVSManager::exportQOVL(const std::shared_ptr<SingPattern> &pattern) const
{
    SVSGroup *group = getGroup(pattern);
    if (!group)
        return false;
    // Holds one document per piece in time order. A group without pieces yields an empty array,
    // which is still written.
    QJsonArray documents;
    for (SVSPiece *piece : group->pieces())
        documents.append(QOVSequenceFile::generateQOVS(piece, false));
    return writeAndShow(QJsonDocument(documents).toJson(QJsonDocument::Indented), pattern->name(),
        QStringLiteral(".qovl"));
}

// Makes one path component of a name, replacing separators and control characters one for one:
// "a/b\c" becomes "a_b_c". The length stays the same, and an empty name stays empty.
QString SVSManager::safeFileName(const QString &name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        const bool unsafe = c == QLatin1Char('/') || c == QLatin1Char('\\')
            || c.category() == QChar::Other_Control;
        safe.append(unsafe ? QLatin1Char('_') : c);
    }
    // These two pass the character check but would mean a folder, so ".." becomes "__".
    if (safe == QLatin1String(".") || safe == QLatin1String(".."))
        safe.fill(QLatin1Char('_'));
    return safe;
}

bool SVSManager::writeAndShow(
    const QByteArray &content, const QString &name, const QString &extension) const
{
    const QString exportRoot = FileManager::getDefaultExportFolderPath();
    QString projectName;
    if (RIRProjectIO *io = RIRProjectIO::instance())
        projectName = io->projectName();
    if (projectName.isEmpty())
        projectName = tr("未命名工程");
    const QString folder = PathHelper::appendComponent(exportRoot, safeFileName(projectName));
    FileManager::makeSureFolderExists(folder);

    // Cleaned as a whole after the time is appended, since the pattern name may contain
    // separators.
    const QString stem = safeFileName(
        name + QDateTime::currentDateTime().toString(QStringLiteral("[yyyy-MM-dd][hh-mm-ss]")));
    const QString safeExtension = safeFileName(extension);
    // The closing slash matters for the prefix test below: with "/out/" as root, "/out-old/x" does
    // not pass as lying inside it.
    const QString root = QDir::cleanPath(exportRoot) + QLatin1Char('/');
    // The first try has no number and the next ones end in "-2", "-3" and so on, so two exports
    // within the same second get different names.
    for (int suffix = 1; suffix <= kMaxNameSuffix; ++suffix) {
        const QString fileName = suffix == 1
            ? stem + safeExtension
            : stem + QStringLiteral("-%1").arg(suffix) + safeExtension;
        const QString path = QDir::cleanPath(PathHelper::appendComponent(folder, fileName));
        if (!path.startsWith(root))
            break;
        // Never replace what is there (a link counts as there even when dangling).
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            continue;
        // QSaveFile puts the content under the final name only in commit(), so a failed or short
        // write leaves no partial file there.
        QSaveFile file(path);
        if (!PrivateFolder::openOwnerOnly(file) || file.write(content) != content.size()
            || !file.commit()) {
            file.cancelWriting();
            // A write error ends the search, as only a name already taken leads to another number.
            break;
        }
        return true;
    }
    QOV_LOG_WARN << "File write failed!";
    return false;
}
