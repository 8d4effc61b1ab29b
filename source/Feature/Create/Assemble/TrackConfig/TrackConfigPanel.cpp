/*
 * Shows one track and offers what fits its kind: conversion buttons for an empty track, recording
 * settings for an audio track, the recipe and the seed list for a sing track. setTrack picks the
 * page and fills it, and m_track is what the handlers work from, returning early when it is of
 * another kind. Edits go out through the TrackViewState or, when a track is replaced, through undo
 * commands. The state comes with the mixer strip, so replaceMixerItem has to run before
 * conversions or singer drops can change anything. Seed drags also use two transparent zones laid
 * over the studio window.
 */
#include "Feature/Create/Assemble/TrackConfig/TrackConfigPanel.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSpacerItem>
#include <QUndoCommand>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QWidget/QWidgetHelper.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/NotificationCenter/NotificationCenter.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/EmptySinger.h"
#include "Component/Project/Singer/Singer.h"
#include "Component/Project/Singer/SingerDragPayload.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/EmptyTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedListWidget.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerTrackControlItemWidget.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/Assemble/TrackConfig/AudioTrackRecordSetWidget.h"
#include "Feature/Create/Assemble/TrackConfig/EmptyTrackTransButton.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/UndoStack/PatternSelectionCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

#include "ui_TrackConfigPanel.h"

namespace {

const char *const kIconRoot = ":/res/Feature/Create/Assemble/TrackConfig/";
// The left zone reaches this far into the panel, the right one this far in from its edge.
constexpr int kLeftZoneInset = 100;
constexpr int kRightZoneInset = 30;

QString iconPath(const char *name)
{
    return QString::fromLatin1(kIconRoot) + QString::fromLatin1(name);
}

// Keeps the arrangement's vertical scroll where it was across a push that rebuilds rows.
void pushKeepingScroll(TrackViewState *state, QUndoCommand *parent)
{
    // A state without a view still gets the push; just the scroll steps are left out.
    TrackView *view = state->view();
    const int scroll = view ? view->verticalScrollBar()->value() : 0;
    RIRUndoStack::instance()->push(parent);
    if (view)
        view->verticalScrollBar()->setValue(scroll);
}

// Replacing a track drops it from the selection whichever way the step runs. Snapshots hold
// indexes, so the selection from before is applied once the track commands have run: by a
// first child on undo (children undo last to first) and, added by the caller after them, a
// last child on redo.
TrackSelectionSnapshot keepSelectionAcross(TrackViewState *state, QUndoCommand *parent)
{
    const TrackSelectionSnapshot before = TrackSelectionSnapshot::takeSnapshot(state);
    // The command is a child of parent, which owns it. It also means that parent starts with one
    // child, so callers read a count of 1, not 0, as "no track command was added". Passing the
    // same snapshot as old and new selection makes it apply that one in either direction.
    new TrackSelectCommand(state, before, before, parent);
    return before;
}

} // namespace

