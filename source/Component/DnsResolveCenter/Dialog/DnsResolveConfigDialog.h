#pragma once

#include <QList>

#include "Component/QOVNetworkEngine/ConfigDialog/ConfigChoiceDialog.h"

// Developer dialog that switches the DNS resolve center's custom resolving on or off. Confirm
// applies the choice at once (the center stores it, so it outlives the program) and reports
// in confirmClicked whether custom resolving was switched. GUI thread only.
class DnsResolveConfigDialog : public ConfigChoiceDialog
{
    Q_OBJECT

public:
    explicit DnsResolveConfigDialog(QWidget *parent = nullptr);

private:
    int currentChoiceIndex() const override;
    bool applyChoice(int index) override;

    // The combo box's entries in order: on, off.
    QList<bool> m_values;
};
