/*
 * Feeds named events to the analytics client and manages the client's life: set-up, staging file,
 * flushes, sign-in and shutdown. The public static functions find the singleton and hand over to
 * its methods; event, login and shutdown do nothing until set-up has succeeded. An event is merged
 * with the common parameters and tracked on the caller's thread, then afterTrack continues on the
 * GUI thread, where it feeds the viewer and starts the timer. Timer ticks queue flush jobs on a
 * private pool, which shutdown drains before it stops the client.
 */
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/NetworkPolicy.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/QDateTime/QDateTimeHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Analytics/VisualAnalytics.h"
#include "Component/Plugin/Analytics/internal/AnalyticsVariantText.h"
#include "Component/Plugin/Analytics/internal/FlushRun.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Platform/Analytics/Sdk.h"

namespace {

// Event-data log lines name the properties; their values may identify the user.
QString propertyNames(const QHash<QString, QVariant> &properties)
{
    // QHash has no fixed key order; sorting makes the same set of properties give the same log
    // line.
    QStringList names = properties.keys();
    names.sort();
    return names.join(QLatin1Char(','));
}

sensors_analytics::PropertiesNode toPropertiesNode(const QHash<QString, QVariant> &properties)
{
    sensors_analytics::PropertiesNode node;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const QVariant &value = it.value();
        // The stored type decides, not what the value could be converted to: the number 5 is sent
        // as a number, the text "5" as a string.
        switch (value.typeId()) {
        case QMetaType::Bool:
            node.SetBool(it.key(), value.toBool());
            break;
        case QMetaType::Int:
            node.SetNumber(it.key(), value.toInt());
            break;
        case QMetaType::LongLong:
        case QMetaType::Long: // 64 bits wide on this platform
            node.SetNumber(it.key(), static_cast<qint64>(value.toLongLong()));
            break;
        case QMetaType::Double:
            node.SetNumber(it.key(), value.toDouble());
            break;
        case QMetaType::QString:
            node.SetString(it.key(), value.toString());
            break;
        default:
            // Unsigned integers, floats, containers and invalid values travel as text.
            node.SetString(it.key(), AnalyticsVariantText::toText(value));
            break;
        }
    }
    return node;
}

} // namespace

AnalyticsPlugin *AnalyticsPlugin::instance()
{
    return singletonInstance<AnalyticsPlugin>();
}

