#include "Platform/IMKit/internal/ImFrame.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

namespace {

bool readInt(const QJsonValue &value, int lowest, int highest, int *out)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::floor(number) || number < lowest
        || number > highest)
        return false;
    *out = static_cast<int>(number);
    return true;
}

// Absent is fine (empty); anything but a string of sane length is not.
bool readText(const QJsonObject &object, const char *key, QString *out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return true;
    if (!value.isString() || value.toString().size() > ImFrame::kMaxTextChars)
        return false;
    *out = value.toString();
    return true;
}

bool readElements(const QJsonValue &value, QList<ImFrame::Element> *elements, QString *error)
{
    if (!value.isArray()) {
        *error = QStringLiteral("\"elements\" is not an array");
        return false;
    }
    const QJsonArray array = value.toArray();
    if (array.size() > ImFrame::kMaxElements) {
        *error = QStringLiteral("%1 elements, more than %2")
                     .arg(array.size())
                     .arg(ImFrame::kMaxElements);
        return false;
    }
    elements->reserve(array.size());
    for (const QJsonValue &entry : array) {
        const QJsonObject object = entry.toObject();
        ImFrame::Element element;
        if (!entry.isObject()
            || !readInt(object.value(QLatin1String("type")), 0, 0xFFFF, &element.type)) {
            *error = QStringLiteral("an element without a type number");
            return false;
        }
        const QJsonValue data = object.value(QLatin1String("data"));
        if (!data.isUndefined()) {
            if (!data.isString()) {
                *error = QStringLiteral("an element whose data is no text");
                return false;
            }
            const auto decoded = QByteArray::fromBase64Encoding(
                data.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded) {
                *error = QStringLiteral("an element whose data is not base64");
                return false;
            }
            element.data = *decoded;
        }
        elements->append(element);
    }
    return true;
}

} // namespace

bool ImFrame::read(const QByteArray &utf8, ServerFrame *frame, QString *error)
{
    if (utf8.size() > kMaxFrameBytes) {
        *error = QStringLiteral("frame of %1 bytes, more than %2")
                     .arg(utf8.size())
                     .arg(kMaxFrameBytes);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QStringLiteral("frame is no JSON object");
        return false;
    }
    const QJsonObject object = document.object();
    const QString type = object.value(QLatin1String("type")).toString();
    ServerFrame result;
    if (type == QLatin1String("hello")) {
        result.kind = Kind::Hello;
    } else if (type == QLatin1String("kicked")) {
        result.kind = Kind::Kicked;
    } else if (type == QLatin1String("sig_expired")) {
        result.kind = Kind::SigExpired;
    } else if (type == QLatin1String("login")) {
        result.kind = Kind::Login;
        if (!readInt(object.value(QLatin1String("code")), INT_MIN, INT_MAX, &result.code)
            || !readText(object, "message", &result.message)) {
            *error = QStringLiteral("login answer without a code number or with a bad message");
            return false;
        }
    } else if (type == QLatin1String("msg")) {
        result.kind = Kind::Message;
        if (!readText(object, "id", &result.messageId)
            || !readText(object, "from", &result.sender)) {
            *error = QStringLiteral("message with a bad id or sender");
            return false;
        }
        if (!readElements(object.value(QLatin1String("elements")), &result.elements, error))
            return false;
    } else {
        *error = QStringLiteral("unknown frame type");
        return false;
    }
    *frame = result;
    return true;
}

QByteArray ImFrame::loginFrame(quint32 appId, const QString &uid, const QString &sign)
{
    const QJsonObject object {{QStringLiteral("type"), QStringLiteral("login")},
        {QStringLiteral("app_id"), qint64(appId)}, {QStringLiteral("uid"), uid},
        {QStringLiteral("sign"), sign}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray ImFrame::logoutFrame()
{
    return QJsonDocument(QJsonObject {{QStringLiteral("type"), QStringLiteral("logout")}})
        .toJson(QJsonDocument::Compact);
}
