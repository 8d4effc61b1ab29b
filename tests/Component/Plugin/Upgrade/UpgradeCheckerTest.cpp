#include "Component/Plugin/Upgrade/UpgradeChecker.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sodium.h>

#include <memory>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/UIKit/ProgressDialog/CommonProgressDialog.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Upgrade/UpgradeAgency.h"
#include "Component/Plugin/Upgrade/UpgradeAlertDialog.h"
#include "Component/Plugin/Upgrade/UpgradeDataModel.h"
#include "Component/Plugin/Upgrade/UpgradePlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkEngine.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Platform/CodeSignature/CodeSignature.h"
#include "Platform/CodeSignature/SigningKeys.h"
#include "support/QtWaiters.h"
#include "support/StandinServer.h"
#include "support/TempHome.h"

TEST(UpgradeCheckerVersion, CompareVersionTable)
{
    struct Case
    {
        const char *current;
        const char *latest;
        bool newer;
    };
    const Case cases[] = {
        {"1.8.6", "1.9.0", true},
        {"1.8.6", "1.8.6", false},
        {"1.10.0", "1.9.9", false},
        {"1.8.6", "1.8.5", false},
        {"1.8.6", "1.8.10", true},
        // Shorter lists are padded with zeros.
        {"1.8", "1.8.0", false},
        {"1.9.0", "1.8", false},
        {"1.8", "1.8.1", true},
        {"1.8.6", "2", true},
        // An empty or non-numeric latest version is never offered.
        {"1.8.6", "", false},
        {"", "", false},
        {"1.8.6", "1.9.x", false},
        {"1.8.6", "1..9", false},
        {"1.8.6", "99999999999.0", false},
        // A part of the running version that is no number counts as 0.
        {"1.8.x", "1.8.1", true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(UpgradeChecker::compareVersion(
                      QString::fromUtf8(c.current), QString::fromUtf8(c.latest)),
            c.newer)
            << c.current << " -> " << c.latest;
    }
}

TEST(UpgradeCheckerVersion, PackageSuffixComesFromThePathNeverTheQuery)
{
    const QPair<const char *, const char *> cases[] = {
        {"https://127.0.0.1/files/QOV-1.9.0.zip", "zip"},
        {"https://127.0.0.1/files/QOV-1.9.0.zip?sign=a.b/c.exe", "zip"},
        {"https://127.0.0.1/files/package?name=a.zip", ""},
        {"https://127.0.0.1/v1.2/package", ""},
        {"https://127.0.0.1/files/QOV.tar", "tar"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            UpgradeChecker::packageSuffix(QString::fromUtf8(c.first)), QString::fromUtf8(c.second))
            << c.first;
}

namespace {

using qovtest::KeyPair;
using qovtest::makeKeyPair;

template <typename T>
T *visibleTopLevel(const QString &objectName = {})
{
    const QList<QWidget *> widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        auto *typed = qobject_cast<T *>(widget);
        if (typed && typed->isVisible()
            && (objectName.isEmpty() || typed->objectName() == objectName))
            return typed;
    }
    return nullptr;
}

enum class Signer { Publisher, None, Stranger };

// A stand-in offering 1.9.0 to a running 1.8.6, a temporary home, a test publisher key and
// an exit request that only counts.
class UpgradeCheckerFlow : public TempHomeTest
{
protected:
    void SetUp() override
    {
        ASSERT_GE(sodium_init(), 0);
        MetaRegistry::registerMetaTypes();
        ASSERT_TRUE(m_server.start()) << m_server.errorString().toStdString();
        m_hadServerUrl = qEnvironmentVariableIsSet("QOV_SERVER_URL");
        m_savedServerUrl = qgetenv("QOV_SERVER_URL");
        qputenv("QOV_SERVER_URL",
            QStringLiteral("http://127.0.0.1:%1").arg(m_server.httpPort()).toUtf8());
        QOVNetworkEngine::instance()->setServerType(QOVNetworkEngine::Online);
        m_savedVersion = AppInfo::instance()->version();
        AppInfo::instance()->setVersion(QStringLiteral("1.8.6"));
        m_publisher = makeKeyPair();
        ASSERT_TRUE(CodeSignature::setPublisherPublicKey(m_publisher.publicKey));
        UpgradeAgency::setExitRequester([this] { ++m_exitRequests; });
        UpgradePlugin::instance()->setDataModel(nullptr);
        m_argvFile = QDir(m_work.path()).filePath(QStringLiteral("argv.txt"));
    }

    void TearDown() override
    {
        m_checker.reset();
        UpgradeAgency::setExitRequester({});
        CodeSignature::setPublisherPublicKey({});
        UpgradePlugin::instance()->setDataModel(nullptr);
        AppInfo::instance()->setVersion(m_savedVersion);
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(widget))
                widget->deleteLater();
        }
        QApplication::processEvents();
        if (m_hadServerUrl)
            qputenv("QOV_SERVER_URL", m_savedServerUrl);
        else
            qunsetenv("QOV_SERVER_URL");
    }

    // The package as the publisher builds it, zipped by /usr/bin/zip.
    QByteArray makePackage(Signer signer, bool withUpdater = true)
    {
        const QDir root(m_work.path());
        root.mkpath(QStringLiteral("pkg/QOV Studio.app"));
        writeFile(root.filePath(QStringLiteral("pkg/updater.sh")), "#!/bin/sh\n", false);
        root.mkpath(QStringLiteral("pkg/__MACOSX"));
        writeFile(
            root.filePath(QStringLiteral("pkg/__MACOSX/._updater.sh")), "resource fork", false);
        writeFile(root.filePath(QStringLiteral("pkg/QOV Studio.app/QOV Studio")), "new\n", true);
        if (withUpdater) {
            root.mkpath(QStringLiteral("pkg/QovStudioUpdate.app"));
            const QByteArray updater = QStringLiteral(
                "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; } > '%1.part'\n"
                "mv '%1.part' '%1'\n")
                                           .arg(m_argvFile)
                                           .toUtf8();
            const QString program
                = root.filePath(QStringLiteral("pkg/QovStudioUpdate.app/QovStudioUpdate"));
            writeFile(program, updater, true);
            if (signer != Signer::None) {
                const KeyPair key = signer == Signer::Publisher ? m_publisher : makeKeyPair();
                writeFile(
                    program + QStringLiteral(".sig"), qovtest::sign(updater, key.secretKey), false);
            }
        }
        QProcess zip;
        zip.setWorkingDirectory(root.filePath(QStringLiteral("pkg")));
        zip.start(QStringLiteral("/usr/bin/zip"),
            {QStringLiteral("-q"), QStringLiteral("-r"), root.filePath(QStringLiteral("p.zip")),
                QStringLiteral(".")});
        EXPECT_TRUE(zip.waitForFinished(30000));
        EXPECT_EQ(zip.exitCode(), 0);
        QFile file(root.filePath(QStringLiteral("p.zip")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    static void writeFile(const QString &path, const QByteArray &bytes, bool executable)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }

    void offer(QJsonObject tip, const QString &packageName, const QByteArray &package)
    {
        tip.insert("title", "QOV Studio 1.9.0");
        tip.insert("content", "<p>notes</p>");
        if (!tip.contains("version_name"))
            tip.insert("version_name", "1.9.0");
        QNetworkAccessManager network;
        QNetworkRequest request(m_server.httpUrl(QStringLiteral("/__standin/version")));
        request.setRawHeader(StandinServer::controlTokenHeader(), m_server.controlToken());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reply = network.post(request,
            QJsonDocument(QJsonObject {{"tip", tip}, {"packageName", packageName},
                              {"packageBase64", QString::fromLatin1(package.toBase64())}})
                .toJson());
        ASSERT_TRUE(qovtest::waitUntil([reply] { return reply->isFinished(); }));
        ASSERT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200)
            << reply->readAll().toStdString();
        reply->deleteLater();
    }

    void start(UpgradeChecker::UpgradeType type)
    {
        m_checker = std::make_unique<UpgradeChecker>();
        m_signals = std::make_unique<Spies>(m_checker.get());
        m_checker->startCheck(type);
    }

    // Waits for the alert and clicks its button by name: "actionButton1" updates.
    void clickAlert(const char *buttonName)
    {
        ASSERT_TRUE(
            qovtest::waitUntil([] { return visibleTopLevel<UpgradeAlertDialog>(); }, 15000));
        auto *button = visibleTopLevel<UpgradeAlertDialog>()->findChild<CommonButton *>(
            QLatin1String(buttonName));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void clickRestart()
    {
        ASSERT_TRUE(qovtest::waitUntil(
            [] {
                return visibleTopLevel<CommonAlertDialog>(QStringLiteral("upgradeRestartDialog"));
            },
            15000));
        auto *dialog = visibleTopLevel<CommonAlertDialog>(QStringLiteral("upgradeRestartDialog"));
        EXPECT_EQ(dialog->message(), QStringLiteral("更新完成！请重启软件"));
        EXPECT_TRUE(QFile::exists(dialog->icon())) << "the icon is compiled in";
        auto *button = dialog->findChild<CommonButton *>(QStringLiteral("actionButton0"));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Answers the next message box from inside its own event loop; returns its text.
    std::shared_ptr<QString> answerMessageBox()
    {
        auto text = std::make_shared<QString>();
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, text] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                *text = box->text();
                box->button(QMessageBox::Yes)->click();
                timer->stop();
                timer->deleteLater();
            }
        });
        timer->start(10);
        return text;
    }

    QString packagePath(const QString &suffix) const
    {
        return QDir(UpgradePlugin::upgradeFolderPath())
            .filePath(QStringLiteral("tempUpdate.") + suffix);
    }

    struct Spies
    {
        explicit Spies(UpgradeChecker *c)
            : requestError(c, &UpgradeChecker::requestErorr)
            , noNewVersion(c, &UpgradeChecker::noNewVersion)
            , updateCancel(c, &UpgradeChecker::updateCancel)
            , downloadError(c, &UpgradeChecker::fileDownloadError)
            , unzipError(c, &UpgradeChecker::fileUnzipError)
        { }
        int outcomes() const
        {
            return static_cast<int>(requestError.count() + noNewVersion.count()
                + updateCancel.count() + downloadError.count() + unzipError.count());
        }
        QSignalSpy requestError, noNewVersion, updateCancel, downloadError, unzipError;
    };

    StandinServer m_server;
    QTemporaryDir m_work;
    KeyPair m_publisher;
    QString m_argvFile;
    int m_exitRequests = 0;
    std::unique_ptr<UpgradeChecker> m_checker;
    std::unique_ptr<Spies> m_signals;