// The page spacer belongs to the panel although it moves in and out of the page layout.
// QLayout::removeItem hands an item back without deleting it, and the fold handling and the
// destructor both rely on that.
TrackConfigPanel::TrackConfigPanel(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::TrackConfigPanel)
    , m_pageSpacer(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding))
{
    m_ui->setupUi(this);
    // Built where they stay: the form's pages are made without a parent and moved into their
    // stacks, and a moved subtree is styled all over again.
    m_recipeWidget = new RecipeWidget(m_ui->makeSingerPage);
    m_recipeWidget->setObjectName(QStringLiteral("recipeWidget"));
    m_recipeWidget->setFixedHeight(350);
    m_voiceSeedsWid = new VoiceSeedListWidget(m_ui->makeSingerPage);
    m_voiceSeedsWid->setObjectName(QStringLiteral("voiceSeedsWid"));
    m_voiceSeedsWid->setMinimumHeight(32);
    m_ui->makeSingerPageLayout->addWidget(m_recipeWidget);
    m_ui->makeSingerPageLayout->addWidget(m_voiceSeedsWid);
    setAcceptDrops(true);
    // Plain widgets paint a style-sheet background only when asked to.
    m_ui->TCPanelMainWid->setAttribute(Qt::WA_StyledBackground);
    m_ui->invalidPage->setAttribute(Qt::WA_StyledBackground);
    // The zones start hidden and are sized in handleSeedDrag, when a drag begins.
    m_leftZone = makeDragScrollZone();
    m_rightZone = makeDragScrollZone();
    m_ui->mainStack->setCurrentWidget(m_ui->invalidPage);
    m_ui->funcModsStackedWidget->setCurrentWidget(m_ui->makeSingerPage);

    m_ui->intoAudioTrackBtn->setTextLabel(tr("设定为音频轨"));
    m_ui->intoAudioTrackBtn->setIconLabel(
        iconPath("empty_to_audio_white.svg"), iconPath("empty_to_audio_gray.svg"));
    m_ui->intoRecordingTrackBtn->setTextLabel(tr("设定为录音轨"));
    m_ui->intoRecordingTrackBtn->setIconLabel(
        iconPath("empty_to_recording_white.svg"), iconPath("empty_to_recording_gray.svg"));
    m_ui->intoSingTrackBtn->setTextLabel(tr("设定为歌手轨"));
    // Paint mode takes the place of an SVG pair, so this button gets no setIconLabel call.
    m_ui->intoSingTrackBtn->setUsePaint(true);

    AudioTrackRecordSetWidget *record = m_ui->recordingSettingWid;
    connect(record, &AudioTrackRecordSetWidget::recordingBtnClicked, this,
        &TrackConfigPanel::handleTrackRecordingStateChanged);
    connect(record, &AudioTrackRecordSetWidget::monitoringBtnClicked, this,
        &TrackConfigPanel::handleTrackMonitoringStateChanged);
    connect(record, &AudioTrackRecordSetWidget::audioInputChannelIndexChanged, this,
        &TrackConfigPanel::handleAudioInputChannelIndexChanged);
    connect(
        record, &AudioTrackRecordSetWidget::goSetClicked, this, &TrackConfigPanel::goSetClicked);
    // Values that arrive while the recording settings are not on screen are dropped; isVisible is
    // also false when the panel around them is hidden.
    connect(this, &TrackConfigPanel::inputSignalChanged, this, [this](bool available) {
        if (m_ui->recordingSettingWid->isVisible())
            m_ui->recordingSettingWid->updateInputIndicatorState(available);
    });

    RecipeWidget *recipe = m_recipeWidget;
    VoiceSeedListWidget *seeds = m_voiceSeedsWid;
    connect(recipe, &RecipeWidget::recipeSeedsRemoved, seeds,
        &VoiceSeedListWidget::handleRecipeSeedsRemoved);
    connect(recipe, &RecipeWidget::recipeSeedsAdded, seeds,
        &VoiceSeedListWidget::handleRecipeSeedsAdded);
    // The comparison keeps a repeated signal from applying the same mode again.
    connect(recipe, &RecipeWidget::canSelectMod, seeds, [seeds](bool canSelect) {
        if (seeds->getCanSelectMod() != canSelect)
            seeds->setCanSelectMod(canSelect);
    });
    connect(recipe, &RecipeWidget::seedDragging, this, &TrackConfigPanel::handleSeedDrag);
    connect(seeds, &VoiceSeedListWidget::voiceSeedsWidFold, this, &TrackConfigPanel::handleFold);
    connect(seeds, &VoiceSeedListWidget::seedDragging, this, &TrackConfigPanel::handleSeedDrag);
    connect(seeds, &VoiceSeedListWidget::voiceSeedDblClk, recipe,
        &RecipeWidget::handleVoiceSeedsDblClk);

    // One slot serves the three buttons and tells them apart by sender().
    for (EmptyTrackTransButton *button :
        {m_ui->intoAudioTrackBtn, m_ui->intoRecordingTrackBtn, m_ui->intoSingTrackBtn})
        connect(button, &EmptyTrackTransButton::btnClicked, this,
            &TrackConfigPanel::handleEmptyTrackTransBtnClicked);
}

TrackConfigPanel::~TrackConfigPanel()
{
    // The layout would delete the spacer it holds; it is ours.
    if (QLayout *layout = m_ui->makeSingerPage->layout())
        layout->removeItem(m_pageSpacer);
    delete m_pageSpacer;
    // The zones are children of the studio window, not of the panel, so the panel's own
    // destruction would leave them behind. If the window went first, the guarded pointers are null
    // and delete does nothing.
    delete m_leftZone.data();
    delete m_rightZone.data();
    delete m_ui;
}

