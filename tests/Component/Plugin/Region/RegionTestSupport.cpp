/*
 * Builds a new configuration on each call and hands it to the shared ClientSetUpPlugin, where a
 * later RegionDataLoader::load() finds it.
 */
#include "Component/Plugin/Region/RegionTestSupport.h"

#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"

void installRegionConfig(const QString &url, float version, bool withRegion)
{
    auto *model = new ClientSetUpDataModel;
    if (withRegion) {
        auto *region = new CSRegionDataModel;
        region->setUrl(url);
        region->setVersion(version);
        model->setRegion(region);
    }
    ClientSetUpPlugin::instance()->setDataModel(model);
}