private:
    QByteArray m_savedServerUrl;
    bool m_hadServerUrl = false;
    QString m_savedVersion;
};

} // namespace

TEST_F(UpgradeCheckerFlow, ManualCheckDownloadsVerifiesUnpacksAndHandsOverToTheUpdater)
{
    offer(QJsonObject {{"is_hint", false}}, QStringLiteral("QOV-1.9.0.zip"),
        makePackage(Signer::Publisher));
    start(UpgradeChecker::Manual);

    ASSERT_TRUE(qovtest::waitUntil([] { return visibleTopLevel<UpgradeAlertDialog>(); }, 15000));
    auto *alert = visibleTopLevel<UpgradeAlertDialog>();
    EXPECT_EQ(alert->message(), QStringLiteral("当前版本: 1.8.6\n\n最新版本: 1.9.0"));
    EXPECT_EQ(alert->findChild<CommonButton *>(QStringLiteral("actionButton0"))->title(),
        QStringLiteral("下次再说"));
    clickAlert("actionButton1");
    EXPECT_FALSE(RIRProjectIO::instance()->isProjectLoaded());
    clickRestart();

    ASSERT_TRUE(qovtest::waitUntil([this] { return QFile::exists(m_argvFile); }, 15000));
    QFile argv(m_argvFile);
    ASSERT_TRUE(argv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(argv.readAll()).split('\n', Qt::SkipEmptyParts);
    const QString unpacked = UpgradePlugin::unpackFolderPath();
    EXPECT_EQ(lines,
        QStringList({"5", "[]", "[]", "[mac]", "[" + FileManager::getAppBundleFolderPath() + "]",
            "[" + QDir(unpacked).filePath("updater.sh") + "]"}));
    EXPECT_FALSE(QFileInfo::exists(QDir(unpacked).filePath("__MACOSX")))
        << "excluded from unpacking";
    EXPECT_EQ(m_exitRequests, 1);
    EXPECT_EQ(m_signals->outcomes(), 0);
    RIRProjectIO::instance()->initNewProject();
}

TEST_F(UpgradeCheckerFlow, AnUpdaterWithoutThePublishersSignatureIsMissing)
{
    for (Signer signer : {Signer::None, Signer::Stranger}) {
        QDir(m_work.path()).removeRecursively();
        QDir().mkpath(m_work.path());
        offer({}, QStringLiteral("QOV-1.9.0.zip"), makePackage(signer));
        start(UpgradeChecker::Manual);
        clickAlert("actionButton1");
        const auto text = answerMessageBox();
        clickRestart();
        EXPECT_EQ(*text, QStringLiteral("升级程序不存在，请重新检查更新！"));
        EXPECT_EQ(m_exitRequests, 0);
        EXPECT_FALSE(QFile::exists(m_argvFile));
        EXPECT_EQ(m_signals->outcomes(), 0);
    }
}

TEST_F(UpgradeCheckerFlow, APackageWithoutTheUpdaterShowsTheMessage)
{
    offer({}, QStringLiteral("QOV-1.9.0.zip"), makePackage(Signer::Publisher, false));
    start(UpgradeChecker::Manual);
    clickAlert("actionButton1");
    const auto text = answerMessageBox();
    clickRestart();
    EXPECT_EQ(*text, QStringLiteral("升级程序不存在，请重新检查更新！"));
    EXPECT_EQ(m_exitRequests, 0);
}

TEST_F(UpgradeCheckerFlow, AWrongDigestDeletesThePackageBeforeUnpacking)
{
    offer(QJsonObject {{"sha256", QString(64, QLatin1Char('0'))}}, QStringLiteral("QOV-1.9.0.zip"),
        makePackage(Signer::Publisher));
    start(UpgradeChecker::Manual);
    clickAlert("actionButton1");
    ASSERT_TRUE(qovtest::waitForSignals(m_signals->downloadError, 1, 15000));
    EXPECT_EQ(m_signals->downloadError.first().at(0).toBool(), false);
    EXPECT_EQ(m_signals->downloadError.first().at(1).toString(), QStringLiteral("资源下载失败"));
    EXPECT_FALSE(QFile::exists(packagePath(QStringLiteral("zip"))));
    EXPECT_FALSE(QFileInfo::exists(UpgradePlugin::unpackFolderPath()));
    EXPECT_EQ(m_signals->outcomes(), 1);
}

TEST_F(UpgradeCheckerFlow, PackagesThatDoNotUnpackEndInAnUnzipError)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"QOV-1.9.0.tar", makePackage(Signer::Publisher)}, // no zip by its name
        {"QOV-1.9.0.zip", QByteArray("this is not a zip archive")}, // unzip exits non-zero
    };
    for (const Case &c : cases) {
        offer(QJsonObject {{"force_update", true}, {"is_hint", true}}, QString::fromLatin1(c.name),
            c.bytes);
        start(UpgradeChecker::Launch);
        ASSERT_TRUE(
            qovtest::waitUntil([] { return visibleTopLevel<UpgradeAlertDialog>(); }, 15000));
        EXPECT_EQ(visibleTopLevel<UpgradeAlertDialog>()
                      ->findChild<CommonButton *>(QStringLiteral("actionButton0"))
                      ->title(),
            QStringLiteral("退出程序"));
        clickAlert("actionButton1");
        ASSERT_TRUE(qovtest::waitForSignals(m_signals->unzipError, 1, 15000)) << c.name;
        EXPECT_TRUE(m_signals->unzipError.first().at(0).toBool()) << c.name;
        EXPECT_EQ(m_signals->unzipError.first().at(1).toString(), QStringLiteral("解压失败"));
        EXPECT_EQ(m_signals->outcomes(), 1) << c.name;
        EXPECT_TRUE(qovtest::waitUntil([] { return !visibleTopLevel<CommonProgressDialog>(); }));
    }
}