QWidget *TrackConfigPanel::makeDragScrollZone()
{
    // The zones reach past the panel's edges, so they need the window as parent. Should there be
    // no window yet, they are made without a parent and handleSeedDrag gives them one later.
    auto *zone = new QWidget(CreateManager::instance()->getMainStudioWidget());
    zone->setStyleSheet(QStringLiteral("background-color: %1;").arg(QStringLiteral("transparent")));
    zone->hide();
    zone->installEventFilter(this);
    zone->setAcceptDrops(true);
    return zone;
}

// ---- showing a track -------------------------------------------------------------------

void TrackConfigPanel::setTrack(std::shared_ptr<BaseTrack> track)
{
    // This compares identity, so a track edited in place does not refresh the page here; such
    // edits arrive through the state's signals and the update methods.
    if (track == m_track)
        return;
    // Assigned before the pages are filled, because the sync methods below compare their argument
    // with m_track and ignore any other track. A null track matches none of the casts and ends on
    // the invalid page.
    m_track = track;
    m_ui->mainStack->setCurrentWidget(track ? m_ui->mainPage : m_ui->invalidPage);
    if (std::dynamic_pointer_cast<EmptyTrack>(track)) {
        m_ui->funcModsStackedWidget->setCurrentWidget(m_ui->emptyTrackPage);
        m_ui->recordingSettingWid->hide();
    } else if (std::dynamic_pointer_cast<AudioTrack>(track)) {
        m_ui->funcModsStackedWidget->setCurrentWidget(m_ui->audioTrackPage);
        m_ui->recordingSettingWid->show();
        updateRecordingSettingWidget();
    } else if (std::dynamic_pointer_cast<SingTrack>(track)) {
        m_ui->funcModsStackedWidget->setCurrentWidget(m_ui->makeSingerPage);
        m_ui->recordingSettingWid->hide();
        syncTrackInfo(track);
        syncSingerMixInfo(track);
    }
    // The strip may not be installed yet; replaceMixerItem gives it the current track when it is.
    if (m_mixerItem)
        m_mixerItem->setTrack(track);
}

void TrackConfigPanel::replaceMixerItem(MixerTrackControlItemWidget *widget)
{
    A_ASSERT(widget);
    if (!widget)
        return;
    QWidget *current = m_ui->mixerItemWid;
    QWidgetHelper::replaceUiWidget(current, m_ui->topFrame->layout(), widget);
    m_ui->mixerItemWid = current;
    m_mixerItem = widget;
    widget->setTrack(m_track);
    A_ASSERT(trackState());
    if (TrackViewState *state = trackState()) {
        m_ui->recordingSettingWid->followRecordChangesOf(state);
        // A later strip can carry the same state. The unique connections then keep a colour or
        // singer change from running the slots twice.
        connect(state, &TrackViewState::trackColorChanged, this, &TrackConfigPanel::syncTrackInfo,
            Qt::UniqueConnection);
        connect(state, &TrackViewState::trackSingerChanged, this,
            &TrackConfigPanel::onTrackSingerChanged, Qt::UniqueConnection);
    }
}

TrackViewState *TrackConfigPanel::trackState() const
{
    // The strip is the one source of this state, so the result is null until replaceMixerItem has
    // run, and callers have to check it.
    return m_mixerItem ? m_mixerItem->state() : nullptr;
}

bool TrackConfigPanel::isShowingSingTrack() const
{
    return bool(std::dynamic_pointer_cast<SingTrack>(m_track));
}

// ---- recording settings ----------------------------------------------------------------

