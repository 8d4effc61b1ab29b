#include "Feature/Login/Widgets/AreaCode/AreaCodeProjector.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>

#include <algorithm>

#include "Base/Core/Log/QOVLog.h"

namespace {

bool isCallingCode(const QString &code)
{
    // The table gives AnyTerritory (the C and POSIX locales) "0": no territory, no code.
    if (code.isEmpty() || code == QLatin1String("0"))
        return false;
    return std::all_of(code.cbegin(), code.cend(),
        [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

AreaCodeProjector::AreaCodeProjector(QObject *parent)
    : QObject(parent)
{ }

QString AreaCodeProjector::areaCodeOfSystemLocale() const
{
    return areaCodeOfLocale(QLocale::system());
}

QString AreaCodeProjector::areaCodeOfLocale(const QLocale &locale, const QString &tablePath)
{
    QOV_LOG_DEBUG << "lang =" << locale.language();
    QOV_LOG_DEBUG << "country =" << locale.territory();
    QOV_LOG_DEBUG << "name =" << locale.name();
    return areaCodeOfTerritory(locale.territory(), tablePath);
}

QString AreaCodeProjector::areaCodeOfTerritory(
    QLocale::Territory territory, const QString &tablePath)
{

    QFile file(tablePath);
    if (!file.open(QIODevice::ReadOnly))
        return kFallbackAreaCode;

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        QOV_LOG_WARN << "System Local Area Code Json Parse Error!" << error.errorString();
        return kFallbackAreaCode;
    }

    const QMetaEnum countries = QMetaEnum::fromType<QLocale::Country>();
    const char *key = countries.valueToKey(static_cast<int>(territory));
    if (!key)
        return kFallbackAreaCode;
    const QJsonObject table = document.object();
    const QString code = table.value(QLatin1String(key)).toString();
    if (!isCallingCode(code))
        return kFallbackAreaCode;
    QOV_LOG_DEBUG << "System Local Area Code =" << code;
    return code;
}
