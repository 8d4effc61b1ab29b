#include "Component/Plugin/Analytics/AnalyticsPlugin.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "Base/Core/Log/QOVLog.h"

void AnalyticsPlugin::event(const QString &name, const QHash<QString, QVariant> &properties)
{
    if (name.isEmpty())
        return;
    // The service is not initialised: nothing is recorded.
    const QByteArray json
        = QJsonDocument(QJsonObject::fromVariantHash(properties)).toJson(QJsonDocument::Compact);
    QOV_LOG_DEBUG << "analytics event not recorded (service not initialised):" << name
                  << QString::fromUtf8(json);
}
