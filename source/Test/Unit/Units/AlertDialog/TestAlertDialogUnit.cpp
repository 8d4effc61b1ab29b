#include "Test/Unit/Units/AlertDialog/TestAlertDialogUnit.h"

#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Component/Router/QOVRouterToast.h"

namespace {

constexpr double kToastSec = 3.0;

CommonAlertAction *toastingAction(
    const QString &title, CommonAlertAction::Style style, const QString &toast)
{
    auto *action = new CommonAlertAction(nullptr);
    action->setStyle(style);
    action->setTitle(title);
    QObject::connect(action, &CommonAlertAction::actionClicked, action,
        [toast] { QOVRouterToast::show(toast, QOVRouterToast::Normal, kToastSec, nullptr); });
    return action;
}

} // namespace

TestAlertDialogUnit::TestAlertDialogUnit(QObject *parent)
    : TestBaseUnit(parent)
{ }

void TestAlertDialogUnit::exec()
{
    auto *dialog = new CommonAlertDialog(nullptr);
    dialog->setTitle(QStringLiteral("Test Title"));
    dialog->setMessage(QStringLiteral("Test XXXXXXXXXXXXXXX").repeated(6));
    dialog->setIcon(QStringLiteral(":/res/Base/UIkit/Common/Dialog/dialog_vst.svg"));
    // The later size holds; both calls stay to show that.
    dialog->setIconSize(QSize(64, 64));
    dialog->setIconSize(QSize(44, 44));
    dialog->addAction(toastingAction(
        QStringLiteral("取消"), CommonAlertAction::Secondary, QStringLiteral("Cancel Clicked")));
    dialog->addAction(toastingAction(
        QStringLiteral("确认"), CommonAlertAction::Primary, QStringLiteral("Confirm Clicked")));
    dialog->show();
}
