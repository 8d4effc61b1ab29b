#pragma once

#include <QList>

#include "Component/QOVNetworkEngine/ConfigDialog/ConfigChoiceDialog.h"
#include "Component/QOVNetworkEngine/QOVNetworkEngine.h"

// Developer dialog that switches the REST layer between its servers. Confirm applies the
// chosen type to QOVNetworkEngine at once and reports in confirmClicked whether the type was
// switched; neither logout nor restart happen here, the opener reacts to the signals. GUI
// thread only.
class QOVNetworkConfigDialog : public ConfigChoiceDialog
{
    Q_OBJECT

public:
    explicit QOVNetworkConfigDialog(QWidget *parent = nullptr);

private:
    int currentChoiceIndex() const override;
    bool applyChoice(int index) override;

    // The combo box's entries in order: Online, Test, Develop.
    QList<QOVNetworkEngine::ServerType> m_serverTypes;
};