void TrackConfigPanel::updateRecordingSettingWidget()
{
    const auto audio = std::dynamic_pointer_cast<AudioTrack>(m_track);
    if (!audio)
        return;
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    // Without an engine the list is empty, which leaves 0 as the only valid channel.
    const QList<QString> names = engine ? engine->allInputChannelsNames() : QList<QString>();
    AudioTrackRecordSetWidget *record = m_ui->recordingSettingWid;
    // Channel 0 means no input and k means the k-th name, so names.size() itself is still valid.
    // After a change from four inputs to two, a track on channel 2 keeps it, while one on channel
    // 3 falls back to 0 and loses monitoring and record-arm.
    if (audio->channel() < 0 || audio->channel() > names.size()) {
        if (TrackViewState *state = TrackViewState::aliveObjectIfAny()) {
            state->setTrackChannel(audio, 0);
            if (audio->listen())
                state->setTrackListen(audio, false);
            if (audio->record()) {
                // The flag is set on the track directly, so the state's signal is emitted by hand
                // to tell its listeners.
                audio->setRecord(false);
                emit state->trackRecordChanged(audio);
            }
        }
        record->updateInputIndicatorState(false);
    }
    // The channel is read again here, after a possible reset. The names go in before the toggles,
    // because the toggles stay off and disabled while no input is chosen and so depend on the
    // entry just set.
    record->setInputNamesList(names, audio->channel());
    record->setRecordingSettingState(audio->listen(), audio->record());
    record->changePage(engine && !engine->currentInputAudioDeviceName().isEmpty());
}

void TrackConfigPanel::handleTrackRecordingStateChanged(bool record)
{
    TrackViewState *state = trackState();
    if (!state || !m_track)
        return;
    state->setTrackRecordingState(m_track, record);
}

void TrackConfigPanel::handleTrackMonitoringStateChanged(bool listen)
{
    TrackViewState *state = trackState();
    const auto audio = std::dynamic_pointer_cast<AudioTrack>(m_track);
    if (!state || !audio)
        return;
    state->setTrackListen(audio, listen);
}

void TrackConfigPanel::handleAudioInputChannelIndexChanged(int index)
{
    const auto audio = std::dynamic_pointer_cast<AudioTrack>(m_track);
    TrackViewState *state = TrackViewState::aliveObjectIfAny();
    if (!audio || !state || index < 0)
        return;
    AudioTrackRecordSetWidget *record = m_ui->recordingSettingWid;
    // The position in the input list is the channel number itself, 0 for none and k for "Ch k", so
    // no conversion is needed.
    state->setTrackChannel(audio, index);
    // With an input chosen the toggles can be used again and take the track's own flags.
    if (index != 0) {
        record->setRecordingSettingState(audio->listen(), audio->record());
        return;
    }
    // Without an input there is nothing to monitor or record. Each flag is touched only if it was
    // on, so listeners hear of real changes only, and the buttons are turned off after the track.
    if (audio->listen())
        state->setTrackListen(audio, false);
    if (audio->record()) {
        audio->setRecord(false);
        emit state->trackRecordChanged(audio);
        // A recording in progress on this input stops.
        NotificationCenter::instance()->post(
            QStringLiteral("TrackConfigInputChannelChangedNotification"), QVariant(0), nullptr);
    }
    record->turnOffBtns();
    record->updateInputIndicatorState(false);
}

// ---- converting the empty track --------------------------------------------------------

void TrackConfigPanel::handleEmptyTrackTransBtnClicked()
{
    // sender() is null outside a signal delivery, so a direct call of this slot ends at the check
    // below.
    QObject *button = sender();
    if (button != m_ui->intoAudioTrackBtn && button != m_ui->intoRecordingTrackBtn
        && button != m_ui->intoSingTrackBtn)
        return;
    convertEmptyTrack(button);
}

