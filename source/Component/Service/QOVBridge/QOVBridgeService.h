#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class AudioSender;
class QWidget;
class QOVvstClientThread;
namespace qovvst {
class QOVvstMsg;
}

// The program's end of the link to the bridge plug-in: the port hand-over through the
// user-defaults file "vst_ini", one connection on the socket thread, the switch of the engine
// into and out of plug-in mode, the project exchange, the studio's play, pause and seek
// requests to the host, and the host's blocks handed to the audio sender.
// The static functions and sendQOVvstMsg: any thread. handleQOVvstMsg: the socket thread.
// The rest: GUI thread only.
class QOVBridgeService : public QObject
{
    Q_OBJECT

public:
    // The host's play state as the plug-in reports it.
    enum PlayState : qint32 {
        Stopped = 0,
        // Playback requested by the studio.
        Playing = 1,
        // The DAW itself plays.
        HostPlaying = 2,
    };
    Q_ENUM(PlayState)

    static inline const QString kSettingsFile = QStringLiteral("vst_ini");
    static inline const QString kSettingsGroup = QStringLiteral("vst_group");
    static inline const QString kPortKey = QStringLiteral("vst_port_key");
    // The application version of the last launch that considered offering the plug-in.
    static inline const QString kLaunchVersionKey = QStringLiteral("vst_launch_version_key");

    // The check operations return these as integers; Installed is NoNeedToInstall.
    enum class InstallCheckResult : int {
        NoNeedToInstall = 0,
        NotInstalled = 1,
        LowerVersionInstalled = 2,
        Installed = 0,
    };
    // An installed "version" file longer than this is not read.
    static constexpr qint64 kMaxVersionFileBytes = 64;

    static QOVBridgeService *instance();

    // Starts the socket thread and returns once it can take requests.
    explicit QOVBridgeService(QObject *parent = nullptr);
    ~QOVBridgeService() override;

    // The handed-over port; 0 when none.
    static int readPortFromUserDefaults();
    static void writePortToUserDefaults(int port);
    static QString settingsFilePath();

    // Connects to the plug-in on 127.0.0.1; nothing while connected, while this port is
    // still being tried, or for port 0.
    void setupPluginConnectAction(quint16 port);
    // Drops the current link (the leaving steps run) and connects anew: to 127.0.0.1 when
    // `host` is a loopback host (a name or address of this machine), else not at all.
    void connectToHost(const QString &host, quint16 port);
    bool isConnected() const;
    // The plug-in's port; 0 when not connected.
    quint16 port() const;

    // The engine runs in plug-in mode.
    bool isBridgeActive() const;

    // Frames and sends one message; lost when there is no link. Any thread.
    void sendQOVvstMsg(const qovvst::QOVvstMsg &message);
    // Dispatches one message of the plug-in by its topic. Socket thread.
    void handleQOVvstMsg(const qovvst::QOVvstMsg &message);

    // From seconds, or from the host's last position without a usable value (none, < 0,
    // NaN).
    void studioAskPlay(std::optional<double> seconds);
    void studioAskPause();
    // A position that is not finite is not sent.
    void studioAskSeek(double seconds);

    // Seconds; the last host position reported, 0 after every switch of the bridge.
    double playbackProgress() const { return m_playbackProgress; }
    // Stopped once the link is lost.
    PlayState playState() const { return m_playState; }

    // owner's work runs before the service switches into, resp. out of, the bridge; the
    // switch goes on once every owner still alive has done its work.
    void registerOnPreConnect(const QObject *owner, std::function<void()> work);
    void registerOnPreDisconnect(const QObject *owner, std::function<void()> work);

    // Where the audio sender's reports of each host block land: a position that moved is
    // stored and announced, as is a new play state.
    void relayProgressUpdate(double seconds);
    void relayPlayStateUpdate(PlayState state);

