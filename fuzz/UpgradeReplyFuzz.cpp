// The data object of the server's version reply, as the upgrade checker reads it.
#include <QJsonObject>
#include <QString>

#include <memory>

#include "Component/Plugin/Upgrade/UpgradeChecker.h"
#include "Component/Plugin/Upgrade/UpgradeDataModel.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    qovfuzz::registerModelTypes();
    const QByteArray bytes = qovfuzz::bytes(data, size);

    const QJsonObject reply = qovfuzz::jsonObject(bytes);
    std::unique_ptr<UpgradeDataModel> model(
        UpgradeDataModel::fromJsonObject(reply.value(QStringLiteral("data")).toObject()));
    if (!model || !model->tip())
        return 0;
    const UpgradeTipDataModel *tip = model->tip();
    // Whatever the server offers, the comparison is antisymmetric and never crashes.
    const bool newer = UpgradeChecker::compareVersion(QStringLiteral("1.8.6"), tip->versionName());
    if (newer)
        QOV_FUZZ_CHECK(
            !UpgradeChecker::compareVersion(tip->versionName(), QStringLiteral("1.8.6")));
    const QString suffix = UpgradeChecker::packageSuffix(tip->resourceUrl());
    QOV_FUZZ_CHECK(!suffix.contains(QLatin1Char('/')) && !suffix.contains(QLatin1Char('?')));
    return 0;
}