void TrackConfigPanel::convertEmptyTrack(QObject *button)
{
    TrackViewState *state = trackState();
    if (!state || !std::dynamic_pointer_cast<EmptyTrack>(m_track))
        return;
    Project *project = Project::instance();
    const bool toSing = button == m_ui->intoSingTrackBtn;
    // The check is given the count the conversion would lead to: with 7 sing tracks it is asked
    // about 8. Conversions to an audio track skip it.
    if (toSing
        && !TrackUtils::checkCanAppendNewSingTrackAndToastIfNeeded(project->getSingTrackCount() + 1,
            QCoreApplication::translate("TrackUtils", "歌手轨道数量已经到达上限。")))
        return;
    // Taken before the push, since the empty track leaves the project with the replacement and
    // could not be looked up afterwards. The same index later fetches the track that took its
    // place.
    const int index = project->getTrackIndex(m_track);
    if (index < 0)
        return;

    std::shared_ptr<PatternTrack> newTrack;
    if (toSing) {
        const LanguageNS::Language language
            = SingTrack::determineNewTrackLanguage(EmptySinger::defaultLanguage());
        newTrack = std::make_shared<SingTrack>(std::make_shared<SingTrackInfo>(
            QStringLiteral("#000000"), EmptySinger::defaultInfo(), language));
    } else {
        // prepareTrackFor gives the converted record input channel 1 when a device offers
        // inputs; the empty track itself is never touched, so undo gives it back unchanged.
        newTrack = std::make_shared<AudioTrack>(
            std::make_shared<AudioTrackInfo>(QStringLiteral("#000000")));
    }

    auto *parent = new QUndoCommand();
    const TrackSelectionSnapshot before = keepSelectionAcross(state, parent);
    TrackUtils::prepareTrackFor(index, newTrack, state, parent, LanguageNS::Language(-1), true);
    // One child is the selection command from keepSelectionAcross, so prepareTrackFor added
    // nothing. The parent has not been pushed and is still owned here; deleting it deletes the
    // child too, and no empty undo step appears.
    if (parent->childCount() == 1) {
        delete parent;
        return;
    }
    new TrackSelectCommand(state, before, before, parent);
    pushKeepingScroll(state, parent);

    // Read back from the project, so that what follows works on the track the push really left at
    // this index.
    const std::shared_ptr<BaseTrack> converted = project->getTrackAt(index);
    // A track left on channel 0 has nothing to record from and stays unarmed. Arming comes after
    // the push and is not a child of the conversion's undo command.
    if (button == m_ui->intoRecordingTrackBtn && converted && converted->channel() != 0)
        state->setTrackRecordingState(converted, true);
    // Switches the panel directly, without waiting for a selection change; if one has already
    // shown this track, the call returns at once.
    setTrack(converted);
}

// ---- singer drops ----------------------------------------------------------------------

void TrackConfigPanel::dragEnterEvent(QDragEnterEvent *event)
{
    if (!SingerDragPayload::hasFormat(event->mimeData())) {
        event->ignore();
        return;
    }
    if (std::dynamic_pointer_cast<EmptyTrack>(m_track)) {
        event->acceptProposedAction();
    } else if (isShowingSingTrack()) {
        event->acceptProposedAction();
        // Turned on here and off again when the drag leaves or drops, an unreadable payload
        // included. A path that ended the drag without turning it off would leave the avatar in
        // its drag state.
        m_recipeWidget->setSingerDragForAvatar(true);
    } else {
        event->ignore();
    }
}

void TrackConfigPanel::dragMoveEvent(QDragMoveEvent *event)
{
    Q_UNUSED(event);
}

void TrackConfigPanel::dragLeaveEvent(QDragLeaveEvent *event)
{
    Q_UNUSED(event);
    if (isShowingSingTrack())
        m_recipeWidget->setSingerDragForAvatar(false);
}