AnalyticsPlugin::AnalyticsPlugin(QObject *parent)
    : QObject(parent)
{
    // The timer and the viewer need the GUI thread, whichever thread asked first.
    if (!parent && QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
}

AnalyticsPlugin::~AnalyticsPlugin()
{
    if (m_initialized)
        inShutdown(true);
    // A failed set-up leaves a pool behind, and a shutdown may have kept the viewer, so both are
    // deleted here. inShutdown nulls what it deletes, which makes a repeated delete harmless.
    delete m_flushPool;
    delete m_visualAnalytics;
}

bool AnalyticsPlugin::initSetup()
{
    QOV_LOG_INFO << "sensors sdk init:";
    AnalyticsPlugin *self = instance();
    if (!self)
        return false;
    if (self->m_initialized) {
        // A second set-up would make the client refuse and report a running service as off.
        QOV_LOG_WARN << "sensors sdk is already initialized";
    } else {
        self->m_initialized = self->inInitSetUp();
    }
    QOV_LOG_INFO << "sensors sdk initialized:" << (self->m_initialized ? "true" : "false");
    return self->m_initialized;
}

void AnalyticsPlugin::event(const QString &name, const QHash<QString, QVariant> &properties)
{
    if (name.isEmpty())
        return;
    AnalyticsPlugin *self = instance();
    if (!self)
        return;
    if (!self->m_initialized) {
        QOV_LOG_DEBUG << "analytics event not recorded (service not initialised):" << name
                      << propertyNames(properties);
        return;
    }
    self->inEvent(name, properties);
}

void AnalyticsPlugin::login()
{
    AnalyticsPlugin *self = instance();
    if (self && self->m_initialized)
        self->inLogin();
}

void AnalyticsPlugin::shutdown(bool deleteVisualAnalytics)
{
    AnalyticsPlugin *self = instance();
    if (!self || !self->m_initialized)
        return;
    // The flag goes down before the slow part, so later events and logins are turned away and
    // another shutdown returns at once while flushes are still being waited for.
    self->m_initialized = false;
    if (QThread::currentThread() == self->thread()) {
        self->inShutdown(deleteVisualAnalytics);
        return;
    }
    // The crash handler stops the service from its own thread: the flushes end and the
    // client stops now; the timer and the pool belong to the GUI thread and go there.
    if (QThreadPool *pool = self->m_flushPool)
        pool->waitForDone(-1);
    sensors_analytics::Sdk::Shutdown();
    QMetaObject::invokeMethod(
        self,
        [self, deleteVisualAnalytics] {
            // Set-up may have run again before this queued part gets its turn. The timer and pool
            // then serve the restarted service and must stay.
            if (!self->m_initialized)
                self->inShutdown(deleteVisualAnalytics);
        },
        Qt::QueuedConnection);
}

bool AnalyticsPlugin::hasInitialized()
{
    AnalyticsPlugin *self = instance();
    return self && self->inHasInitialized();
}

void AnalyticsPlugin::setInitialized(bool initialized)
{
    if (AnalyticsPlugin *self = instance())
        self->inSetInitialized(initialized);
}

void AnalyticsPlugin::showVisualAnalyticsDialog()
{
    if (AnalyticsPlugin *self = instance())
        self->inShowVisualAnalyticsDialog();
}

QString AnalyticsPlugin::settingsFilePath()
{
    return PathHelper::appendComponent(FileManager::getUserDefaultsFolderPath(), kSettingsFile);
}

QString AnalyticsPlugin::serverUrl()
{
    const QString path = settingsFilePath();
    const QString address = UserDefaults::getString(path, kSettingsGroup, kSinkUrlKey).trimmed();
    // With no address configured the result is empty, and inInitSetUp passes it to the client like
    // any other.
    if (address.isEmpty())
        return QString();
    // Strict parsing rejects a malformed address, where Qt's default mode would try to correct it.
    QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return address; // the client refuses it, so the failure shows at set-up
    QString token = UserDefaults::getString(path, kSettingsGroup, kSinkTokenKey).trimmed();
    if (token.isEmpty())
        token = kDefaultSinkToken;

    // Trailing slashes go first, so the suffix is joined by exactly one: "/logs//" becomes
    // "/logs/sa", and "/" or an empty path becomes "/sa".
    QString urlPath = url.path();
    while (urlPath.endsWith(QLatin1Char('/')))
        urlPath.chop(1);
    url.setPath(urlPath + QStringLiteral("/sa"));
    QUrlQuery query;
    // Plain http (to this machine only) gets no token: another user may hold the port.
    if (NetworkPolicy::allowsSecrets(url))
        query.addQueryItem(QStringLiteral("token"), token);
    else
        QOV_LOG_WARN << "analytics sink is not https: its access token is left out";
    query.addQueryItem(QStringLiteral("project"), QStringLiteral("default"));
    // This replaces any query the configured address carried, and the next line drops its
    // fragment, so only the parameters added above are sent.
    url.setQuery(query);
    url.setFragment(QString());
    return url.toString(QUrl::FullyEncoded);
}

bool AnalyticsPlugin::inInitSetUp()
{
    QString distinctId = AppInfo::getDeviceID();
    // A device without an id gets a random one. It is not stored here, so the next set-up without
    // a device id draws another.
    if (distinctId.isEmpty())
        distinctId = QUuid::createUuid().toString();
    const QString stagingFolder = FileManager::getSensorsStagingPath();
    const QString stagingPath = PathHelper::appendComponent(stagingFolder, stagingFile);
    QOV_LOG_INFO << "sensors distinct_id:" << distinctId;
    // This has to come before the first event, because getCommonParams compares today with the day
    // loaded here.
    rememberFirstDay();

    const bool ready = sensors_analytics::Sdk::Init(
        stagingPath, serverUrl(), distinctId, false, kMaxStagedRecords);

    // The pool is made even when the client refused to start. The test lets a later attempt use
    // the same pool instead of leaking it.
    if (!m_flushPool) {
        m_flushPool = new QThreadPool();
        m_flushPool->setMaxThreadCount(kMaxFlushThreads);
    }
    if (!ready) {
        QOV_LOG_WARN << "sensors sdk init failed!";
        return false;
    }

    sensors_analytics::Sdk::EnableLog(true);
    sensors_analytics::Sdk::AppendRecordsToDisk(true);
    FileManager::makeSureFolderExists(stagingFolder);
    if (QFile::exists(stagingPath)) {
        QOV_LOG_INFO << "sensors staging_file existed.";
    } else {
        QFile file(stagingPath);
        // The permissions apply only when open creates the file, so an existing staging file keeps
        // the ones it has. The folder must exist by now, since open does not create it.
        if (file.open(QIODevice::WriteOnly | QIODevice::Text, PrivateFolder::kFilePermissions)) {
            QOV_LOG_INFO << "sensors staging_file created.";
            file.close();
        } else {
            // This is only logged: the client has already accepted its set-up, so the service
            // still counts as initialized.
            QOV_LOG_WARN << "failed to create sensors staging_file.";
        }
    }

    // The timer is created but not started; afterTrack starts it with the first event, so no flush
    // is queued while there is nothing to send.
    if (!m_flushTimer) {
        m_flushTimer = new QTimer(this);
        m_flushTimer->setInterval(kFlushIntervalMs);
        connect(m_flushTimer, &QTimer::timeout, this, &AnalyticsPlugin::flushSdk);
    }
    return true;
}

void AnalyticsPlugin::inEvent(const QString &name, const QHash<QString, QVariant> &properties)
{
    if (name.isEmpty())
        return;
    QHash<QString, QVariant> merged = properties;
    const QHash<QString, QVariant> common = getCommonParams();
    // Common parameters win over the event's own: a property named "uid" in the event is replaced
    // by the signed-in user's id.
    for (auto it = common.cbegin(); it != common.cend(); ++it)
        merged.insert(it.key(), it.value());

    QOV_LOG_INFO << "sensors event data:" << name << propertyNames(merged);
    // The client is thread-safe: the record is staged before this returns, also when a
    // crash handler sends it from its own thread.
    sensors_analytics::Sdk::Track(name, toPropertiesNode(merged));
    // The viewer and the timer belong to this object's thread, so the rest is queued there. The
    // lambda holds copies of the name and properties, because the caller's references may be gone
    // when it runs.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, name, merged] { afterTrack(name, merged); }, Qt::QueuedConnection);
        return;
    }
    afterTrack(name, merged);
}

