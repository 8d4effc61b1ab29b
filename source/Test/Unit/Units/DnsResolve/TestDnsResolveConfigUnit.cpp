/*
 * Opens a choice dialog through the shared devtools helpers and answers its outcome with a toast
 * or an alert. This class does not assign m_dialog after initialization itself; it passes the
 * member to the helpers that open and drop the dialog.
 */
#include "Test/Unit/Units/DnsResolve/TestDnsResolveConfigUnit.h"

#include "Component/DnsResolveCenter/Dialog/DnsResolveConfigDialog.h"
#include "Component/Router/QOVRouterToast.h"
#include "Test/Unit/Units/Network/ChoiceDialogUnit.h"
#include "Test/Unit/Units/Network/WarningAlert.h"

TestDnsResolveConfigUnit::TestDnsResolveConfigUnit(QObject *parent)
    : TestBaseUnit(parent)
{ }

TestDnsResolveConfigUnit::~TestDnsResolveConfigUnit()
{
    devtools::dropChoiceDialog(this, m_dialog);
}

void TestDnsResolveConfigUnit::exec()
{
    showDialog();
}

void TestDnsResolveConfigUnit::showDialog()
{
    devtools::openOrRaiseChoiceDialog(this, m_dialog);
}

void TestDnsResolveConfigUnit::dismissDialog()
{
    // Null when no dialog has been opened, and then there is nothing to close.
    if (m_dialog)
        m_dialog->close();
}

void TestDnsResolveConfigUnit::onCancelDidClick()
{
    QOVRouterToast::show(QStringLiteral("已取消"), QOVRouterToast::Normal, 3.0);
}

void TestDnsResolveConfigUnit::onConfirmDidClick(bool changed)
{
    // A false result ends the handler here, so the alert appears just for a switch the helper
    // confirms.
    if (!devtools::toastUnlessSwitched(changed))
        return;
    // The new setting is in force already; the action only closes the alert.
    devtools::showWarningAlert(QStringLiteral("DNS 解析 已切换"), QStringLiteral("退出"), {});
}
