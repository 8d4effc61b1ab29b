#pragma once

#include <QObject>
#include <QVariant>

#include "Feature/Settings/SettingsPage.h"

class QWidget;

// The model behind one settings page. It keeps the widget it hands out until the dialog's
// scroll area takes it. GUI thread only.
class SettingsBaseModel : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~SettingsBaseModel() override = default;

public Q_SLOTS:
    // The page widget to show for the opening call's argument.
    virtual QWidget *areaWidget(const QVariant &argument) = 0;
    virtual void switchViewMode(bool mode) { Q_UNUSED(mode) }
    // Refreshes the page from the current state.
    virtual void updateSetting() { }

Q_SIGNALS:
    void notifyDealSignals(SettingsPage type, const QVariant &value);
};
