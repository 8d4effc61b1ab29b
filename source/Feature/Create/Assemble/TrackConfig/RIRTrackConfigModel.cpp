/*
 * Creates a TrackConfigPanel inside a container and keeps it on the track at a remembered index.
 * Selection changes store the index, and parseTrackInfo hands the project's track at that index to
 * the panel, skipping this while the panel is hidden; handleShowPanel makes up for it.
 * Notifications are forwarded to the panel, those about one track's voice mix only when their
 * payload is the track at that index. The constructor wires all this up, except that the
 * arrangement state is attached once the main studio widget has been constructed.
 */
#include "Feature/Create/Assemble/TrackConfig/RIRTrackConfigModel.h"

#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "Base/Core/Log/QOVLog.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/NotificationCenter/NotificationCenter.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerTrackControlItemWidget.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/Assemble/TrackConfig/TrackConfigPanel.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Settings/SettingsManager.h"

namespace {

const QString kRouterChanged = QStringLiteral("SingerRouterChangedNotification");
const QString kSeedAdded = QStringLiteral("SingerRecipeSeedAddedNotification");
const QString kSeedDeleted = QStringLiteral("SingerRecipeSeedDeletedNotification");
const QString kRecipeChanged = QStringLiteral("SingerRecipeChangedNotification");
// The spelling, Basice included, is the key the observer is registered under, so it has to stay
// equal to the one the notification is posted with.
const QString kBasicInfoChanged = QStringLiteral("SingerBasiceInfoChangedNotification");
const QString kSeedThumbnailChanged = QStringLiteral("SeedThumbnailChangedNotification");
const QString kSeedListChanged = QStringLiteral("SingerSeedListChangedNotification");

} // namespace

RIRTrackConfigModel::RIRTrackConfigModel(QWidget *container)
    : RIRAsembleElementModel(container)
{
    // Returning here leaves m_panel null and makes no connections or observers, which is why the
    // other methods check m_panel first.
    if (!container || !container->layout()) {
        QOV_LOG_WARN << "create failed.";
        return;
    }
    m_panel = new TrackConfigPanel(container);
    container->layout()->addWidget(m_panel);

    // The strip and the selection need the arrangement state, which the studio brings.
    CreateManager::instance()->runAfterMainStudioWidgetConstructed(
        this, [this]() { attachToArrangement(TrackViewState::aliveObjectIfAny()); });

    // Without an engine there is no device signal to follow, and the rest of the setup goes on.
    if (RIRAudioEngine *engine = RIRAudioEngine::instance())
        connect(engine, &RIRAudioEngine::currentInputAudioDeviceChanged, this,
            &RIRTrackConfigModel::onDeviceChangedLater);

    connect(m_panel, &TrackConfigPanel::goSetClicked, this, []() {
        SettingsManager::instance()->handleOpenSettings(SettingsPage::Audio, QVariant(true));
    });

    NotificationCenter *center = NotificationCenter::instance();
    center->addObserver(
        this, kRouterChanged, &RIRTrackConfigModel::onSingerRouterChangedNotification);
    center->addObserver(
        this, kSeedAdded, &RIRTrackConfigModel::onSingerRecipeSeedAddedNotification);
    center->addObserver(
        this, kSeedDeleted, &RIRTrackConfigModel::onSingerRecipeSeedDeletedNotification);
    center->addObserver(
        this, kRecipeChanged, &RIRTrackConfigModel::onSingerRecipeChangedNotification);
    center->addObserver(
        this, kBasicInfoChanged, &RIRTrackConfigModel::onSingerBasiceInfoChangedNotification);
    center->addObserver(
        this, kSeedThumbnailChanged, &RIRTrackConfigModel::onSeedThumbnailChangedNotification);
    center->addObserver(
        this, kSeedListChanged, &RIRTrackConfigModel::onSingerSeedListChangedNotification);
}

RIRTrackConfigModel::~RIRTrackConfigModel()
{
    if (NotificationCenter *center = NotificationCenter::instance())
        center->removeObserver(this);
}