void AnalyticsPlugin::afterTrack(const QString &name, const QHash<QString, QVariant> &properties)
{
    if (!m_initialized)
        return; // shut down in the meantime
    if (m_visualAnalytics)
        m_visualAnalytics->enqueue(name, properties);
    // A running timer is left alone. Calling start again would restart its interval, and a steady
    // stream of events could then put off the flush without end.
    if (m_flushTimer && !m_flushTimer->isActive())
        m_flushTimer->start();
    // This event is flushed at once instead of waiting for the next tick.
    if (name == QLatin1String("EnterMainPage"))
        flushSdk();
}

void AnalyticsPlugin::inLogin()
{
    const QString uid = UserPlugin::instance() ? UserPlugin::instance()->getUid() : QString();
    if (!sensors_analytics::Sdk::Login(uid))
        QOV_LOG_WARN << "sensors login refused: nobody is signed in";
    // The profile is set whether or not the login was accepted.
    inSetUserProfile();
}

void AnalyticsPlugin::inSetUserProfile()
{
    const QString channel = AppInfo::instance() ? AppInfo::instance()->channel() : QString();
    sensors_analytics::Sdk::ProfileSetOnceString(QStringLiteral("user_source"), channel);
    QOV_LOG_INFO << "ProfileSetOnce - user_source:" << channel;
}

