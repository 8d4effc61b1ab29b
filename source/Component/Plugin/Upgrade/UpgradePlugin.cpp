/*
 * Hands an unpacked or downloaded update to the updater through an UpgradeAgency that is created
 * on first use. On macOS the unpacked folder is first checked against its kept manifest, then for
 * the updater's parts and signature, and a failure at either stage ends in a message box. The
 * Windows calls pass their arguments on to the agency unchanged. Alongside this, the object owns
 * the model of the latest upgrade reply and signals when it is replaced.
 */
#include "Component/Plugin/Upgrade/UpgradePlugin.h"

#include <QFileInfo>
#include <QMessageBox>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Upgrade/UpgradeAgency.h"
#include "Component/Plugin/Upgrade/UpgradeDataModel.h"
#include "Component/Plugin/Upgrade/UpgradePackageVerifier.h"
#include "Platform/CodeSignature/CodeSignature.h"

UpgradePlugin *UpgradePlugin::instance()
{
    return singletonInstance<UpgradePlugin>();
}

UpgradePlugin::UpgradePlugin(QObject *parent)
    : QObject(parent)
{ }

UpgradePlugin::~UpgradePlugin()
{
    delete m_dataModel;
    delete m_agency;
}

QString UpgradePlugin::upgradeFolderPath()
{
    return PathHelper::appendComponent(
        FileManager::getEngineerFolderPath(), QStringLiteral("upgrade"));
}

QString UpgradePlugin::unpackFolderPath()
{
    // Files kept with the folder use its path as a prefix: upgrade/tempUpdate has its manifest at
    // upgrade/tempUpdate.manifest. Renaming the folder moves those too.
    return PathHelper::appendComponent(upgradeFolderPath(), QStringLiteral("tempUpdate"));
}

void UpgradePlugin::setDataModel(UpgradeDataModel *dataModel)
{
    // Passing the current model again must stop here, or the delete below would free the object
    // about to be stored.
    if (m_dataModel == dataModel)
        return;
    delete m_dataModel;
    m_dataModel = dataModel;
    Q_EMIT dataModelChanged();
}

UpgradeAgency *UpgradePlugin::agency()
{
    if (!m_agency)
        m_agency = new UpgradeAgency;
    return m_agency;
}

void UpgradePlugin::showMissingUpdater(const QString &text)
{
    QMessageBox box(QMessageBox::Information, tr("提示"), text, QMessageBox::Yes);
    box.setObjectName(QStringLiteral("upgradeMissingBox"));
    box.setDefaultButton(QMessageBox::Yes);
    // exec runs a nested event loop and returns once the box is closed, so callers resume only
    // then.
    box.exec();
}

void UpgradePlugin::macUpdate()
{
    const QString folder = unpackFolderPath();
    // The folder sat in the data folder since it was unpacked: whatever was planted or
    // changed there since, and an older version left behind, must not run.
    const QString running = AppInfo::instance() ? AppInfo::instance()->version() : QString();
    const UpgradePackageVerifier::Refusal refusal
        = UpgradePackageVerifier::checkUnpacked(folder, running);
    if (refusal != UpgradePackageVerifier::Refusal::None) {
        QOV_LOG_WARN << "unpacked update refused, removed:" << folder;
        // Removed before the box opens, so the refused folder is dealt with while the user still
        // reads the reason.
        UpgradePackageVerifier::discard(folder);
        showMissingUpdater(UpgradePackageVerifier::messageFor(refusal));
        return;
    }
    const QString script = PathHelper::appendComponent(folder, QStringLiteral("updater.sh"));
    const QString app = PathHelper::appendComponent(folder, QStringLiteral("QOV Studio.app"));
    const QString bundle
        = PathHelper::appendComponent(folder, QStringLiteral("QovStudioUpdate.app"));
    // The bundle's executable is what runs, so it is what must carry the signature.
    const QString program = PathHelper::appendComponent(bundle, QStringLiteral("QovStudioUpdate"));

    // The chain stops at the first miss, so the signature is examined only when script, app and
    // bundle are all there.
    const bool present = QFileInfo::exists(script) && QFileInfo::exists(app)
        && QFileInfo(bundle).isDir() && CodeSignature::isValidlySigned(program);
    // Unlike a refusal above, this leaves the folder in place.
    if (!present) {
        QOV_LOG_WARN << "update package incomplete or updater not signed:" << folder;
        showMissingUpdater(tr("升级程序不存在，请重新检查更新！"));
        return;
    }
    agency()->macStartUpdate(program, script);
}

void UpgradePlugin::startCheckWinUpdate(const QString &a, const QString &b)
{
    if (QFileInfo::exists(QStringLiteral("./QovStudioUpdate.exe"))) {
        agency()->startUpdate(a, b);
        return;
    }
    showMissingUpdater(tr("升级程序不存在，请重装软件！"));
}

void UpgradePlugin::winUpdateExe(const QString &path)
{
    agency()->winStartUpdate(path);
}
