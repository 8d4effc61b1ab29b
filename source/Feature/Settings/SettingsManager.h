#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>

#include "Feature/Settings/SettingsPage.h"

class AudioDeviceChangedDialog;
class SettingsDialog;
class SettingsDialogModel;

// Opens the settings dialog on a page, follows the DAW bridge's mode on the audio page, and
// announces new output devices with the device alert, whose choice it applies to the
// engine. Application singleton; GUI thread only.
class SettingsManager : public QObject
{
    Q_OBJECT

public:
    static SettingsManager *instance();

    explicit SettingsManager(QObject *parent = nullptr);
    ~SettingsManager() override;

    // The argument belongs to the page: the audio page reads it as "show the input-device
    // banner"; the others ignore it. Pass an empty QVariant when there is nothing to say.
    void handleOpenSettings(SettingsPage page, const QVariant &argument = QVariant());
    // A fresh page model and page widget on every call, the page already shown included.
    void showSettingsDialog(SettingsPage page, const QVariant &argument = QVariant());

    // The bridge plug-in was installed: an open common page shows the new state.
    void handleVstInstallChanged();
    void dismissAudioDeviceChangedAlert();

    // The page of the last open; Common before any.
    SettingsPage currentPage() const { return m_currentPage; }
    // Null until first shown and after it was destroyed.
    SettingsDialog *dialog() const;
    AudioDeviceChangedDialog *audioDeviceChangedAlert() const;
    SettingsDialogModel *dialogModel() const { return m_dialogModel; }

public Q_SLOTS:
    void onNotifyDealSignals(SettingsPage type, const QVariant &value);
    void onVstModeChanged(bool isVstMode);
    void onOutputDeviceDidConfirm(const QString &outputDevice);
    // newDevices: the output device names that appeared since the last list; empty when
    // devices only went away.
    void handleAudioDevicePlugInOut(const QSet<QString> &newDevices);
    void showAudioDeviceChangedAlert(const QSet<QString> &newDevices);

private:
    void onCurrentOutputDeviceChanged(const QString &deviceName);

    SettingsPage m_currentPage = SettingsPage::Common;
    // Guarded: both windows may be destroyed behind the manager's back (the alert on close).
    QPointer<SettingsDialog> m_dialog;
    SettingsDialogModel *m_dialogModel = nullptr;
    QPointer<AudioDeviceChangedDialog> m_alert;
    // Confirmed in the alert and asked of the engine; stored once the engine reports it.
    QString m_confirmedOutputDevice;
};
