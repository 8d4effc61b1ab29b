#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <memory>

#include "Component/Plugin/Upgrade/UpgradePackageVerifier.h"

class CommonLoadingDialog;
class CommonProgressDialog;
class QOVNetworkReply;
class QProcess;
class UpgradeAlertDialog;
template <typename T>
class QFutureWatcher;

// One version check: asks the server, offers a newer version, downloads and verifies the
// package, unpacks it and offers the restart that hands over to the updater. Created
// without a parent by its caller, who connects to the signals before startCheck.
//
// Trust comes from the publisher's signed manifest in the version reply's tip
// ("package_manifest", "package_signature"; UpgradePackageVerifier.h), never from the
// reply alone: before the project is closed or anything is downloaded, the manifest must
// verify with the publisher's key and name the offered version, newer than the running
// one; the downloaded zip must be the signed one before unzip runs; the unpacked files
// must be exactly the signed list before the restart is offered. A refusal ends in
// fileDownloadError or fileUnzipError with the reason and leaves nothing unpacked.
// GUI thread only.
class UpgradeChecker : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool shouldShowReqeustDialog READ shouldShowReqeustDialog WRITE
            setShouldShowReqeustDialog NOTIFY shouldShowReqeustDialogChanged)
    Q_PROPERTY(bool isRequesting READ isRequesting WRITE setIsRequesting NOTIFY isRequestingChanged)

public:
    enum UpgradeType {
        Launch = 0,
        Manual = 1,
    };
    Q_ENUM(UpgradeType)

    static constexpr int kRequestTimeoutMs = 30000;

    explicit UpgradeChecker(QObject *parent = nullptr);
    ~UpgradeChecker() override;

    bool shouldShowReqeustDialog() const { return m_shouldShowReqeustDialog; }
    void setShouldShowReqeustDialog(bool show);
    bool isRequesting() const { return m_isRequesting; }
    void setIsRequesting(bool requesting);

    void startCheck(UpgradeType type);
    // Whether latest is newer than current: dotted numbers, the shorter padded with zeros;
    // an empty or non-numeric latest is never newer.
    static bool compareVersion(const QString &current, const QString &latest);
    // The package's suffix from the URL's path, never its query.
    static QString packageSuffix(const QString &resourceUrl);

    void showRequestInfoDialog();
    void dismissRequestInfoDialog();
    void showUpdateAlertDialog();
    void showRestartDialog();

public Q_SLOTS:
    void onRequestDidFinish(const QJsonObject &responceObject, const QOVNetworkReply &reply);
    void onUpdateRightNow();
    void onUpdateNextTime();
    void onPackageDownloadFinish(const QString &zip, const QString &path);
    void onPackageDownloadCancel();
    void onMacUnzipfinished(int ret);
    void onRestartApp();

Q_SIGNALS:
    void requestErorr(const QString &message);
    void noNewVersion();
    void updateCancel(bool forced);
    void fileDownloadError(bool forced, const QString &message);
    void fileUnzipError(bool forced, const QString &message);
    void shouldShowReqeustDialogChanged();
    void isRequestingChanged();

private:
    bool currentForced() const;
    using SignedPackage = std::shared_ptr<const UpgradePackageVerifier::SignedPackage>;

    void onDownloadEnd(const QOVNetworkReply &reply, const QString &packagePath,
        const QString &unpackFolder, bool forced, const SignedPackage &package);
    void failUnzip();
    // Unzip writes here; the folder takes the name of the unpack folder only once it matched.
    QString stagingFolder() const;
    void onUnpackChecked(const QString &mismatch);

    CommonLoadingDialog *m_requestDialog = nullptr;
    UpgradeAlertDialog *m_alertDialog = nullptr;
    CommonProgressDialog *m_progressDialog = nullptr;
    float m_downloadProgress = 0.0f;
    QString m_packagePath;
    QString m_unpackFolder;
    QProcess *m_unzipProcess = nullptr;
    // The package being downloaded or unpacked, as the publisher signed it.
    SignedPackage m_package;
    QFutureWatcher<QString> *m_unpackCheck = nullptr;
    bool m_downloadCancelled = false;
    bool m_requestCancelled = false;
    bool m_shouldShowReqeustDialog = false;
    UpgradeType m_upgradeType = Launch;
    bool m_isRequesting = false;
};
