#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <sodium.h>

#include "Platform/CodeSignature/PackageManifest.h"
#include "tools/standin/StandinFixture.h"

namespace {

using VersionModuleTest = StandinFixture;

QList<QPair<QByteArray, QByteArray>> control(const StandinServer &server)
{
    return {{StandinServer::controlTokenHeader(), server.controlToken()},
        {"Content-Type", "application/json"}};
}

QJsonObject dataOf(const FetchResult &result)
{
    return QJsonDocument::fromJson(result.body).object().value("data").toObject();
}

TEST_F(VersionModuleTest, OffersNothingUntilSetThenTheTipPointsAtItsPackage)
{
    const FetchResult none = fetch(m_server.httpUrl("/api/vx/conf/version?is_apple_chip=0"));
    ASSERT_EQ(none.status, 200);
    EXPECT_TRUE(dataOf(none).isEmpty());

    const QByteArray package = "PK package bytes";
    const QJsonObject body {{"tip", QJsonObject {{"version_name", "1.9.0"}}},
        {"notice", QJsonObject {{"id", 4}}}, {"packageName", "QOV-1.9.0.zip"},
        {"packageBase64", QString::fromLatin1(package.toBase64())}};
    ASSERT_EQ(fetch(m_server.httpUrl("/__standin/version"), "POST", QJsonDocument(body).toJson(),
                  control(m_server))
                  .status,
        200);

    const QJsonObject data = dataOf(fetch(m_server.httpUrl("/api/vx/conf/version")));
    const QJsonObject tip = data.value("tip").toObject();
    EXPECT_EQ(tip.value("version_name").toString(), "1.9.0");
    EXPECT_EQ(tip.value("sha256").toString(),
        QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(data.value("notice").toObject().value("id").toInt(), 4);
    const QUrl url(tip.value("resource_url").toString());
    EXPECT_EQ(url.host(), "127.0.0.1");
    const FetchResult download = fetch(url);
    EXPECT_EQ(download.status, 200);
    EXPECT_EQ(download.body, package);
    EXPECT_EQ(fetch(m_server.httpUrl("/files/upgrade/other.zip")).status, 404);

    ASSERT_EQ(
        fetch(m_server.httpUrl("/__standin/version/reset"), "POST", {}, control(m_server)).status,
        200);
    EXPECT_TRUE(dataOf(fetch(m_server.httpUrl("/api/vx/conf/version"))).isEmpty());
}

TEST_F(VersionModuleTest, ControlRefusesBadSettingsAndCallsWithoutTheToken)
{
    const QPair<const char *, int> cases[] = {
        {R"({"packageName": "../x.zip", "packageBase64": ""})", 400},
        {R"({"packageName": "a.zip", "packageBase64": "***"})", 400},
        {R"({"unknown": 1})", 400},
        {"not json", 400},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(fetch(m_server.httpUrl("/__standin/version"), "POST", c.first, control(m_server))
                      .status,
            c.second)
            << c.first;
    }
    EXPECT_NE(fetch(m_server.httpUrl("/__standin/version"), "POST", "{}").status, 200);
}

// A small zip as a publisher makes one, with a resource fork folder the program leaves out.
QByteArray makeZip()
{
    QTemporaryDir dir;
    const QDir root(dir.filePath("pkg"));
    root.mkpath("dir/empty");
    root.mkpath("__MACOSX");
    const QPair<const char *, QByteArray> files[]
        = {{"a.txt", "alpha"}, {"dir/b.txt", "beta"}, {"__MACOSX/._a.txt", "fork"}};
    for (const auto &f : files) {
        QFile file(root.filePath(f.first));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.second);
    }
    QProcess zip;
    zip.setWorkingDirectory(root.path());
    zip.start("/usr/bin/zip", {"-q", "-r", dir.filePath("p.zip"), "."});
    EXPECT_TRUE(zip.waitForFinished(30000));
    QFile file(dir.filePath("p.zip"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

class VersionSigningTest : public StandinFixture
{
protected:
    // Configures the package with the signing options; the status of the call.
    int configure(const QByteArray &zip, const QJsonValue &signing = QJsonValue::Undefined)
    {
        QJsonObject body {{"tip", QJsonObject {{"version_name", "1.9.0"}}},
            {"packageName", "QOV-1.9.0.zip"},
            {"packageBase64", QString::fromLatin1(zip.toBase64())}};
        if (!signing.isUndefined())
            body.insert("signing", signing);
        const FetchResult result = fetch(m_server.httpUrl("/__standin/version"), "POST",
            QJsonDocument(body).toJson(), control(m_server));
        if (result.status == 200) {
            EXPECT_EQ(QJsonDocument::fromJson(result.body).object().value("publicKey").toString(),
                QString::fromLatin1(publicKey().toHex()));
        }
        return result.status;
    }

    QByteArray publicKey()
    {
        const FetchResult result
            = fetch(m_server.httpUrl("/__standin/version/key"), "GET", {}, control(m_server));
        EXPECT_EQ(result.status, 200);
        return QByteArray::fromHex(
            QJsonDocument::fromJson(result.body).object().value("publicKey").toString().toLatin1());
    }

    QJsonObject tip()
    {
        return dataOf(fetch(m_server.httpUrl("/api/vx/conf/version"))).value("tip").toObject();
    }

    static QByteArray field(const QJsonObject &tip, const char *name)
    {
        return QByteArray::fromBase64(tip.value(QLatin1String(name)).toString().toLatin1());
    }

    std::optional<PackageManifest> signedManifest()
    {
        const QJsonObject offered = tip();
        return PackageManifest::fromSigned(
            field(offered, "package_manifest"), field(offered, "package_signature"), publicKey());
    }
};

} // namespace

TEST_F(VersionSigningTest, ThePackageComesWithAManifestSignedByTheRunsTestKey)
{
    const QByteArray zip = makeZip();
    ASSERT_EQ(configure(zip), 200);
    EXPECT_EQ(publicKey().size(), crypto_sign_PUBLICKEYBYTES);
    const std::optional<PackageManifest> manifest = signedManifest();
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->version(), "1.9.0");
    EXPECT_EQ(manifest->packageSizeBytes(), zip.size());
    EXPECT_EQ(QString::fromLatin1(manifest->packageSha256().toHex()), sha256Hex(zip));
    QStringList listed;
    for (const PackageManifest::File &file : manifest->files()) {
        listed.append(file.path);
        EXPECT_EQ(QString::fromLatin1(file.sha256.toHex()),
            sha256Hex(file.path == "a.txt" ? "alpha" : "beta"))
            << file.path.toStdString();
    }
    EXPECT_EQ(listed, QStringList({"a.txt", "dir/b.txt"})) << "no resource forks";
    EXPECT_EQ(manifest->folders(), QSet<QString>({"dir", "dir/empty"}));

    // The updater's own signature: over the bytes themselves.
    const QByteArray program = "#!/bin/sh\n";
    const FetchResult signedProgram = fetch(m_server.httpUrl("/__standin/version/sign"), "POST",
        QJsonDocument(QJsonObject {{"base64", QString::fromLatin1(program.toBase64())}}).toJson(),
        control(m_server));
    ASSERT_EQ(signedProgram.status, 200);
    const QByteArray signature = QByteArray::fromBase64(QJsonDocument::fromJson(signedProgram.body)
                                                            .object()
                                                            .value("signature")
                                                            .toString()
                                                            .toLatin1());
    const QByteArray key = publicKey();
    ASSERT_EQ(signature.size(), crypto_sign_BYTES);
    EXPECT_EQ(crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.data()),
                  reinterpret_cast<const unsigned char *>(program.data()),
                  static_cast<unsigned long long>(program.size()),
                  reinterpret_cast<const unsigned char *>(key.data())),
        0);
}

