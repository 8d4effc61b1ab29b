#pragma once

#include <QPointer>

#include "Feature/Settings/Model/SettingsBaseModel.h"

class QWidget;
class SettingsUpgradePage;

// Hands out the update page. The check a click starts is held by UserUpgradeCheck, so it
// outlives this model (a page switch or closing the dialog ends no check). GUI thread only.
class SettingsUpgradePageModel : public SettingsBaseModel
{
    Q_OBJECT

public:
    explicit SettingsUpgradePageModel(QWidget *parentWidget = nullptr);
    ~SettingsUpgradePageModel() override;

public Q_SLOTS:
    // The page, made on the first call; the argument is not read.
    QWidget *areaWidget(const QVariant &argument) override;

    void onUpgradeDidConfirm();

private:
    QPointer<SettingsUpgradePage> m_page;
};
