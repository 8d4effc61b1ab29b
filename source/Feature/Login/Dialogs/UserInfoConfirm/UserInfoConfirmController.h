#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QOVNetworkReply;
class RegionDataLoader;
class RegionDefaultFetcher;
class UserInfoConfirmDialog;

// The profile-completion step after a sign-in: a new user, or one without region or e-mail,
// completes the profile in UserInfoConfirmDialog; a complete profile passes at once. The
// region lists and the proposed region must be there first; their failures offer retry or
// exit. GUI thread only.
class UserInfoConfirmController : public QObject
{
    Q_OBJECT

public:
    explicit UserInfoConfirmController(QObject *parent = nullptr);
    ~UserInfoConfirmController() override;

    // userInfoConfirmSuccess at once for a complete profile, else prepareToShowDialog().
    void check();
    // Loads what the dialog needs, then shows it.
    void prepareToShowDialog();
    // Closes the dialog, if one is open, without reporting a cancel after success.
    void dismissDialog();

    void loadRegionData();
    void fetchDefaultRegion();
    void showLoadRegionDataRetryDialog(const QString &message);
    void showDefaultReigonFetchRetryDialog();
    // Raises the open dialog, or creates and shows one.
    void showDialog();

    // The open dialog, null when none; for the login manager's tests.
    UserInfoConfirmDialog *dialog() const;

Q_SIGNALS:
    void userInfoConfirmCanceled();
    void userInfoConfirmSuccess();

public Q_SLOTS:
    void onCancelClicked();
    void onUserInfoConfirmed();

private:
    void onRegionDataLoaded(bool success, const QString &message);
    void onDefaultRegionFetched(const QOVNetworkReply &reply);
    // "退出程序" asks the application to exit, "重试" runs again.
    void showRetryDialog(const QString &title, void (UserInfoConfirmController::*again)());

    QPointer<UserInfoConfirmDialog> m_dialog;
    RegionDataLoader *m_regionDataLoader = nullptr;
    RegionDefaultFetcher *m_regionDefaultFetcher = nullptr;
};