    // Installation of the plug-in bundle into "~/.lv2" and of the launcher link the plug-in
    // starts the program through. GUI thread only, except the static ones: any thread.
    // Points the link "~/QOV_Studio/bin/QOV Studio" at the running executable.
    bool installVstEnv();
    // installVstEnv, then the bundle, swapped in whole: a host looking at "~/.lv2" finds the
    // old bundle or the new one, never both, never a part. True when the bundle is in.
    bool installVst();
    // installVst, then the success toast or the retry dialog.
    void installVSTAndInformUserResult();
    // Refreshes the launcher link; offers installing or updating once per application version.
    // The question while it is open (it deletes itself when answered); null when none is due.
    QWidget *askUserForInstallingVST();
    // Toast, analytics event and a cancel/retry dialog.
    void askUserForRetryOnInstallFailed(const QString &reason);
    // InstallCheckResult values. installedVersion is filled only when the files are present.
    int checkOnceStartAskInstallation(QString &installedVersion);
    int checkNeedInstallVst(QString &installedVersion) const;
    // The launcher link (to an existing target) and the installed bundle are both there.
    bool checkVstFileExists() const;
    // The plug-in of this build is newer than the installed one.
    bool checkVstVersion(QString &installedVersion) const;
    // b is a greater three-part version than a; compared part by part.
    static bool compareVersion(const QString &a, const QString &b);
    static QString readLaunchVersionFromUserDefaults();
    static void writeLaunchVersionToUserDefaults(const QString &version);

    // "<resources>/lv2/QOVBridge.lv2" beside the program, unless set otherwise.
    QString bundledVstPath() const;
    // Tests install a bundle of their own; empty restores the default.
    void setBundledVstPath(const QString &path) { m_bundledVstPath = path; }
    static QString installedVstPath();
    static QString launcherLinkPath();
    // The installed bundle's "version" file, trimmed; empty when missing or too long.
    static QString readInstalledVstVersion();

    // The socket thread; tests listen to what is sent through it.
    QOVvstClientThread *clientThread() const { return m_clientThread; }
    AudioSender *audioSender() const { return m_audioSender.get(); }

public Q_SLOTS:
    void onPauseDuetoConnectFinished();
    void onPauseDuetoDisconnectFinished();
    void onVstGetCurrentProject();
    void onVstOpenByteArrayProject(const std::string &data);

Q_SIGNALS:
    void bridgeActiveChanged(bool isBridgeActive);
    void playStateChanged(QOVBridgeService::PlayState playState);
    void progressChanged(double sec);
    void requestPauseDuetoConnect();
    void requestPauseDuetoDisconnect();
    void pauseDuetoConnectVstFinished();
    void pauseDuetoDisconnectVstFinished();
    void bridgeGetCurrentProjectAsked();
    void bridgeOpenByteArrayProjectAsked(const std::string &data);

private:
    // One direction of the switch: the owners whose work is still running.
    struct Switch
    {
        void (QOVBridgeService::*request)() = nullptr;
        void (QOVBridgeService::*finished)() = nullptr;
        void (QOVBridgeService::*finish)() = nullptr;
        QList<QPointer<const QObject>> owners;
        QSet<const QObject *> pending;
        bool running = false;
    };

    template <typename Message>
    void handleConcreteQOVvstMsg(const Message &message);

    void registerWork(Switch &direction, const QObject *owner, std::function<void()> work);
    // Emits the request to the live owners, or finishes at once without any.
    void beginSwitch(Switch &direction);
    void ownerDone(Switch &direction, const QObject *owner);
    // A host block's report, as the audio sender emits it.
    void noteHostPlayState(PlayState state);
    void noteHostProgress(double seconds);
    // Hands what was noted to the relay steps, then pauses the next position's delivery
    // briefly; GUI thread.
    void deliverHostReports();
    void postHostReports();
    // A modal two-button alert; its accepting button installs once the alert is gone.
    QWidget *showInstallAlert(const QString &name, const QString &icon, const QString &title,
        const QString &declineTitle, std::function<void()> declined, const QString &acceptTitle);
    void onClientConnected();
    void onClientDisconnected();
    qint64 hostSampleRate() const;

    Switch m_connectSwitch;
    Switch m_disconnectSwitch;
    QOVvstClientThread *m_clientThread = nullptr;
    std::unique_ptr<AudioSender> m_audioSender;
    double m_playbackProgress = 0;
    PlayState m_playState = Stopped;

    // The host's reports reach the GUI thread one pending update at a time: every change
    // of play state in order, each with the position of its block, then the latest values.
    // Positions in between only move the progress on, which the latest one does too.
    struct StateChange
    {
        PlayState state = Stopped;
        std::optional<double> seconds;
    };
    QMutex m_reportMutex;
    QList<StateChange> m_stateChanges;
    std::optional<PlayState> m_lastNotedState;
    std::optional<PlayState> m_latestState;
    std::optional<double> m_latestSeconds;
    bool m_reportPosted = false;
    // Set by a delivery, cleared when m_reportPause ends.
    bool m_reportsHeld = false;
    QTimer m_reportPause;

    QString m_bundledVstPath;
};
