#include "Feature/Create/Assemble/Topbar/RIRTopbarModel.h"

#include <QLayout>
#include <QList>
#include <QVariant>
#include <QWidget>

#include <cmath>

#include "Base/Core/Log/QOVLog.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/NotificationCenter/NotificationCenter.h"
#include "Component/Plugin/Settings/SettingsAudioDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Component/Router/QOVRouterToast.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/RIRNoteLRCEditManager.h"
#include "Feature/Create/Assemble/Topbar/Container/RIRTopbarContainer.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRFlipPageControl.h"
#include "Feature/Create/Assemble/Topbar/TopBarArea/RIRTopBarArea.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/TempoCommands.h"
#include "Feature/Settings/SettingsManager.h"

namespace {

constexpr int kTicksPerBeat = 480;
// The most sing tracks a project may play with.
constexpr int kMaxSingTracks = 20;
// Positions closer than this to the last one shown are engine jitter, not movement.
constexpr double kProgressEpsilonSec = 0.0005;
constexpr double kToastSeconds = 3.0;

const QString kInputChannelChangedNotification
    = QStringLiteral("TrackConfigInputChannelChangedNotification");

// The engine's static receivers reach the model built last; when it goes, the one before
// takes over again.
QList<QPointer<RIRTopbarModel>> s_models;

RIRTopbarModel *currentModel()
{
    while (!s_models.isEmpty() && !s_models.last())
        s_models.removeLast();
    return s_models.isEmpty() ? nullptr : s_models.last().data();
}

void showErrorToast(const QString &text)
{
    QOVRouterToast::show(text, QOVRouterToast::Error, kToastSeconds, nullptr);
}

} // namespace

RIRTopbarModel::RIRTopbarModel(QWidget *container, QObject *parent)
    : RIRAsembleElementModel(parent ? parent : container)
{
    s_models.append(this);
    connect(this, &RIRTopbarModel::progressChanged, this, &RIRTopbarModel::onProgress);
    connect(this, &RIRTopbarModel::clock, this, [](int index) {
        RIRTopbarModel *model = currentModel();
        if (model && model->m_controlWid)
            model->m_controlWid->updateClock(index);
    });

    if (!createResources(container)) {
        QOV_LOG_WARN << "create failed.";
        return;
    }
    connectSources();
    if (CreateManager *manager = CreateManager::instance())
        manager->runAfterMainStudioWidgetConstructed(this, [this] { connectArrangement(); });
    if (TimelineGlobalState *global = TimelineGlobalState::instance()) {
        connect(global, &TimelineGlobalState::loopChanged, m_controlWid.data(),
            &RIRTopbarContainer::updateLoop);
    }
    if (NotificationCenter *center = NotificationCenter::instance()) {
        center->addObserver(this, kInputChannelChangedNotification,
            &RIRTopbarModel::onTrackConfigInputChannelChangedNotification);
    }
}

RIRTopbarModel::~RIRTopbarModel()
{
    if (NotificationCenter *center = NotificationCenter::instance())
        center->removeObserver(this);
    s_models.removeAll(this);
}

bool RIRTopbarModel::createResources(QWidget *container)
{
    if (!container || !container->layout()) {
        QOV_LOG_WARN << "wid or layout is nullptr.";
        return false;
    }
    if (!m_topBarArea) {
        m_topBarArea = new RIRTopBarArea(container);
        container->layout()->addWidget(m_topBarArea.data());
    }
    m_controlWid = m_topBarArea->getControlWid();
    if (!m_controlWid)
        return false;

    connect(
        this, &RIRTopbarModel::clockBellCallBack, this, [this](int index) { Q_EMIT clock(index); });
    if (TimelineGlobalState *global = TimelineGlobalState::instance()) {
        connect(global, &TimelineGlobalState::beatsPerBarChanged, this,
            &RIRTopbarModel::syncWidgetValueAtPlayPos);
    }
    // The page button's own clicks switch auto paging as well.
    if (auto *flip = m_controlWid->findChild<RIRFlipPageControl *>(QStringLiteral("flipPageCtrl")))
        connect(flip, &RIRFlipPageControl::toggled, this, &RIRTopbarModel::autoPageChanged);
    return true;
}

