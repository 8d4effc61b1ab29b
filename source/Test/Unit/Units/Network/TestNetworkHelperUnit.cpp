#include "Test/Unit/Units/Network/TestNetworkHelperUnit.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QUrl/QUrlHelper.h"

namespace {

// ".test" is reserved: the URL is only parsed, never requested.
const char *const kUrl
    = "https://query-helper.qovstudio.test/?id=12&check=true&name=lily&height=1.8&weight=65.23";

const char *boolText(bool value)
{
    return value ? "true" : "false";
}

} // namespace

TestNetworkHelperUnit::TestNetworkHelperUnit(QObject *parent)
    : TestBaseUnit(parent)
{ }

void TestNetworkHelperUnit::exec()
{
    const QString url = QString::fromLatin1(kUrl);
    QOV_LOG_DEBUG << "map = " << QUrlHelper::getQueryKeyValuePairs(url);
    QOV_LOG_DEBUG << "id = " << QUrlHelper::findQueryIntValue(url, QStringLiteral("id"), 0);
    QOV_LOG_DEBUG << "check = "
                  << boolText(QUrlHelper::findQueryBoolValue(url, QStringLiteral("check"), false));
    QOV_LOG_DEBUG << "name = "
                  << QUrlHelper::findQueryStringValue(url, QStringLiteral("name"), QString());
    QOV_LOG_DEBUG << "height = "
                  << QUrlHelper::findQueryFloatValue(url, QStringLiteral("height"), 0.0f);
    QOV_LOG_DEBUG << "weight = "
                  << QUrlHelper::findQueryDoubleValue(url, QStringLiteral("weight"), 0.0);

    QOV_LOG_DEBUG << "id = "
                  << QUrlHelper::findQueryValue<int>(url, QStringLiteral("id")).value<int>();
    QOV_LOG_DEBUG << "check = "
                  << boolText(
                         QUrlHelper::findQueryValue<bool>(url, QStringLiteral("check")).toBool());
    QOV_LOG_DEBUG << "name = "
                  << QUrlHelper::findQueryValue<QString>(url, QStringLiteral("name")).toString();
    QOV_LOG_DEBUG << "height = "
                  << QUrlHelper::findQueryValue<float>(url, QStringLiteral("height")).toFloat();
    QOV_LOG_DEBUG << "weight = "
                  << QUrlHelper::findQueryValue<double>(url, QStringLiteral("weight")).toDouble();
}
