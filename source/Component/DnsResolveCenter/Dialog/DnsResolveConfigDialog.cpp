#include "Component/DnsResolveCenter/Dialog/DnsResolveConfigDialog.h"

#include <QStringList>

#include "Component/DnsResolveCenter/NetworkDnsResolveCenter.h"

DnsResolveConfigDialog::DnsResolveConfigDialog(QWidget *parent)
    : ConfigChoiceDialog(
        "DnsResolveConfigDialog", tr("是否切换Dns 本地解析"), tr("解析状态 :"), parent)
    , m_values {true, false}
{
    QStringList entries;
    for (bool value : std::as_const(m_values))
        entries.append(value ? tr("打开") : tr("关闭"));
    setChoices(entries);
}

int DnsResolveConfigDialog::currentChoiceIndex() const
{
    NetworkDnsResolveCenter *center = NetworkDnsResolveCenter::instance();
    // No center (teardown): the first entry.
    return center ? m_values.indexOf(center->customResolveEnabled()) : -1;
}

bool DnsResolveConfigDialog::applyChoice(int index)
{
    NetworkDnsResolveCenter *center = NetworkDnsResolveCenter::instance();
    if (!center)
        return false;
    const bool value = m_values.at(index);
    // Re-reads the stored flag, so a change made elsewhere since the dialog opened counts.
    if (value == center->customResolveEnabled())
        return false;
    center->setCustomResolveEnabled(value);
    return true;
}