void RIRTopbarModel::connectSources()
{
    RIRTopbarContainer *bar = m_controlWid.data();
    connect(bar, &RIRTopbarContainer::loopPlay, this, &RIRTopbarModel::onLoopPlay);
    connect(bar, &RIRTopbarContainer::resetValue, this, &RIRTopbarModel::onResetValue);
    connect(bar, &RIRTopbarContainer::playNodeMusic, this, &RIRTopbarModel::onPlayNodeMusic);
    connect(bar, &RIRTopbarContainer::bpmChanged, this, &RIRTopbarModel::onBpmChanged);
    connect(bar, &RIRTopbarContainer::bpmCommited, this, &RIRTopbarModel::onBpmCommited);
    connect(bar, &RIRTopbarContainer::beatChanged, this, &RIRTopbarModel::onBeatChanged);
    connect(bar, &RIRTopbarContainer::beatCommited, this, &RIRTopbarModel::onBeatCommited);
    connect(bar, &RIRTopbarContainer::requestPlay, this, &RIRTopbarModel::onPlayRequest);
    connect(bar, &RIRTopbarContainer::requestRecording, this, &RIRTopbarModel::onRecordingRequest);

    if (RIRAudioEngine *engine = RIRAudioEngine::instance()) {
        connect(
            engine, &RIRAudioEngine::isPlayingChanged, bar, &RIRTopbarContainer::playBtnChecked);
        connect(engine, &RIRAudioEngine::isControlAllowedChanged, bar,
            [bar, engine] { bar->updateControlAllowed(engine->isControlAllowed()); });
        connect(engine, &RIRAudioEngine::playbackPositionChanged, this,
            &RIRTopbarModel::playProcessCallBack);
        connect(engine, &RIRAudioEngine::metronomeCurrBeatIndexUpdated, this,
            &RIRTopbarModel::clockCallBack);
        connect(engine, &RIRAudioEngine::preBeatsMetronomeCurrBeatIndexUpdated, this,
            [](int index, qsizetype) { clockCallBack(index); });
        connect(engine, &RIRAudioEngine::recordStopped, bar,
            [bar] { bar->setRecordingBtnChecked(false); });
    }
    if (TimelineGlobalState *global = TimelineGlobalState::instance()) {
        connect(global, &TimelineGlobalState::tempoChanged, this,
            &RIRTopbarModel::syncWidgetValueAtPlayPos);
    }
    if (SVSManager *svs = SVSManager::instance()) {
        connect(svs, &SVSManager::synthesisStatusChanged, this, &RIRTopbarModel::handleRenderState);
    }
}

void RIRTopbarModel::connectArrangement()
{
    TrackViewState *state = TrackViewState::aliveObjectIfAny();
    if (!state)
        return;
    connect(state, &TrackViewState::trackRemoved, this,
        [this](std::shared_ptr<BaseTrack> track, int, bool) { onTrackRemoved(track); });
    connect(state, &TrackViewState::trackRecordChanged, this,
        [this](std::shared_ptr<BaseTrack> track) { onTrackRecordChanged(track); });
}

// ---- reload and accessors --------------------------------------------------------------

bool RIRTopbarModel::reloadModule()
{
    if (!m_controlWid)
        return true;
    m_controlWid->resetViews();
    const Project *project = Project::instance();
    if (!project || project->tempoCount() == 0)
        return true;
    const double bpm = project->getBpm(0);
    const int beats = project->beatsPerBar();
    QOV_LOG_INFO << "bpm:" << bpm;
    QOV_LOG_INFO << "beat pre bar:" << beats;
    if (bpm != 0)
        m_controlWid->refreshInterface(bpm, beats);
    return true;
}

RIRUserControl *RIRTopbarModel::userControl() const
{
    return m_topBarArea ? m_topBarArea->userControl() : nullptr;
}

RIRTopBarArea *RIRTopbarModel::topBarArea() const
{
    return m_topBarArea.data();
}

RIRTopbarContainer *RIRTopbarModel::controlWid() const
{
    return m_topBarArea ? m_topBarArea->getControlWid() : nullptr;
}

void RIRTopbarModel::handleResetRecordState()
{
    if (m_controlWid)
        m_controlWid->setRecordingBtnChecked(false);
}

// ---- auto paging -----------------------------------------------------------------------

bool RIRTopbarModel::isAutoPage() const
{
    return m_controlWid ? m_controlWid->isAutoPage() : m_autoPage;
}

