#include "support/UpgradeStandin.h"

#include <QDialog>
#include <QJsonDocument>
#include <QTest>

#include <sodium.h>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/Plugin/Upgrade/UpgradeAlertDialog.h"
#include "Component/Plugin/Upgrade/UpgradePlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkEngine.h"
#include "Platform/CodeSignature/CodeSignature.h"
#include "support/QtWaiters.h"

namespace qovtest {

void clickUpgradeOffer(const char *buttonName)
{
    // A failed ASSERT only leaves this function; the calling test goes on unless it checks for a
    // fatal failure.
    ASSERT_TRUE(waitUntil([] { return visibleTopLevel<UpgradeAlertDialog>() != nullptr; }, 15000));
    auto *button = visibleTopLevel<UpgradeAlertDialog>()->findChild<CommonButton *>(
        QLatin1String(buttonName));
    ASSERT_NE(button, nullptr) << buttonName;
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace qovtest

void UpgradeStandinTest::SetUp()
{
    // sodium_init returns 0 the first time, 1 when already initialised and -1 on failure. Later
    // tests in the same process get 1, hence the comparison with 0.
    ASSERT_GE(sodium_init(), 0);
    MetaRegistry::registerMetaTypes();
    ASSERT_TRUE(m_server.start()) << qPrintable(m_server.errorString());
    // The port is known only once the server has started, so the address cannot be set earlier.
    m_serverUrl.emplace(
        "QOV_SERVER_URL", QStringLiteral("http://127.0.0.1:%1").arg(m_server.httpPort()).toUtf8());
    QOVNetworkEngine::instance()->setServerType(QOVNetworkEngine::Online);
    m_savedVersion = AppInfo::instance()->version();
    // SetUp leaves the build number alone; saving it lets a test change it.
    m_savedBuild = AppInfo::instance()->buildVersion();
    AppInfo::instance()->setVersion(QStringLiteral("1.8.6"));
    const QByteArray key = QByteArray::fromHex(
        control("GET", "/__standin/version/key").value("publicKey").toString().toLatin1());
    // A reply without publicKey decodes to an empty array and is caught here, before it is set as
    // the key.
    ASSERT_FALSE(key.isEmpty());
    ASSERT_TRUE(CodeSignature::setPublisherPublicKey(key));
    UpgradePlugin::instance()->setDataModel(nullptr);
}

void UpgradeStandinTest::TearDown()
{
    CodeSignature::setPublisherPublicKey({});
    UpgradePlugin::instance()->setDataModel(nullptr);
    AppInfo::instance()->setVersion(m_savedVersion);
    AppInfo::instance()->setBuildVersion(m_savedBuild);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog *>(widget))
            widget->deleteLater();
    }
    QApplication::processEvents();
    m_serverUrl.reset();
}

QJsonObject UpgradeStandinTest::control(
    const QByteArray &verb, const QString &path, const QJsonObject &body)
{
    QByteArray bytes;
    // EXPECT rather than ASSERT, since ASSERT needs a function returning void. After a failure the
    // test goes on, and a reply that is no JSON object becomes an empty one, whose values read as
    // defaults. GET drops the body argument.
    EXPECT_TRUE(m_server.control(
        verb, path, verb == "GET" ? QByteArray() : QJsonDocument(body).toJson(), 200, &bytes))
        << qPrintable(m_server.errorString());
    return QJsonDocument::fromJson(bytes).object();
}

void UpgradeStandinTest::offer(QJsonObject tip, const QString &packageName,
    const QByteArray &package, const QJsonObject &signing)
{
    for (const auto &[key, value] : {std::pair {"title", "QOV Studio 1.9.0"},
             std::pair {"content", "<p>notes</p>"}, std::pair {"version_name", "1.9.0"}}) {
        // Values given by the test win: a tip with version_name "2.0.0" keeps it and still gets
        // the default title and content.
        if (!tip.contains(QLatin1String(key)))
            tip.insert(QLatin1String(key), QLatin1String(value));
    }
    QJsonObject body {{"tip", tip}, {"packageName", packageName},
        {"packageBase64", QString::fromLatin1(package.toBase64())}};
    if (!signing.isEmpty())
        body.insert("signing", signing);
    EXPECT_TRUE(control("POST", "/__standin/version", body).value("configured").toBool());
}

void UpgradeStandinTest::offerSlowPackage()
{
    // 4000 bytes in pieces of 100 make 40 pieces, and at 20 ms apart the download takes about 0.8
    // s. The same bytes go to offer as the package, so the signature matches what the route sends.
    StandinRoute slow;
    slow.path = QStringLiteral("/files/slow.zip");
    slow.body = QByteArray(4000, 'z');
    slow.dripBytes = 100;
    slow.dripIntervalMs = 20;
    ASSERT_TRUE(m_server.addRoute(slow)) << qPrintable(m_server.errorString());
    offer({{"resource_url",
              QStringLiteral("http://127.0.0.1:%1/files/slow.zip").arg(m_server.httpPort())}},
        QStringLiteral("slow.zip"), slow.body);
}

QByteArray UpgradeStandinTest::publisherSignature(const QByteArray &bytes)
{
    // Base64 both ways, because JSON strings cannot carry arbitrary bytes.
    const QJsonObject reply = control(
        "POST", "/__standin/version/sign", {{"base64", QString::fromLatin1(bytes.toBase64())}});
    return QByteArray::fromBase64(reply.value("signature").toString().toLatin1());
}

int UpgradeStandinTest::versionRequests()
{
    int count = 0;
    // Counts over the whole recorded list, so clear it or take a difference to measure one step.
    // The recorded path has no query, so requests with different parameters all count. A failed
    // requests() call gives an empty list and thus 0.
    for (const StandinRequest &request : m_server.requests())
        count += request.path == QLatin1String("/api/vx/conf/version") ? 1 : 0;
    return count;
}
