/*
 * Ties the settings dialog, its page model and the device alert to the bridge and the audio
 * engine. Opening a page gives the dialog model a new page model, takes the widget from it and
 * hands that to the dialog; a click on a page button comes back here and runs the same path.
 * m_currentPage decides whether an outside change concerns the dialog's page. An output device
 * confirmed in the alert goes to the engine first and reaches the settings once the engine reports
 * it as current.
 */
#include "Feature/Settings/SettingsManager.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Plugin/Settings/SettingsAudioDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Settings/AudioDeviceChangedDialog/AudioDeviceChangedDialog.h"
#include "Feature/Settings/Model/SettingsAudioPageModel.h"
#include "Feature/Settings/Model/SettingsCommonPageModel.h"
#include "Feature/Settings/Model/SettingsDialogModel.h"
#include "Feature/Settings/Model/SettingsUpgradePageModel.h"
#include "Feature/Settings/SettingsDialog.h"

namespace {

const char *boolText(bool value)
{
    return value ? "true" : "false";
}

} // namespace

SettingsManager *SettingsManager::instance()
{
    return singletonInstance<SettingsManager>();
}

SettingsManager::SettingsManager(QObject *parent)
    : QObject(parent)
    , m_dialogModel(new SettingsDialogModel(nullptr))
{
    // A queued connection needs the type registered to copy the argument.
    qRegisterMetaType<SettingsPage>();
    connect(m_dialogModel, &SettingsDialogModel::notifyDealSignals, this,
        &SettingsManager::onNotifyDealSignals);
    if (QOVBridgeService *bridge = QOVBridgeService::instance())
        connect(bridge, &QOVBridgeService::bridgeActiveChanged, this,
            &SettingsManager::onVstModeChanged);
    if (RIRAudioEngine *engine = RIRAudioEngine::instance()) {
        connect(engine, &RIRAudioEngine::shouldInformUserForDeviceChange, this,
            &SettingsManager::handleAudioDevicePlugInOut);
        connect(engine, &RIRAudioEngine::currentOutputAudioDeviceChanged, this,
            &SettingsManager::onCurrentOutputDeviceChanged);
    }
}

SettingsManager::~SettingsManager()
{
    // The dialog and its model were made without a parent, so they have to be deleted here.
    if (m_dialog)
        m_dialog->deleteLater();
    if (m_dialogModel)
        m_dialogModel->deleteLater();
    if (m_alert)
        m_alert->deleteLater();
}

SettingsDialog *SettingsManager::dialog() const
{
    return m_dialog.data();
}

AudioDeviceChangedDialog *SettingsManager::audioDeviceChangedAlert() const
{
    return m_alert.data();
}

void SettingsManager::handleOpenSettings(SettingsPage page, const QVariant &argument)
{
    showSettingsDialog(page, argument);
}

void SettingsManager::showSettingsDialog(SettingsPage page, const QVariant &argument)
{
    m_currentPage = page;
    // Replacing the agent deletes the earlier page model, which only schedules its page for
    // deletion. That page stays in the scroll area until setCurrentPage() below puts the new one
    // in its place.
    switch (page) {
    case SettingsPage::Upgrade:
        m_dialogModel->setSettingAgent(new SettingsUpgradePageModel(nullptr));
        break;
    case SettingsPage::Audio:
        m_dialogModel->setSettingAgent(new SettingsAudioPageModel(nullptr));
        break;
    case SettingsPage::Common:
        m_dialogModel->setSettingAgent(new SettingsCommonPageModel(nullptr));
        break;
    }

    if (!m_dialog) {
        m_dialog = new SettingsDialog(nullptr);
        // A button click has no argument to pass; the audio page reads the empty QVariant as
        // false.
        connect(m_dialog, &SettingsDialog::notifyTriggerType, this,
            [this](SettingsPage type) { showSettingsDialog(type, QVariant()); });
    }

    // Shows a hidden dialog itself; one already open only comes to the front.
    m_dialog->setCurrentPage(m_dialogModel->getCurrentPage(argument), page);
    m_dialog->raise();
}

void SettingsManager::handleVstInstallChanged()
{
    // m_currentPage is Common even before a first open, so the dialog has to be tested as well.
    if (m_dialog && m_currentPage == SettingsPage::Common)
        m_dialogModel->updateSetting();
}

