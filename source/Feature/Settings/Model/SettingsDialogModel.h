#pragma once

#include <QObject>
#include <QVariant>

#include "Feature/Settings/SettingsPage.h"

class QWidget;
class SettingsBaseModel;

// Owns the model of the page on show and relays its signal. GUI thread only.
class SettingsDialogModel : public QObject
{
    Q_OBJECT

public:
    // Takes the agent (may be null); connects nothing.
    explicit SettingsDialogModel(SettingsBaseModel *agent = nullptr);
    ~SettingsDialogModel() override;

    // Takes the new agent and deletes the previous one at once.
    void setSettingAgent(SettingsBaseModel *agent);
    SettingsBaseModel *settingAgent() const { return m_agent; }

    // The agent's page for the argument; null (and a warning) without an agent.
    QWidget *getCurrentPage(const QVariant &argument);
    void updateSetting();

Q_SIGNALS:
    void notifyDealSignals(SettingsPage type, const QVariant &value);

public Q_SLOTS:
    void notifyModeChanged() { }

private:
    SettingsBaseModel *m_agent = nullptr;
};