bool RIRTopbarModel::isTempoAutoPageCanceled() const
{
    return m_controlWid ? m_controlWid->isTempoAutoPageCanceled() : m_tempCanceled;
}

void RIRTopbarModel::setAutoPage(bool on)
{
    if (!m_controlWid) {
        m_tempCanceled = false;
        applyAutoPage(on);
        return;
    }
    // As a click on the page button: a pause ends, then the button takes the user's choice.
    if (m_controlWid->isTempoAutoPageCanceled())
        m_controlWid->tempOpenAutoPage();
    auto *flip = m_controlWid->findChild<RIRFlipPageControl *>(QStringLiteral("flipPageCtrl"));
    if (!flip || flip->isChecked() == on)
        return;
    flip->setChecked(on);
    flip->setIsOn(on);
}

void RIRTopbarModel::tempCancelAutoPage()
{
    if (!isAutoPage())
        return;
    if (!m_controlWid) {
        m_tempCanceled = true;
        applyAutoPage(false);
        return;
    }
    m_controlWid->tempCancelAutoPage();
}

void RIRTopbarModel::tempOpenAutoPage()
{
    if (!isTempoAutoPageCanceled())
        return;
    if (!m_controlWid) {
        m_tempCanceled = false;
        applyAutoPage(true);
        return;
    }
    m_controlWid->tempOpenAutoPage();
}

void RIRTopbarModel::applyAutoPage(bool on)
{
    if (m_autoPage == on)
        return;
    m_autoPage = on;
    Q_EMIT autoPageChanged();
}

// ---- engine reports --------------------------------------------------------------------

void RIRTopbarModel::playProcessCallBack(double seconds)
{
    // While the workstation drives the studio, the time shown is the host's business.
    if (QOVBridgeService *bridge = QOVBridgeService::instance(); bridge && bridge->isBridgeActive())
        return;
    if (RIRTopbarModel *model = currentModel())
        Q_EMIT model->progressChanged(seconds);
}

void RIRTopbarModel::clockCallBack(int index)
{
    if (RIRTopbarModel *model = currentModel())
        Q_EMIT model->clockBellCallBack(index);
}

void RIRTopbarModel::onProgress(double seconds)
{
    if (std::abs(seconds - m_lastProgress) <= kProgressEpsilonSec)
        return;
    m_lastProgress = seconds;
    m_lookupTime = seconds;
    m_shownTime = seconds;
    syncWidgetValueAtPlayPos();
}

void RIRTopbarModel::syncWidgetValueAtPlayPos()
{
    if (!m_controlWid)
        return;
    const Project *project = Project::instance();
    if (!project)
        return;
    m_controlWid->updateTime(m_shownTime * 1000.0);
    const int tick = static_cast<int>(project->time2Pos(m_lookupTime));
    m_controlWid->refreshInterface(project->bpmAtPos(tick), project->beatsPerBar());
}

void RIRTopbarModel::handleRenderState()
{
    if (!m_controlWid)
        return;
    const SVSManager *svs = SVSManager::instance();
    const bool rendering = svs && (svs->isSynthesising() || svs->isFetchingParams());
    m_controlWid->setRenderTag(rendering, false);
}

// ---- play ------------------------------------------------------------------------------

void RIRTopbarModel::onPlayRequest(bool seekToCaret)
{
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    if (!engine || !engine->isControlAllowed())
        return;
    if (engine->isPlaying()) {
        engine->toggle(false);
        if (engine->isRecording())
            onRecordingRequest(false);
        return;
    }

    // Every failing check speaks: the user sees all that stands in the way at once.
    bool passed = true;
    const Project *project = Project::instance();
    if (project && project->getSingTrackCount() > kMaxSingTracks) {
        showErrorToast(tr("工程文件中的歌手轨道数量超过限制，请减少到限制范围内再操作。"));
        passed = false;
    }
    if (project && project->checkIfUsedForbiddenLang()) {
        showErrorToast(tr("工程文件中有音符使用了歌手不支持的语言，请修改后再操作。"));
        passed = false;
    }
    RIRNoteLRCEditManager *lyrics = RIRNoteLRCEditManager::instance();
    if (lyrics && !lyrics->isSyllableLegal()) {
        showErrorToast(tr("存在不合法的音素。"));
        passed = false;
    }
    if (passed)
        engine->toggle(seekToCaret);
}