void SettingsManager::dismissAudioDeviceChangedAlert()
{
    if (m_alert)
        m_alert->close();
    // Forgotten at once, so the next alert is a new dialog even if the closed one still awaits
    // deletion.
    m_alert = nullptr;
}

void SettingsManager::onNotifyDealSignals(SettingsPage type, const QVariant &value)
{
    QOV_LOG_INFO << "settings page" << static_cast<int>(type) << "value:" << value;
}

void SettingsManager::onVstModeChanged(bool isVstMode)
{
    QOV_LOG_INFO << "vst mode changed:" << boolText(isVstMode)
                 << "current page:" << static_cast<int>(m_currentPage);
    if (!m_dialog || m_currentPage != SettingsPage::Audio)
        return;
    // The page model is kept and asked again: its areaWidget() reads the bridge state itself and
    // swaps page and notice. isVstMode is only logged, so the service has to report the new mode
    // by the time it emits the signal.
    m_dialog->setCurrentPage(m_dialogModel->getCurrentPage(QVariant()), SettingsPage::Audio);
    m_dialog->raise();
}

void SettingsManager::handleAudioDevicePlugInOut(const QSet<QString> &newDevices)
{
    showAudioDeviceChangedAlert(newDevices);
    // While the bridge is active the notice stands in for the audio page, so there is no device
    // list to refresh.
    const QOVBridgeService *bridge = QOVBridgeService::instance();
    if (bridge && bridge->isBridgeActive())
        return;
    if (m_dialog && m_currentPage == SettingsPage::Audio)
        m_dialogModel->updateSetting();
}

void SettingsManager::showAudioDeviceChangedAlert(const QSet<QString> &newDevices)
{
    const SettingsPlugin *settings = SettingsPlugin::instance();
    const bool notice = settings && settings->audio()->shouldNoticeForNewDevice();
    QOV_LOG_INFO << "audio device list changed. need tip?=" << boolText(notice);
    if (!notice)
        return;
    const CreateManager *create = CreateManager::instance();
    QWidget *studio = create ? create->getMainStudioWidget() : nullptr;
    if (!studio)
        return;

    // An alert still around is reused and gets the new list, so no second window piles up on it.
    if (!m_alert) {
        m_alert = new AudioDeviceChangedDialog(studio);
        m_alert->setModal(true);
        connect(m_alert, &AudioDeviceChangedDialog::outputDeviceConfirmed, this,
            &SettingsManager::onOutputDeviceDidConfirm);
    }
    m_alert->updateDeviceList(newDevices);
    ScreenUtils::moveToMainWidgetCenter(m_alert);
    m_alert->show();
    m_alert->raise();
}

void SettingsManager::onOutputDeviceDidConfirm(const QString &outputDevice)
{
    QOV_LOG_DEBUG << "output device confirmed:" << outputDevice;
    if (outputDevice.isEmpty())
        return;
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    if (!engine)
        return;
    // Without an audio page nothing else would store the choice: keep it until the engine
    // reports the device current.
    m_confirmedOutputDevice = outputDevice;
    engine->setCurrentOutputAudioDevice(outputDevice);
    // If the engine has already signalled the change, the name kept above is cleared and the extra
    // call below does nothing. If it is still switching, the later signal completes the job.
    const QString current = engine->currentOutputAudioDeviceName();
    QOV_LOG_DEBUG << "defOutput = " << current;
    // Already current: the engine reports no change.
    if (current == outputDevice)
        onCurrentOutputDeviceChanged(current);
}

void SettingsManager::onCurrentOutputDeviceChanged(const QString &deviceName)
{
    // Changes not confirmed in the alert are not stored here, and a report of another device
    // leaves the choice pending: with B confirmed, a report of A is ignored and a later report of
    // B stores it.
    if (m_confirmedOutputDevice.isEmpty() || deviceName != m_confirmedOutputDevice)
        return;
    // Cleared before storing, so a report that arrives during setOutputDevice() finds nothing
    // pending.
    m_confirmedOutputDevice.clear();
    if (SettingsPlugin *settings = SettingsPlugin::instance())
        settings->audio()->setOutputDevice(deviceName);
}
