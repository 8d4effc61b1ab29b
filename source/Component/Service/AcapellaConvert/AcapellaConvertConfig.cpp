/*
 * Reads the service's queue figures from JSON and estimates the conversion time from them.
 */
#include "Component/Service/AcapellaConvert/AcapellaConvertConfig.h"

double AcapellaConvertConfig::processTime(double durationSec) const
{
    // At rate 4, a vocal of 60 seconds takes 15.
    return durationSec / rate;
}

AcapellaConvertConfig AcapellaConvertConfig::fromData(const QJsonObject &data)
{
    AcapellaConvertConfig config;
    config.version = data.value(QStringLiteral("version")).toString();
    // Without a "queue" object, level, time and rate all read as 0.
    const QJsonObject queue = data.value(QStringLiteral("queue")).toObject();
    config.level = queue.value(QStringLiteral("level")).toInt();
    config.time = queue.value(QStringLiteral("time")).toDouble();
    config.rate = queue.value(QStringLiteral("rate")).toDouble();
    return config;
}
