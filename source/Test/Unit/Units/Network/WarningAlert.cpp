#include "Test/Unit/Units/Network/WarningAlert.h"

#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/Router/QOVRouterToast.h"
#include "Test/Unit/Units/Network/ChoiceDialogUnit.h"

namespace devtools {

CommonAlertDialog *showWarningAlert(
    const QString &title, const QString &actionTitle, const std::function<void()> &onClick)
{
    auto *dialog = new CommonAlertDialog(nullptr);
    dialog->setIcon(QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_warning.svg"));
    dialog->setTitle(title);
    auto *action = new CommonAlertAction(nullptr);
    action->setStyle(CommonAlertAction::Primary);
    action->setTitle(actionTitle);
    if (onClick)
        QObject::connect(action, &CommonAlertAction::actionClicked, action, onClick);
    dialog->addAction(action);
    ScreenUtils::moveToScreenCenterThatCursorIsOn(dialog);
    dialog->show();
    return dialog;
}

bool toastUnlessSwitched(bool changed)
{
    if (!changed)
        QOVRouterToast::show(QStringLiteral("未切换"), QOVRouterToast::Normal, 3.0);
    return changed;
}

} // namespace devtools
