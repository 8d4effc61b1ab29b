#include "modules/ImClientFrame.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace standin {

ImClientFrame ImClientFrame::read(const QString &text)
{
    const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString type = frame.value(QStringLiteral("type")).toString();
    ImClientFrame result;
    if (type == QLatin1String("logout"))
        result.kind = Kind::Logout;
    if (type != QLatin1String("login"))
        return result;
    result.kind = Kind::Login;
    const QJsonValue appId = frame.value(QStringLiteral("app_id"));
    result.uid = frame.value(QStringLiteral("uid")).toString();
    result.sign = frame.value(QStringLiteral("sign")).toString().toLatin1();
    result.complete = appId.isDouble() && !result.uid.isEmpty() && !result.sign.isEmpty();
    if (result.complete)
        result.appId = static_cast<quint32>(appId.toInteger());
    return result;
}

} // namespace standin