void RIRTrackConfigModel::attachToArrangement(TrackViewState *state)
{
    // An installed mixer strip marks the attachment as done, so a second call cannot double the
    // connections below. A null state installs nothing, and a later call can still attach.
    if (!m_panel || !state || m_panel->mixerItem())
        return;
    m_panel->replaceMixerItem(new MixerTrackControlItemWidget(state, nullptr, m_panel));
    connect(state, &TrackViewState::selectedTracksChanged, this,
        &RIRTrackConfigModel::onSelectedTracksChanged);
    // Adding or removing a track can put another one at the remembered index: with index 2 and
    // track 1 removed, the former track 3 now sits at 2. The index stays, and the panel is given
    // whatever is there.
    connect(state, &TrackViewState::trackAdded, this,
        [this](std::shared_ptr<BaseTrack>, bool) { parseTrackInfo(true); });
    connect(state, &TrackViewState::trackRemoved, this,
        [this](std::shared_ptr<BaseTrack>, int, bool) { parseTrackInfo(true); });
}

bool RIRTrackConfigModel::reloadModule()
{
    return true;
}

void RIRTrackConfigModel::parseTrackInfo(bool onlyIfVisible)
{
    if (!m_panel) {
        QOV_LOG_WARN << "tcPanel is null.";
        return;
    }
    if (onlyIfVisible && !m_panel->isVisible())
        return;
    // The index is resolved on each call instead of keeping a track pointer here. Repeated calls
    // cost little, as the panel returns early for the track it already shows.
    m_panel->setTrack(Project::instance()->getTrackAt(m_trackIndex));
}

void RIRTrackConfigModel::handleShowPanel()
{
    parseTrackInfo(false);
}

void RIRTrackConfigModel::handleDeviceChanged()
{
    if (m_panel && m_panel->isVisible())
        m_panel->updateRecordingSettingWidget();
}

std::shared_ptr<BaseTrack> RIRTrackConfigModel::targetTrack() const
{
    return m_panel ? m_panel->track() : nullptr;
}

void RIRTrackConfigModel::onSelectedTracksChanged()
{
    TrackViewState *state = m_panel ? m_panel->trackState() : nullptr;
    const QList<int> ids = state ? state->selectedTrackIDs() : QList<int>();
    // The last entry wins: a selection of 4, 1, 7 remembers 7. The index is stored even while the
    // panel is hidden, so handleShowPanel finds it current.
    m_trackIndex = ids.isEmpty() ? -1 : ids.last();
    parseTrackInfo(true);
}

// The timer is bound to this object, so a pending call is dropped if the model is destroyed first.
void RIRTrackConfigModel::onDeviceChangedLater()
{
    // The device's lists settle after its change signal; read them on the next turn.
    QTimer::singleShot(0, this, [this]() {
        QOV_LOG_INFO << "audio device reset";
        handleDeviceChanged();
    });
}

bool RIRTrackConfigModel::isShownIndexTrack(const Notification &notification) const
{
    if (!m_panel)
        return false;
    // A payload of another type reads as a null pointer and matches nothing. The test uses the
    // remembered index and not the panel's track; the two can differ while the panel is hidden.
    const auto track = notification.payload.value<std::shared_ptr<SingTrack>>();
    return track && track == Project::instance()->getTrackAt(m_trackIndex);
}

void RIRTrackConfigModel::onSingerRouterChangedNotification(const Notification &notification)
{
    if (isShownIndexTrack(notification))
        m_panel->updateVoiceSeeds(false);
}

void RIRTrackConfigModel::onSingerRecipeSeedAddedNotification(const Notification &notification)
{
    if (isShownIndexTrack(notification))
        m_panel->addComposition();
}

void RIRTrackConfigModel::onSingerRecipeSeedDeletedNotification(const Notification &notification)
{
    if (isShownIndexTrack(notification))
        m_panel->deleteComposition();
}

void RIRTrackConfigModel::onSingerRecipeChangedNotification(const Notification &notification)
{
    if (isShownIndexTrack(notification))
        m_panel->updateComposition();
}

void RIRTrackConfigModel::onSingerBasiceInfoChangedNotification(const Notification &notification)
{
    if (isShownIndexTrack(notification))
        m_panel->updateSingerMixBasicInfo();
}

void RIRTrackConfigModel::onSeedThumbnailChangedNotification(const Notification &notification)
{
    if (!m_panel)
        return;
    // Seed codes use all 64 bits; an int would cut the high ones off.
    m_panel->updateSeedImage(QVariant(notification.payload.toLongLong()));
}

void RIRTrackConfigModel::onSingerSeedListChangedNotification(const Notification &notification)
{
    Q_UNUSED(notification);
    if (!m_panel)
        return;
    // The notification is not tied to one track, so there is no index check, and this is the one
    // caller that passes true for clear.
    m_panel->updateVoiceSeeds(true);
    m_panel->syncInfoState();
}