TEST_F(VersionSigningTest, SigningOptionsLeaveOffOrSpoilWhatTheTestAsksFor)
{
    const QByteArray zip = makeZip();
    struct Case
    {
        const char *name;
        QJsonObject signing;
        bool hasManifest;
        bool hasSignature;
        bool verifies;
    };
    const Case cases[] = {
        {"none", {{"mode", "none"}}, false, false, false},
        {"unsigned", {{"mode", "unsigned"}}, true, false, false},
        {"corrupt", {{"mode", "corrupt"}}, true, true, false},
        {"foreign key", {{"mode", "foreignKey"}}, true, true, false},
        {"signed", {{"mode", "signed"}}, true, true, true},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(configure(zip, c.signing), 200) << c.name;
        const QJsonObject offered = tip();
        EXPECT_EQ(offered.contains("package_manifest"), c.hasManifest) << c.name;
        EXPECT_EQ(offered.contains("package_signature"), c.hasSignature) << c.name;
        EXPECT_EQ(signedManifest().has_value(), c.verifies) << c.name;
    }

    ASSERT_EQ(configure(zip,
                  QJsonObject {{"version", "1.0.0"}, {"omitFiles", QJsonArray {"a.txt"}},
                      {"alterFiles", QJsonArray {"dir/b.txt"}}, {"wrongPackageDigest", true}}),
        200);
    const std::optional<PackageManifest> manifest = signedManifest();
    ASSERT_TRUE(manifest) << "spoiled contents, still signed";
    EXPECT_EQ(manifest->version(), "1.0.0");
    ASSERT_EQ(manifest->files().size(), 1);
    EXPECT_EQ(manifest->files().first().path, "dir/b.txt");
    EXPECT_NE(QString::fromLatin1(manifest->files().first().sha256.toHex()), sha256Hex("beta"));
    EXPECT_NE(QString::fromLatin1(manifest->packageSha256().toHex()), sha256Hex(zip));
}

TEST_F(VersionSigningTest, SigningOptionsThatCannotApplyAreRefused)
{
    const QByteArray zip = makeZip();
    const QPair<const char *, QJsonValue> cases[] = {
        {"not an object", QJsonValue("signed")},
        {"unknown mode", QJsonObject {{"mode", "maybe"}}},
        {"unknown key", QJsonObject {{"key", "x"}}},
        {"omitFiles no list", QJsonObject {{"omitFiles", "a.txt"}}},
        {"omitting what is not there", QJsonObject {{"omitFiles", QJsonArray {"z.txt"}}}},
        {"altering what is not there", QJsonObject {{"alterFiles", QJsonArray {"dir"}}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(configure(zip, c.second), 400) << c.first;
}
