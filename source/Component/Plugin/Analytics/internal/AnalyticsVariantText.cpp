#include "Component/Plugin/Analytics/internal/AnalyticsVariantText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

QString AnalyticsVariantText::toText(const QVariant &value)
{
    if (!value.isValid())
        return QString();
    const int type = value.typeId();
    // Containers first: QVariant gives a list its text only when it holds one element.
    const bool container = type == QMetaType::QVariantList || type == QMetaType::QStringList
        || type == QMetaType::QVariantMap || type == QMetaType::QVariantHash;
    if (!container && value.canConvert<QString>())
        return value.toString();
    const QJsonValue json = QJsonValue::fromVariant(value);
    if (json.isArray())
        return QString::fromUtf8(QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact));
    if (json.isObject())
        return QString::fromUtf8(QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact));
    return json.toVariant().toString();
}