// ---- record ----------------------------------------------------------------------------

void RIRTopbarModel::onRecordingRequest(bool isStart)
{
    if (!m_controlWid)
        return;
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    if (!engine)
        return;

    if (!isStart) {
        m_controlWid->setRecordingBtnChecked(false);
        if (engine->isPreBeatPlaying())
            engine->cancelPlayingPreBeats();
        else if (TrackViewState *state = TrackViewState::aliveObjectIfAny())
            state->stopRecording();
        return;
    }

    if (engine->currentInputAudioDeviceName().isEmpty()) {
        m_controlWid->setRecordingBtnChecked(false);
        showErrorToast(tr("请先设置音频输入设备"));
        if (SettingsManager *settings = SettingsManager::instance())
            settings->handleOpenSettings(SettingsPage::Audio, QVariant(true));
        return;
    }

    Project *project = Project::instance();
    bool armed = false;
    for (int i = 0; project && i < project->trackCount() && !armed; ++i) {
        const auto track = std::dynamic_pointer_cast<AudioTrack>(project->getTrackAt(i));
        armed = track && track->channel() != 0 && track->record();
    }
    if (!armed) {
        m_controlWid->setRecordingBtnChecked(false);
        showErrorToast(tr("未找到开启录音的轨道"));
        return;
    }

    const SettingsPlugin *settings = SettingsPlugin::instance();
    const int countInBars = settings && settings->audio() ? settings->audio()->preBeatsLength() : 0;
    if (engine->isPlaying() || countInBars == 0) {
        onCountInDone(true);
        return;
    }

    const int caret = TimelineGlobalState::instance()->caretTick();
    const double startSec = project->pos2Time(caret);
    const double countInSec = startSec
        - project->pos2Time(
            double(caret) - double(countInBars) * project->beatsPerBar() * kTicksPerBeat);
    m_controlWid->setPlayBtnPreplay(true);
    engine->playPreBeats(startSec, countInSec, [model = QPointer<RIRTopbarModel>(this)](bool done) {
        if (model)
            model->onCountInDone(done);
    });
    // A count-in the engine refused never reports: left alone, the bar would wait forever.
    if (!engine->isPreBeatPlaying()) {
        QOV_LOG_WARN << "count-in refused by the engine";
        m_controlWid->setPlayBtnPreplay(false);
        m_controlWid->setRecordingBtnChecked(false);
        showErrorToast(tr("录音失败，请检查输入设备与通道设置！"));
    }
}

void RIRTopbarModel::onCountInDone(bool completed)
{
    if (!m_controlWid)
        return;
    if (!m_controlWid->isMetronomeOpen())
        m_controlWid->updateClock(-1);
    m_controlWid->setPlayBtnPreplay(false);
    if (!completed) {
        // Cut short (record pressed again, or playback started): no take follows.
        m_controlWid->setRecordingBtnChecked(false);
        return;
    }
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    const Project *project = Project::instance();
    TrackViewState *state = TrackViewState::aliveObjectIfAny();
    if (!engine || !project || !state)
        return;
    const double tick = engine->isPlaying() ? project->time2Pos(m_lookupTime)
                                            : TimelineGlobalState::instance()->caretTick();
    state->startRecording(static_cast<int>(tick));
}

void RIRTopbarModel::onTrackRemoved(const std::shared_ptr<BaseTrack> &track)
{
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    if (!m_controlWid || !engine || !engine->isRecording())
        return;
    if (!std::dynamic_pointer_cast<AudioTrack>(track) || !track->record())
        return;
    m_controlWid->setRecordingBtnChecked(false);
    Q_EMIT m_controlWid->requestRecording(false);
}

void RIRTopbarModel::onTrackRecordChanged(const std::shared_ptr<BaseTrack> &track)
{
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    if (!m_controlWid || !engine || !engine->isRecording() || !track || track->record())
        return;
    onRecordingRequest(false);
}

void RIRTopbarModel::onTrackConfigInputChannelChangedNotification(const Notification &notification)
{
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    if (notification.payload.toInt() != 0 || !engine || !engine->isRecording())
        return;
    onRecordingRequest(false);
}

// ---- tempo and beats -------------------------------------------------------------------

