#pragma once

#include <QObject>
#include <QVariant>

// The settings dialog. For now it only takes the request to open it: it counts it, keeps
// the last page and argument and logs them, until the settings pages land. GUI thread only.
class SettingsManager : public QObject
{
    Q_OBJECT

public:
    enum SettingsPage {
        Common = 1,
        Audio = 2,
        Upgrade = 3,
    };
    Q_ENUM(SettingsPage)

    static SettingsManager *instance();

    explicit SettingsManager(QObject *parent = nullptr);
    ~SettingsManager() override;

    // Opens (or raises) the dialog on the page; the audio page reads the argument as a bool.
    void handleOpenSettings(SettingsPage page, const QVariant &argument = QVariant());

    // The plug-in was installed or updated: the common page, once it exists, refreshes its
    // plug-in state from vstInstallChanged.
    void handleVstInstallChanged();

    int openSettingsCount() const { return m_openSettingsCount; }
    // 0 before the first request.
    int lastPage() const { return m_lastPage; }
    QVariant lastArgument() const { return m_lastArgument; }

Q_SIGNALS:
    void openSettingsRequested(int page, const QVariant &argument);
    void vstInstallChanged();

private:
    int m_openSettingsCount = 0;
    int m_lastPage = 0;
    QVariant m_lastArgument;
};
