#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class QTcpSocket;

// The program's side of the link to the bridge plug-in. So far: the port hand-over through
// the user-defaults file "vst_ini", connecting to the plug-in's local port, and the transport
// front the studio drives while the bridge is active (the host's play state and position,
// and the studio's play, pause and seek requests, which are recorded but not sent yet).
// The static functions: any thread. The rest: GUI thread only.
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

    // A transport request of the studio to the host; position in host samples.
    struct StudioRequest
    {
        QString topic;
        std::optional<qint64> position;
    };

    static inline const QString kSettingsFile = QStringLiteral("vst_ini");
    static inline const QString kSettingsGroup = QStringLiteral("vst_group");
    static inline const QString kPortKey = QStringLiteral("vst_port_key");

    static QOVBridgeService *instance();

    explicit QOVBridgeService(QObject *parent = nullptr);

    // The handed-over port; 0 when none.
    static int readPortFromUserDefaults();
    static void writePortToUserDefaults(int port);

    // Connects to the plug-in on "localhost" at the port; nothing when already connected
    // or for port 0. A connection still being made to another port is given up.
    void setupPluginConnectAction(quint16 port);
    bool isConnected() const;

    static QString settingsFilePath();

    // The engine runs in plug-in mode.
    bool isBridgeActive() const;
    // Seconds; the last host position reported, 0 after every switch of the bridge.
    double playbackProgress() const { return m_playbackProgress; }
    PlayState playState() const { return m_playState; }

    // owner's work runs before the service switches into, resp. out of, the bridge.
    void registerOnPreConnect(const QObject *owner, std::function<void()> work);
    void registerOnPreDisconnect(const QObject *owner, std::function<void()> work);

    // From seconds, or from the host's last position without a usable value (none, < 0,
    // NaN).
    void studioAskPlay(std::optional<double> seconds);
    void studioAskPause();
    void studioAskSeek(double seconds);
    // The requests made so far, oldest first.
    QList<StudioRequest> studioRequests() const { return m_studioRequests; }

    // Where the audio sender's reports of each host block land: a position that moved is
    // stored and announced, as is a new play state.
    void relayProgressUpdate(double seconds);
    void relayPlayStateUpdate(PlayState state);

Q_SIGNALS:
    void bridgeActiveChanged(bool isBridgeActive);
    void playStateChanged(QOVBridgeService::PlayState playState);
    void progressChanged(double sec);
    void requestPauseDuetoConnect();
    void requestPauseDuetoDisconnect();
    void pauseDuetoConnectVstFinished();
    void pauseDuetoDisconnectVstFinished();

private:
    void recordStudioRequest(const QString &topic, std::optional<qint64> position);

    bool m_hasPreConnect = false;
    bool m_hasPreDisconnect = false;
    double m_playbackProgress = 0;
    PlayState m_playState = Stopped;
    // The host's rate and the end of its last played block, as the audio sender will keep
    // them; 48000 and 0 until blocks arrive.
    qint64 m_hostSampleRate = 48000;
    qint64 m_hostPosition = 0;
    QList<StudioRequest> m_studioRequests;

    QTcpSocket *m_socket = nullptr;
    quint16 m_connectingPort = 0;
};