void TrackConfigPanel::dropEvent(QDropEvent *event)
{
    if (!SingerDragPayload::hasFormat(event->mimeData())) {
        event->ignore();
        return;
    }
    // The format check above only shows that the data is of the right kind; reading it can still
    // fail, and then the track stays as it is.
    const std::optional<SingerIndex> singerIndex = SingerDragPayload::read(event->mimeData());
    if (!singerIndex) {
        QOV_LOG_WARN << "refused a singer drop whose payload does not read.";
        if (isShowingSingTrack())
            m_recipeWidget->setSingerDragForAvatar(false);
        event->ignore();
        return;
    }
    // An index that names no singer gives the empty singer.
    const std::shared_ptr<Singer> singer = Singer::getSinger(*singerIndex);
    TrackViewState *state = trackState();
    const int index = Project::instance()->getTrackIndex(m_track);
    const bool onSing = isShowingSingTrack();
    const bool onEmpty = bool(std::dynamic_pointer_cast<EmptyTrack>(m_track));
    if (onSing)
        m_recipeWidget->setSingerDragForAvatar(false);

    if (singer && state && index >= 0 && (onSing || onEmpty)) {
        auto newTrack = std::make_shared<SingTrack>(
            std::make_shared<SingTrackInfo>(QStringLiteral("#000000"), singer->info()));
        auto *parent = new QUndoCommand();
        // No selection commands are added for a sing track, so parent starts empty and a count of
        // 0 means there is nothing to push. The empty-track branch starts with one child and
        // therefore compares with 1.
        if (onSing) {
            TrackUtils::prepareTrackFor(
                index, newTrack, state, parent, LanguageNS::Language(-1), true);
            if (parent->childCount() == 0)
                delete parent;
            else
                RIRUndoStack::instance()->push(parent);
        } else {
            const TrackSelectionSnapshot before = keepSelectionAcross(state, parent);
            // Here the language is passed to prepareTrackFor, while convertEmptyTrack puts it into
            // the new track's info and passes -1.
            const LanguageNS::Language language
                = SingTrack::determineNewTrackLanguage(singer->language());
            TrackUtils::prepareTrackFor(index, newTrack, state, parent, language, true);
            if (parent->childCount() == 1) {
                delete parent;
            } else {
                new TrackSelectCommand(state, before, before, parent);
                pushKeepingScroll(state, parent);
            }
        }
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

// ---- seed drags ------------------------------------------------------------------------

void TrackConfigPanel::handleSeedDrag(bool dragging)
{
    // The zones are null once the studio window, their parent, has been destroyed.
    if (!m_leftZone || !m_rightZone)
        return;
    if (!dragging) {
        m_leftZone->hide();
        m_rightZone->hide();
        return;
    }
    QWidget *studio = CreateManager::instance()->getMainStudioWidget();
    if (!studio)
        return;
    // Showing a child lets the window's layout settle its size first; the zones are laid
    // out over the settled window.
    for (QWidget *zone : {m_leftZone.data(), m_rightZone.data()}) {
        // Done before show(), because QWidget::setParent hides the widget it moves.
        if (zone->parentWidget() != studio)
            zone->setParent(studio);
        zone->show();
        zone->raise();
    }
    // The panel's left edge is mapped to window coordinates, as the zones are placed in the window
    // and not in the panel.
    const auto [left, right] = dragScrollZoneRects(
        mapTo(studio, QPoint(0, 0)).x(), frameGeometry().width(), studio->size());
    m_leftZone->setGeometry(left);
    m_rightZone->setGeometry(right);
}

std::pair<QRect, QRect> TrackConfigPanel::dragScrollZoneRects(
    int panelLeft, int panelWidth, const QSize &windowSize)
{
    // For a panel at 1000 with width 300 in a 1600 by 900 window, the left zone is 1100 wide, and
    // the right one starts at 1270 and is 330 wide. The 170 pixels between them stay free for the
    // drag to reach the panel. Both zones take the full window height.
    const int rightX = panelLeft + panelWidth - kRightZoneInset;
    return {QRect(0, 0, panelLeft + kLeftZoneInset, windowSize.height()),
        QRect(rightX, 0, windowSize.width() - rightX, windowSize.height())};
}

bool TrackConfigPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The null checks matter during construction: makeDragScrollZone installs this filter and then
    // changes the zone, so events can arrive before the member is assigned.
    const bool left = m_leftZone && watched == m_leftZone.data();
    const bool right = m_rightZone && watched == m_rightZone.data();
    if (left || right) {
        if (event->type() == QEvent::DragEnter) {
            auto *enter = static_cast<QDragEnterEvent *>(event);
            // Nothing may be dropped on a zone; it only scrolls the seed area.
            enter->setDropAction(Qt::IgnoreAction);
            enter->accept();
        } else if (event->type() == QEvent::DragMove) {
            // One of the two zones is certain here, so a false left stands for the right zone.
            m_recipeWidget->seedDragMoveOnLeft(left);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TrackConfigPanel::handleFold(bool folded)
{
    // Spare height goes to one taker at a time: the seed list when folded is true, the spacer when
    // it is false. Leaving both in would split the height between them.
    QLayout *layout = m_ui->makeSingerPage->layout();
    QSizePolicy policy = m_voiceSeedsWid->sizePolicy();
    if (folded) {
        layout->removeItem(m_pageSpacer);
        policy.setVerticalPolicy(QSizePolicy::Expanding);
    } else {
        policy.setVerticalPolicy(QSizePolicy::Minimum);
        // The signal can come while the spacer is already in the layout, and an item must not be
        // added twice.
        if (layout->indexOf(m_pageSpacer) < 0)
            layout->addItem(m_pageSpacer);
    }
    // sizePolicy() returned a copy, so the change takes effect only when it is set back.
    m_voiceSeedsWid->setSizePolicy(policy);
}

// ---- the voice-mix page ----------------------------------------------------------------

void TrackConfigPanel::syncTrackInfo(std::shared_ptr<BaseTrack> track)
{
    // This is also the slot for trackColorChanged, which can name a track other than the shown
    // one; that one is ignored.
    if (track && track == m_track && isShowingSingTrack())
        m_recipeWidget->syncTrackInfo(track->color());
}

void TrackConfigPanel::onTrackSingerChanged(std::shared_ptr<SingTrack> track, bool)
{
    syncSingerMixInfo(track);
}

void TrackConfigPanel::syncSingerMixInfo(std::shared_ptr<BaseTrack> track)
{
    // The two calls follow one rule: they hide their widget when the panel shows no sing track,
    // and do nothing when the given track is not the shown one.
    syncVoiceSeedListWidget(track, false);
    syncRecipeWidget(track);
    QLayout *layout = m_ui->makeSingerPage->layout();
    // The spacer rule of handleFold is applied again, because a track can be shown while the list
    // is already folded and no fold signal comes then.
    if (isShowingSingTrack() && m_voiceSeedsWid->isFold())
        layout->removeItem(m_pageSpacer);
    else if (layout->indexOf(m_pageSpacer) < 0)
        layout->addItem(m_pageSpacer);
}

void TrackConfigPanel::syncVoiceSeedListWidget(const std::shared_ptr<BaseTrack> &track, bool clear)
{
    const auto shown = std::dynamic_pointer_cast<SingTrack>(m_track);
    if (!shown) {
        m_voiceSeedsWid->hide();
        return;
    }
    if (shown != track)
        return;
    m_voiceSeedsWid->show();
    m_voiceSeedsWid->syncSingerMixInfo(shown->singer().routerId(), clear);
}

void TrackConfigPanel::syncRecipeWidget(const std::shared_ptr<BaseTrack> &track)
{
    const auto shown = std::dynamic_pointer_cast<SingTrack>(m_track);
    if (!shown) {
        m_recipeWidget->hide();
        return;
    }
    if (shown != track)
        return;
    m_recipeWidget->show();
    m_recipeWidget->syncSingerMixInfo(shown, trackState());
    // Seeds can be selected while the singer has no composition yet. This sets the mode for the
    // track just shown; later changes arrive through the recipe's canSelectMod signal.
    m_voiceSeedsWid->setCanSelectMod(shown->singer().getComposition().isEmpty());
}

void TrackConfigPanel::updateComposition()
{
    // The model filters by its remembered index, which can be ahead of the shown track while the
    // panel is hidden, so the kind is checked again here and in the methods below that do the
    // same.
    if (isShowingSingTrack())
        m_recipeWidget->updateComposition();
}

void TrackConfigPanel::addComposition()
{
    if (isShowingSingTrack())
        m_recipeWidget->addComposition();
}

void TrackConfigPanel::deleteComposition()
{
    if (isShowingSingTrack())
        m_recipeWidget->deleteComposition();
}

void TrackConfigPanel::updateSingerMixBasicInfo()
{
    if (isShowingSingTrack())
        m_recipeWidget->updateSingerMixBasicInfo();
}

void TrackConfigPanel::syncInfoState()
{
    m_recipeWidget->syncInfoState();
}

void TrackConfigPanel::updateVoiceSeeds(bool clear)
{
    // Passing m_track itself always satisfies the shown-track test, so the list is either
    // refreshed or, for another kind of track, hidden.
    syncVoiceSeedListWidget(m_track, clear);
}

void TrackConfigPanel::updateSeedImage(const QVariant &value)
{
    // Read as a 64-bit value to keep the whole seed code. Both widgets get it whatever track is
    // shown.
    const long long code = value.toLongLong();
    QOV_LOG_INFO << QStringLiteral("update seed image: %1").arg(code);
    m_voiceSeedsWid->updateSeedImage(code);
    m_recipeWidget->updateSeedImage(code);
}
