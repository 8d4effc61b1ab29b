#pragma once

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <atomic>

class QThreadPool;
class QTimer;
class VisualAnalytics;

// Records usage events through the analytics client and sends them to the sink: every
// event carries the common properties, flushes run on the service's own pool, every 60 s
// once the first event came and at once for "EnterMainPage".
//
// The sink is configured in the user-defaults file "analytics_ini", group
// "analytics_group": "sink_url_key" holds the sink's address (scheme, host, port; the
// path "/sa" and the query are added here) and "sink_token_key" its access token (the
// built-in token when absent; left out of a plain http address). Without an address events stay
// staged. The same group keeps "first_day_key", the first day of use.
//
// GUI thread only, except event and shutdown, which any thread may call (a crash handler
// does): the event is staged at once, its GUI-thread effects follow on the GUI thread.
class AnalyticsPlugin : public QObject
{
    Q_OBJECT

public:
    static inline const QString stagingFile = QStringLiteral("sensors_staging_file");
    static inline const QString kSettingsFile = QStringLiteral("analytics_ini");
    static inline const QString kSettingsGroup = QStringLiteral("analytics_group");
    static inline const QString kSinkUrlKey = QStringLiteral("sink_url_key");
    static inline const QString kSinkTokenKey = QStringLiteral("sink_token_key");
    static inline const QString kFirstDayKey = QStringLiteral("first_day_key");
    static inline const QString kDefaultSinkToken = QStringLiteral("5b2fa4c1e73d9b06");
    static constexpr int kFlushIntervalMs = 60000;
    static constexpr int kMaxFlushThreads = 5;
    static constexpr int kMaxStagedRecords = 200;

    static AnalyticsPlugin *instance();

    explicit AnalyticsPlugin(QObject *parent = nullptr);
    ~AnalyticsPlugin() override;

    // Sets the client up; false, with the service left off, when the client refuses.
    static bool initSetup();
    // Records the event with its properties merged with the common ones (a common key
    // wins). Does nothing for an empty name or while the service is off; never fails
    // towards the caller.
    static void event(const QString &name, const QHash<QString, QVariant> &properties);
    // Attributes later events to the signed-in user and sets the profile's "user_source".
    static void login();
    // Stops the flushes (waiting for the running ones) and the client; with
    // deleteVisualAnalytics the event viewer goes too. Nothing when the service is off.
    static void shutdown(bool deleteVisualAnalytics);
    static bool hasInitialized();
    static void setInitialized(bool initialized);
    // The developer's event viewer: created on first use with a record file in the
    // "VisualAnalytics" folder; from then on it receives every tracked event.
    static void showVisualAnalyticsDialog();

    // The user-defaults file of the sink settings.
    static QString settingsFilePath();
    // The sink URL with its token; empty when no address is configured. Never log it.
    static QString serverUrl();

    bool inInitSetUp();
    void inEvent(const QString &name, const QHash<QString, QVariant> &properties);
    void inLogin();
    void inSetUserProfile();
    void inShutdown(bool deleteVisualAnalytics);
    void inSetInitialized(bool initialized);
    bool inHasInitialized() const;
    void inShowVisualAnalyticsDialog();
    QHash<QString, QVariant> getCommonParams() const;
    // Queues one flush on the pool.
    void flushSdk();

    // For tests and diagnostics: the flush timer and pool while set up, else null.
    QTimer *flushTimer() const { return m_flushTimer; }
    QThreadPool *flushPool() const { return m_flushPool; }
    VisualAnalytics *visualAnalytics() const { return m_visualAnalytics; }

private:
    // The GUI-thread side of an event: the viewer, the timer, the immediate flush.
    void afterTrack(const QString &name, const QHash<QString, QVariant> &properties);
    // Reads the first day of use, storing today when none is stored yet.
    void rememberFirstDay();

    // Read by event and shutdown on whichever thread calls them.
    std::atomic<bool> m_initialized {false};
    QThreadPool *m_flushPool = nullptr;
    VisualAnalytics *m_visualAnalytics = nullptr;
    QTimer *m_flushTimer = nullptr;
    QDate m_firstDay;
};
