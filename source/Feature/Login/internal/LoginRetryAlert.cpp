/*
 * Builds a two-button warning alert on the heap and shows it without waiting for an answer; the
 * user's choice arrives later through the clicked signals of the two actions.
 */
#include "Feature/Login/internal/LoginRetryAlert.h"

#include <QCoreApplication>
#include <QObject>

#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/Router/QOVRouter.h"

void showLoginRetryAlert(const QString &title, QObject *context, std::function<void()> retry)
{
    auto *dialog = new CommonAlertDialog;
    dialog->setIcon(QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_warning.svg"));
    dialog->setTitle(title);

    auto *quit = new CommonAlertAction;
    quit->setTitle(QCoreApplication::translate("LoginRetryAlert", "退出程序"));
    quit->setStyle(CommonAlertAction::Secondary);
    // With `context` as the receiver, Qt drops this connection when it is destroyed, so the quit
    // handler too runs only while it lives.
    QObject::connect(quit, &CommonAlertAction::actionClicked, context, [] {
        if (QOVRouter *router = QOVRouter::instance())
            router->askApplicationExit();
    });
    dialog->addAction(quit);

    auto *again = new CommonAlertAction;
    again->setTitle(QCoreApplication::translate("LoginRetryAlert", "重试"));
    again->setStyle(CommonAlertAction::Primary);
    // The callable moves into the connection, so `retry` must not be used below this line.
    QObject::connect(again, &CommonAlertAction::actionClicked, context, std::move(retry));
    dialog->addAction(again);

    ScreenUtils::moveToScreenCenterThatCursorIsOn(dialog);
    dialog->show();
}
