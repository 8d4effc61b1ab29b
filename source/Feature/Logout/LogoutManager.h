#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The one place that ends the user's login: the user's sign-out from the menu (confirmation,
// then the save question), the sign-out the server forces, and the notice that the account
// signed in on another device. Every road ends in the router's logout. GUI thread only.
class LogoutManager : public QObject
{
    Q_OBJECT

public:
    // Object names of the two alerts; their buttons are "actionButton0", "actionButton1"...
    static inline const QString kConfirmDialogName = QStringLiteral("logoutConfirmDialog");
    static inline const QString kKickedDialogName = QStringLiteral("kickedOfflineDialog");

    // The router's part of a logout. canLogout says whether logout would act now (it does
    // nothing while the launch or the sign-in runs); tests put their own in place.
    struct RouterGate
    {
        std::function<bool()> canLogout;
        std::function<bool()> logout;
    };

    static LogoutManager *instance();

    explicit LogoutManager(QObject *parent = nullptr);

    // The menu's "退出登录": asks for confirmation; returns at once.
    void userLogout();
    void showLogoutConfirmDialog();
    // The non-blocking save question of the project IO; its answer decides the logout.
    void showSaveFileConfirmDialog();
    // The server ended the login (its token is already cleared): logs out at once; the
    // router's own close question is the only project question.
    void networkLogout();

    // Members left empty fall back to the router.
    void setRouterGate(RouterGate gate);

public Q_SLOTS:
    // Replaces the open project with a fresh one and logs out, when the router can.
    void onLogoutProjectSaveDidFinish();
    void onLogoutDidConfirm();
    void onIMServiceKickedOffline();
    // Stops unfinished after-login tasks and logs out, when the router can.
    void onUserLogoutDidFinish();

private:
    bool routerCanLogout() const;
    void routerLogout() const;

    RouterGate m_gate;
};