TEST_F(UpgradeCheckerFlow, CancellingTheDownloadEndsInOneUpdateCancel)
{
    StandinRoute slow;
    slow.path = QStringLiteral("/files/slow.zip");
    slow.body = QByteArray(4000, 'z');
    slow.dripBytes = 100;
    slow.dripIntervalMs = 20;
    ASSERT_TRUE(m_server.addRoute(slow));
    offer(QJsonObject {{"resource_url",
              QStringLiteral("http://127.0.0.1:%1/files/slow.zip").arg(m_server.httpPort())}},
        {}, {});
    start(UpgradeChecker::Manual);
    clickAlert("actionButton1");
    ASSERT_TRUE(qovtest::waitUntil([] { return visibleTopLevel<CommonProgressDialog>(); }));
    visibleTopLevel<CommonProgressDialog>()->reject();
    ASSERT_EQ(m_signals->updateCancel.count(), 1);
    EXPECT_FALSE(m_signals->updateCancel.first().at(0).toBool());

    // The transfer runs on; its end changes nothing.
    ASSERT_TRUE(qovtest::waitUntil(
        [this] { return QFile::exists(packagePath(QStringLiteral("zip"))); }, 15000));
    QTest::qWait(0);
    QApplication::processEvents();
    EXPECT_EQ(m_signals->outcomes(), 1);
}

