/*
 * Turns analytics on for the lifetime of one object and parses the staged events back from disk.
 * Both events() and names() go through records(), which reads the whole file anew on each call, so
 * results include events staged since the last one.
 */
#include "SVSStagedAnalytics.h"

#include <QFile>
#include <QJsonDocument>
#include <QStringList>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Platform/Analytics/Sdk.h"

SVSStagedAnalytics::SVSStagedAnalytics()
{
    // The stored sink address has to go before initSetup(), so that the setup starts without one.
    UserDefaults::remove(AnalyticsPlugin::settingsFilePath(), AnalyticsPlugin::kSettingsGroup,
        AnalyticsPlugin::kSinkUrlKey);
    m_on = AnalyticsPlugin::initSetup();
}

SVSStagedAnalytics::~SVSStagedAnalytics()
{
    AnalyticsPlugin::shutdown(true);
}

QList<QJsonObject> SVSStagedAnalytics::records() const
{
    // The file follows the queue off the tracking thread.
    sensors_analytics::Sdk::WaitForStaging();
    QFile file(
        FileManager::getSensorsStagingPath() + QStringLiteral("/") + AnalyticsPlugin::stagingFile);
    QList<QJsonObject> found;
    // A file that cannot be opened counts as no records, not as an error.
    if (!file.open(QIODevice::ReadOnly))
        return found;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // A newline at the end of the file yields an empty last element, which is skipped.
        if (!line.trimmed().isEmpty())
            found.append(QJsonDocument::fromJson(line).object());
    }
    return found;
}

QList<QJsonObject> SVSStagedAnalytics::events(const QString &name) const
{
    QList<QJsonObject> found;
    for (const QJsonObject &record : records()) {
        if (record.value(QStringLiteral("event")).toString() == name)
            found.append(record.value(QStringLiteral("properties")).toObject());
    }
    return found;
}

QStringList SVSStagedAnalytics::names() const
{
    QStringList found;
    for (const QJsonObject &record : records()) {
        const QString name = record.value(QStringLiteral("event")).toString();
        if (!name.isEmpty())
            found.append(name);
    }
    return found;
}
