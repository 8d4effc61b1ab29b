// The small INI files of single features, each read where the program reads it: the
// analytics sink and its token, the visual-analytics switch, the crypto key overrides and
// the options of the DNS resolve center.
#include <QUrl>
#include <QUrlQuery>

#include "Base/Core/Network/NetworkPolicy.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Utils/Crypto/CryptoKeyManagerImpl.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/DnsResolveCenter/NetworkDnsResolveCenter.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Plugin/Analytics/VisualAnalytics.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qovfuzz::bytes(data, size);
    const QString folder = FileManager::getUserDefaultsFolderPath();
    const QString cryptoPath = PathHelper::appendComponent(folder, QStringLiteral("crypto_ini"));
    for (const QString &path : {AnalyticsPlugin::settingsFilePath(),
             PathHelper::appendComponent(folder, VisualAnalytics::kSettingsFile), cryptoPath,
             PathHelper::appendComponent(folder, QStringLiteral("network_ini"))})
        qovfuzz::writeSettingsFile(path, bytes);

    // The sink's token goes to https only (plain http is for this machine's stand-in).
    const QUrl sink(AnalyticsPlugin::serverUrl());
    QOV_FUZZ_CHECK(NetworkPolicy::allowsSecrets(sink)
        || !QUrlQuery(sink).hasQueryItem(QStringLiteral("token")));

    {
        VisualAnalytics visual(qovfuzz::tempFolder() + QStringLiteral("/visual_records"));
        visual.getShowVisualAnalyticsToast();
    }

    const CryptoKeyManagerImpl::KeyMaterial keys
        = CryptoKeyManagerImpl::readKeyMaterial(cryptoPath);
    QOV_FUZZ_CHECK(keys.tagMask.size() == 16);

    NetworkDnsResolveCenter center(QStringList {}, QList<QHostAddress> {});
    center.customResolveEnabled();
    return 0;
}