TEST_F(UpgradeCheckerFlow, ALaunchCheckOffersOnlyWhatTheServerMarksAsHint)
{
    offer(QJsonObject {{"is_hint", false}, {"force_update", true}}, QStringLiteral("p.zip"), "x");
    start(UpgradeChecker::Launch);
    ASSERT_TRUE(qovtest::waitForSignals(m_signals->noNewVersion, 1, 15000));
    EXPECT_EQ(visibleTopLevel<UpgradeAlertDialog>(), nullptr);
    ASSERT_NE(UpgradePlugin::instance()->dataModel(), nullptr);
    EXPECT_NE(UpgradePlugin::instance()->dataModel()->tip(), nullptr);
}

TEST_F(UpgradeCheckerFlow, NoTipOrAnUnreadableVersionIsNoNewVersionAndDecliningCancels)
{
    start(UpgradeChecker::Manual); // the stand-in offers nothing by default
    ASSERT_TRUE(qovtest::waitForSignals(m_signals->noNewVersion, 1, 15000));

    offer(QJsonObject {{"version_name", ""}}, QStringLiteral("p.zip"), "x");
    start(UpgradeChecker::Manual);
    ASSERT_TRUE(qovtest::waitForSignals(m_signals->noNewVersion, 1, 15000));

    offer({}, QStringLiteral("p.zip"), "x");
    start(UpgradeChecker::Manual);
    m_checker->startCheck(UpgradeChecker::Manual); // refused while the first one runs
    clickAlert("actionButton0");
    ASSERT_EQ(m_signals->updateCancel.count(), 1);
    EXPECT_FALSE(m_signals->updateCancel.first().at(0).toBool());
    EXPECT_EQ(m_signals->outcomes(), 1);
    EXPECT_FALSE(QFileInfo::exists(UpgradePlugin::upgradeFolderPath()));
    int versionRequests = 0;
    for (const StandinRequest &request : m_server.requests())
        versionRequests += request.path == QLatin1String("/api/vx/conf/version") ? 1 : 0;
    EXPECT_EQ(versionRequests, 3);
}

TEST_F(UpgradeCheckerFlow, AnUpdaterThatDoesNotStartKeepsTheProgramOpen)
{
    UpgradeAgency agency;
    const auto text = answerMessageBox();
    agency.macStartUpdate(QDir(m_work.path()).filePath(QStringLiteral("absent/QovStudioUpdate")),
        QDir(m_work.path()).filePath(QStringLiteral("updater.sh")));
    EXPECT_EQ(*text, QStringLiteral("升级程序不存在，请重新检查更新！"));
    EXPECT_EQ(m_exitRequests, 0);
}