void RIRTopbarModel::refuseEditWhilePlaying(const FieldGesture &gesture)
{
    // The field snaps back to the tempo in force; one toast per gesture.
    syncWidgetValueAtPlayPos();
    if (gesture.toastAllowed)
        showErrorToast(tr("请在暂停播放后修改曲速！"));
}

void RIRTopbarModel::undoOpenEditStep(const FieldGesture &gesture)
{
    // The gesture's previous value goes, so that the whole drag is one step. Only our own
    // step: an undo the user made meanwhile already took it back.
    RIRUndoStack *stack = RIRUndoStack::instance();
    if (gesture.open && stack && stack->index() == gesture.step)
        stack->undo();
}

void RIRTopbarModel::markEditStep(FieldGesture &gesture)
{
    gesture.open = true;
    if (RIRUndoStack *stack = RIRUndoStack::instance())
        gesture.step = stack->index();
}

void RIRTopbarModel::onBpmChanged(double bpm, double newBpm)
{
    Q_UNUSED(bpm)
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    Project *project = Project::instance();
    RIRUndoStack *stack = RIRUndoStack::instance();
    if (!engine || !project || !stack)
        return;

    if (engine->isPlaying()) {
        refuseEditWhilePlaying(m_tempoGesture);
    } else {
        const double keptTick = project->time2Pos(m_lookupTime);
        undoOpenEditStep(m_tempoGesture);
        const int caret = TimelineGlobalState::instance()->caretTick();
        const double oldBpm = project->bpmAtPos(caret);
        const int index = project->tempoIndexAtPos(caret, true);
        stack->push(new TempoEditStartCommand());
        if (index < 0 || !project->isLerp(index) || project->getTempoPos(index) == caret)
            stack->push(new TempoBpmCommand(qMax(index, 0), oldBpm, newBpm));
        else
            stack->push(new TempoAddCommand(caret, newBpm, true));
        stack->push(new TempoEditEndCommand());
        markEditStep(m_tempoGesture);

        // The playhead keeps its place in the music; its time in seconds moves.
        m_shownTime = project->pos2Time(keptTick);
        engine->seek(m_shownTime);
        m_lookupTime = m_shownTime;
        syncWidgetValueAtPlayPos();
        syncWidgetValueAtPlayPos();
    }
    m_tempoGesture.toastAllowed = false;
}

void RIRTopbarModel::onBpmCommited(double bpm, double newBpm)
{
    onBpmChanged(bpm, newBpm);
    m_tempoGesture = FieldGesture();
}

void RIRTopbarModel::onBeatChanged(int beat, int newBeat)
{
    Q_UNUSED(beat)
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    Project *project = Project::instance();
    RIRUndoStack *stack = RIRUndoStack::instance();
    if (!engine || !project || !stack)
        return;

    if (engine->isPlaying()) {
        refuseEditWhilePlaying(m_beatsGesture);
    } else {
        undoOpenEditStep(m_beatsGesture);
        stack->push(new TempoBeatsPerBarCommand(project->beatsPerBar(), newBeat));
        markEditStep(m_beatsGesture);
        syncWidgetValueAtPlayPos();
    }
    m_beatsGesture.toastAllowed = false;
}

void RIRTopbarModel::onBeatCommited(int beat, int newBeat)
{
    onBeatChanged(beat, newBeat);
    m_beatsGesture = FieldGesture();
}

// ---- loop, metronome, back to the beginning --------------------------------------------

void RIRTopbarModel::onLoopPlay(bool loopPlay)
{
    if (Project *project = Project::instance())
        project->setLoop(loopPlay);
    if (RIRUndoStack *stack = RIRUndoStack::instance())
        stack->makeExtraDirty();
    if (TimelineGlobalState *global = TimelineGlobalState::instance())
        Q_EMIT global->loopChanged();
}

void RIRTopbarModel::onPlayNodeMusic(bool isNotePlay)
{
    QOV_LOG_INFO << "note play:" << (isNotePlay ? "true" : "false");
    if (RIRAudioEngine *engine = RIRAudioEngine::instance())
        engine->setMetronomeOn(isNotePlay);
}

void RIRTopbarModel::onResetValue()
{
    const RIRNoteLRCEditManager *lyrics = RIRNoteLRCEditManager::instance();
    if (lyrics && lyrics->isLyricEditing())
        return;
    if (TimelineGlobalState *global = TimelineGlobalState::instance())
        Q_EMIT global->userResetPlaybackPositionAsked();
}
