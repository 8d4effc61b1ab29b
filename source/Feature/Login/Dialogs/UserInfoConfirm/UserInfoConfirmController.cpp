#include "Feature/Login/Dialogs/UserInfoConfirm/UserInfoConfirmController.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/Plugin/Region/RegionDataLoader.h"
#include "Component/Plugin/Region/RegionDefaultFetcher.h"
#include "Component/Plugin/Region/RegionPlugin.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Feature/Launch/LaunchManager.h"
#include "Feature/Login/Dialogs/UserInfoConfirm/UserInfoConfirmDialog.h"
#include "Feature/Login/internal/LoginRetryAlert.h"

UserInfoConfirmController::UserInfoConfirmController(QObject *parent)
    : QObject(parent)
{ }

UserInfoConfirmController::~UserInfoConfirmController()
{
    if (m_dialog)
        m_dialog->deleteLater();
    m_dialog = nullptr;
    if (m_regionDataLoader)
        m_regionDataLoader->deleteLater();
    m_regionDataLoader = nullptr;
    if (m_regionDefaultFetcher)
        m_regionDefaultFetcher->deleteLater();
    m_regionDefaultFetcher = nullptr;
}

void UserInfoConfirmController::check()
{
    QOV_LOG_DEBUG << "checking the profile";
    UserPlugin *user = UserPlugin::instance();
    if (!user || user->isNewbie() || !user->hasRegion() || !user->hasEmail()) {
        prepareToShowDialog();
        return;
    }
    emit userInfoConfirmSuccess();
}

void UserInfoConfirmController::prepareToShowDialog()
{
    loadRegionData();
}

void UserInfoConfirmController::dismissDialog()
{
    if (!m_dialog)
        return;
    m_dialog->close();
    if (m_dialog)
        m_dialog->deleteLater();
}

UserInfoConfirmDialog *UserInfoConfirmController::dialog() const
{
    return m_dialog.data();
}

void UserInfoConfirmController::loadRegionData()
{
    RegionPlugin *regions = RegionPlugin::instance();
    if (regions && regions->dataModel()) {
        fetchDefaultRegion();
        return;
    }
    if (!m_regionDataLoader) {
        m_regionDataLoader = new RegionDataLoader;
        connect(m_regionDataLoader, &RegionDataLoader::loadFinished, this,
            &UserInfoConfirmController::onRegionDataLoaded);
    }
    m_regionDataLoader->load();
}

void UserInfoConfirmController::onRegionDataLoaded(bool success, const QString &message)
{
    if (success) {
        fetchDefaultRegion();
        return;
    }
    QOV_LOG_WARN << "region data not loaded:" << message;
    showLoadRegionDataRetryDialog(message);
}

void UserInfoConfirmController::fetchDefaultRegion()
{
    RegionPlugin *regions = RegionPlugin::instance();
    if (regions && !regions->defaultRegion().isEmpty()) {
        showDialog();
        return;
    }
    if (!m_regionDefaultFetcher) {
        m_regionDefaultFetcher = new RegionDefaultFetcher;
        connect(m_regionDefaultFetcher, &RegionDefaultFetcher::fetchDidFinish, this,
            &UserInfoConfirmController::onDefaultRegionFetched);
    }
    m_regionDefaultFetcher->fetch();
}

void UserInfoConfirmController::onDefaultRegionFetched(const QOVNetworkReply &reply)
{
    // A 200 without a usable region still opens the dialog, which says so itself.
    if (reply.code == QOVNetworkReply::Success) {
        showDialog();
        return;
    }
    QOV_LOG_WARN << "default region not fetched, code" << int(reply.code);
    showDefaultReigonFetchRetryDialog();
}

void UserInfoConfirmController::showLoadRegionDataRetryDialog(const QString &message)
{
    showRetryDialog(message, &UserInfoConfirmController::loadRegionData);
}

void UserInfoConfirmController::showDefaultReigonFetchRetryDialog()
{
    showRetryDialog(tr("默认地区信息获取失败"), &UserInfoConfirmController::fetchDefaultRegion);
}

void UserInfoConfirmController::showRetryDialog(const QString &title, void (UserInfoConfirmController::*again)())
{
    showLoginRetryAlert(title, this, [this, again] { (this->*again)(); });
}

void UserInfoConfirmController::showDialog()
{
    if (m_dialog) {
        m_dialog->raise();
        return;
    }
    auto *dialog = new UserInfoConfirmDialog;
    m_dialog = dialog;
    connect(dialog, &UserInfoConfirmDialog::editSuccess, this,
        &UserInfoConfirmController::onUserInfoConfirmed);
    connect(dialog, &UserInfoConfirmDialog::closeClicked, this,
        &UserInfoConfirmController::onCancelClicked);
    ScreenUtils::moveToScreenCenterThatCursorIsOn(dialog);
    dialog->raise();
    dialog->show();
    if (LaunchManager *launch = LaunchManager::instance())
        launch->dismissLaunchDialog();
}

void UserInfoConfirmController::onUserInfoConfirmed()
{
    emit userInfoConfirmSuccess();
}

void UserInfoConfirmController::onCancelClicked()
{
    emit userInfoConfirmCanceled();
}