void AnalyticsPlugin::inShutdown(bool deleteVisualAnalytics)
{
    // The order matters: the timer stops first so that no tick queues another flush, then running
    // flushes are waited for, and only then does the client they use stop. The null tests allow a
    // call after a partial set-up or an earlier shutdown.
    if (m_flushTimer)
        m_flushTimer->stop();
    // -1 means no time limit, so the calling thread blocks until the last queued flush has ended.
    if (m_flushPool)
        m_flushPool->waitForDone(-1);
    delete m_flushTimer;
    m_flushTimer = nullptr;
    // Every flush has ended, so the pool can go now rather than at the next event-loop turn.
    delete m_flushPool;
    m_flushPool = nullptr;
    sensors_analytics::Sdk::Shutdown();
    if (deleteVisualAnalytics) {
        delete m_visualAnalytics;
        // Nulling the pointer keeps afterTrack off the deleted viewer and makes the next show
        // request create a new one.
        m_visualAnalytics = nullptr;
    }
}

void AnalyticsPlugin::inSetInitialized(bool initialized)
{
    // Only the flag changes: no client, timer or pool is started or stopped here.
    m_initialized = initialized;
}

bool AnalyticsPlugin::inHasInitialized() const
{
    return m_initialized;
}

void AnalyticsPlugin::inShowVisualAnalyticsDialog()
{
    // One viewer, and with it one record file, serves all later calls until shutdown deletes it.
    // The timestamp in the file name keeps the records of successive viewers apart. It can be
    // opened before set-up, but receives events only while the service is initialized.
    if (!m_visualAnalytics) {
        const QString folder = FileManager::getVisualAnalyticsPath();
        FileManager::makeSureFolderExists(folder);
        const QString recordPath = PathHelper::appendComponent(folder,
            QStringLiteral("visual_analytics_%1.txt")
                .arg(QDateTimeHelper::constructCurrTimestampStr()));
        m_visualAnalytics = new VisualAnalytics(recordPath, this);
    }
    m_visualAnalytics->showVisualAnalyticsDialog();
}

QHash<QString, QVariant> AnalyticsPlugin::getCommonParams() const
{
    AppInfo *appInfo = AppInfo::instance();
    UserPlugin *user = UserPlugin::instance();
    // The values are read anew for each event, so a sign-in shows from the next event on. A
    // missing singleton gives empty strings, which keeps the set of keys the same. "$is_first_day"
    // is true on the stored first day and false from the day after.
    return {
        {QStringLiteral("uid"), user ? user->getUid() : QString()},
        {QStringLiteral("device_id"), AppInfo::getDeviceID()},
        {QStringLiteral("app_version"), appInfo ? appInfo->version() : QString()},
        {QStringLiteral("os"), AppInfo::getOSName()},
        {QStringLiteral("os_version"), AppInfo::getSysInfo()},
        {QStringLiteral("channel"), appInfo ? appInfo->channel() : QString()},
        {QStringLiteral("$is_first_day"),
            m_firstDay.isValid() && QDate::currentDate() == m_firstDay},
    };
}

void AnalyticsPlugin::flushSdk()
{
    // Each call queues a separate job and returns at once; jobs beyond the pool's thread limit
    // wait their turn. Without a pool, before set-up or after shutdown, nothing happens.
    if (m_flushPool)
        m_flushPool->start(new FlushRun());
}

void AnalyticsPlugin::rememberFirstDay()
{
    const QString path = settingsFilePath();
    m_firstDay = QDate::fromString(
        UserDefaults::getString(path, kSettingsGroup, kFirstDayKey), Qt::ISODate);
    // A missing or unreadable date counts as a first run: today is taken and written back, so
    // later starts read the same day and do not move it.
    if (!m_firstDay.isValid()) {
        m_firstDay = QDate::currentDate();
        UserDefaults::setString(
            path, kSettingsGroup, kFirstDayKey, m_firstDay.toString(Qt::ISODate));
    }
}
