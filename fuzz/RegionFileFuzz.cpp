// The region configuration file as the loader finds it in its cache (named by the MD5 of its
// content), read into the region lists, and the file's URL turned into a cache file name.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QString>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"
#include "Component/Plugin/Region/RegionDataLoader.h"
#include "Component/Plugin/Region/RegionPlugin.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool registered = [] {
        MetaRegistry::registerMetaTypes();
        return true;
    }();
    (void)registered;
    const QByteArray bytes = qovfuzz::bytes(data, size);

    // The input as a server-given URL: nothing of it but a short plain suffix reaches the name.
    const QString name
        = RegionDataLoader::cacheFileName(QString::fromUtf8(bytes), static_cast<float>(size));
    QOV_FUZZ_CHECK(!name.contains(QLatin1Char('/')) && name.size() <= 32 + 1 + 8);

    // An empty cache file would be downloaded again; this entry point stays off the network.
    if (bytes.isEmpty())
        return 0;
    const QString digest
        = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    const QString url = QStringLiteral("https://127.0.0.1/files/region/%1.json").arg(digest);
    auto *config = new ClientSetUpDataModel;
    auto *region = new CSRegionDataModel;
    region->setUrl(url);
    region->setVersion(1.0f);
    config->setRegion(region);
    ClientSetUpPlugin::instance()->setDataModel(config);

    const QString folder = FileManager::getClientSetUpFolderPath();
    FileManager::makeSureFolderExists(folder);
    QFile cache(QDir(folder).filePath(RegionDataLoader::cacheFileName(url, 1.0f)));
    QOV_FUZZ_CHECK(cache.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QOV_FUZZ_CHECK(cache.write(bytes) == bytes.size());
    cache.close();

    RegionDataLoader loader;
    int finished = 0;
    QObject::connect(&loader, &RegionDataLoader::loadFinished,
        [&finished](bool, const QString &) { ++finished; });
    loader.load();
    QOV_FUZZ_CHECK(finished == 1); // a valid cache answers before load() returns

    RegionPlugin *plugin = RegionPlugin::instance();
    for (const RegionPlugin::ItemList *list :
        {plugin->getChineseList(), plugin->getEnglishList()}) {
        if (!list)
            continue;
        for (const RegionItemDataModel *item : *list)
            QOV_FUZZ_CHECK(item != nullptr);
    }
    plugin->setDefaultRegion(QStringLiteral("CN"));
    const int index = plugin->indexOfDefaultRegion();
    const RegionPlugin::ItemList *shown = plugin->getRegionListByAppLanguage();
    QOV_FUZZ_CHECK(index == -1 || (shown && index < shown->size()));
    cache.remove();
    return 0;
}
