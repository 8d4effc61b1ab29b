// The hand-over files a later instance leaves for the running one (bridge port, sign-in
// links, file to open), read where the program reads them.
#include <QSet>
#include <QSettings>
#include <QVariant>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "Feature/Create/CreateConfig.h"
#include "support/FuzzSupport.h"

namespace {

// What QSettings makes of a value without streaming it in: text, a list of such, or
// one of its plain "@" forms (@ByteArray, @Rect, @Size, @Point, @Invalid).
bool isPlainValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::QString:
    case QMetaType::QStringList:
    case QMetaType::QByteArray:
    case QMetaType::QRect:
    case QMetaType::QSize:
    case QMetaType::QPoint:
        return true;
    case QMetaType::QVariantList:
        for (const QVariant &item : value.toList()) {
            if (!isPlainValue(item))
                return false;
        }
        return true;
    default:
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qovfuzz::bytes(data, size);
    const QSet<QString> paths {QOVBridgeService::settingsFilePath(),
        LoginPlugin::settingsFilePath(), CreateConfig::settingsFilePath()};
    for (const QString &path : paths)
        qovfuzz::writeSettingsFile(path, bytes);

    QOVBridgeService::readPortFromUserDefaults();
    LoginPlugin::readGoogleUrlFromUserDefaults();
    LoginPlugin::readEmailUrlFromUserDefaults();
    CreateConfig::readQuickOpenLinkFromUserDefaults();
    const QString path = CreateConfig::settingsFilePath();
    UserDefaults::hasGroup(path, CreateConfig::kProjectGroup);
    UserDefaults::exist(path, QOVBridgeService::kSettingsGroup, QOVBridgeService::kPortKey);
    UserDefaults::getBool(path, QOVBridgeService::kSettingsGroup, QOVBridgeService::kPortKey);
    UserDefaults::getDouble(path, LoginPlugin::kGoogleGroup, LoginPlugin::kGoogleUrlKey);

    // A file the guard lets through holds no value QSettings would stream in, also where
    // the program reads none: the guard must see each value as QSettings does.
    if (UserDefaults::hasGroup(path, QString())) {
        QSettings settings(path, QSettings::IniFormat);
        for (const QString &key : settings.allKeys())
            QOV_FUZZ_CHECK(isPlainValue(settings.value(key)));
    }
    return 0;
}
