#include "Test/Unit/Units/Network/TestNetworkConfigUnit.h"

#include "Component/QOVNetworkEngine/ConfigDialog/QOVNetworkConfigDialog.h"
#include "Component/Router/QOVRouter.h"
#include "Component/Router/QOVRouterToast.h"
#include "Test/Unit/Units/Network/ChoiceDialogUnit.h"
#include "Test/Unit/Units/Network/WarningAlert.h"

TestNetworkConfigUnit::TestNetworkConfigUnit(QObject *parent)
    : TestBaseUnit(parent)
{ }

TestNetworkConfigUnit::~TestNetworkConfigUnit()
{
    devtools::dropChoiceDialog(this, m_dialog);
}

void TestNetworkConfigUnit::exec()
{
    showDialog();
}

void TestNetworkConfigUnit::showDialog()
{
    devtools::openOrRaiseChoiceDialog(this, m_dialog);
}

void TestNetworkConfigUnit::onCancelDidClick()
{
    QOVRouterToast::show(QStringLiteral("已取消"), QOVRouterToast::Normal, 3.0);
}

void TestNetworkConfigUnit::onConfirmDidClick(bool changed)
{
    if (!devtools::toastUnlessSwitched(changed))
        return;
    // Requests already made went to the old server: only a restart makes the switch whole.
    devtools::showWarningAlert(QStringLiteral("服务器环境已切换，请退出重启"),
        QStringLiteral("退出"), [] { QOVRouter::instance()->askApplicationExit(); });
}
