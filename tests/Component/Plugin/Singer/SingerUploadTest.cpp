#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "Base/Utils/Crypto/CryptoUtils.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Singer/MixSingerLibrary.h"
#include "Component/Plugin/Singer/MixSingerLibraryUploadTask.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Plugin/User/UserStandinFixture.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

const QString kFilePath = QStringLiteral("/api/vx/singer/file");

// User 7 signed in on the stand-in and in the program, in a fresh home, with object storage
// on the stand-in's TLS listener.
class MixSingerLibraryUploadTest : public SignedInStorageFixture
{
protected:
    // Runs a task on the library to its end; every result it reported.
    static QList<bool> upload(const MixSingerLibrary &library)
    {
        auto *task = new MixSingerLibraryUploadTask(library);
        task->setAutoDelete(true);
        QList<bool> results;
        task->connectFinished(task, [&results](bool ok) { results.append(ok); });
        task->handle();
        EXPECT_TRUE(qovtest::waitUntil([&] { return !results.isEmpty(); }, 15000));
        // A second report would already be queued.
        QCoreApplication::processEvents();
        return results;
    }

    static QString localFile()
    {
        return QDir(FileManager::getUserSingerLibraryPath()).filePath("custom.singer");
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    int count(const QByteArray &method, const QString &pathPrefix)
    {
        int n = 0;
        for (const StandinRequest &request : m_server.requests())
            n += request.method == method && request.path.startsWith(pathPrefix) ? 1 : 0;
        return n;
    }

    // The address the stand-in keeps for user 7.
    QString serverFileUrl()
    {
        QString url;
        run([&](QOVNetworkClient *client) {
            QObject::connect(client, &QOVNetworkClient::requestDidFinish,
                [&url](const QJsonObject &data, const QOVNetworkReply &) {
                    url = data.value("file_url").toString();
                });
            client->Get(QStringLiteral("api/vx/singer/file"), {}, 30000);
        });
        return url;
    }
};

TEST_F(MixSingerLibraryUploadTest, AcceptedUploadIsNamedUidAndMd5AndPosted)
{
    MixSingerLibrary library(QStringLiteral("7"));
    library.collectSeed(1002);
    LogCapture log;
    EXPECT_EQ(upload(library), QList<bool>({true}));

    const QByteArray local = readFile(localFile());
    ASSERT_FALSE(local.isEmpty());
    bool readable = false;
    EXPECT_EQ(
        MixSingerLibrary::fromFile(localFile(), readable).favoriteSeeds(), QList<qint64>({1002}));
    EXPECT_TRUE(readable);

    const QString objectName = "7_" + CryptoUtils::qtFileMd5(localFile());
    const QList<StandinRequest> posts = requestsFor(kFilePath);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].method, "POST");
    const QString url
        = QJsonDocument::fromJson(posts[0].body).object().value("file_url").toString();
    EXPECT_TRUE(url.endsWith("/app/user/singer/file/" + objectName)) << url.toStdString();
    EXPECT_EQ(fetch(url), local);
    EXPECT_EQ(serverFileUrl(), url);
    EXPECT_TRUE(log.contains("Upload Custom Singer Library Success"));
    EXPECT_TRUE(log.contains("Upload Custom Singer Library " + url));
}

TEST_F(MixSingerLibraryUploadTest, LoggedAddressLeavesOutQueryAndFragment)
{
    const struct
    {
        const char *url;
        const char *logged;
    } cases[] = {
        {"https://oss.test/b/app/user/singer/file/7_ab",
            "https://oss.test/b/app/user/singer/file/7_ab"},
        {"https://oss.test/b/7_ab?Expires=1&Signature=s3cr3t", "https://oss.test/b/7_ab"},
        {"https://oss.test/b/7_ab#Signature=s3cr3t", "https://oss.test/b/7_ab"},
        {"https://key:s3cr3t@oss.test/b/7_ab", "https://oss.test/b/7_ab"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(MixSingerLibraryUploadTask::loggableUrl(QString::fromUtf8(c.url)),
            QString::fromUtf8(c.logged));
    }
}

TEST_F(MixSingerLibraryUploadTest, UploadsTheLibraryAsItWasWhenTheTaskWasMade)
{
    MixSingerLibrary library(QStringLiteral("7"));
    library.collectSeed(1001);
    auto *task = new MixSingerLibraryUploadTask(library);
    task->setAutoDelete(true);
    library.collectSeed(1005);
    QList<bool> results;
    task->connectFinished(task, [&results](bool ok) { results.append(ok); });
    task->handle();
    ASSERT_TRUE(qovtest::waitUntil([&] { return !results.isEmpty(); }, 15000));
    EXPECT_EQ(results, QList<bool>({true}));
    bool readable = false;
    EXPECT_EQ(
        MixSingerLibrary::fromFile(localFile(), readable).favoriteSeeds(), QList<qint64>({1001}));
}

TEST_F(MixSingerLibraryUploadTest, LibraryOfAnotherOwnerIsRefusedBeforeAnythingIsWritten)
{
    const struct
    {
        const char *name;
        QString owner;
        bool signedIn;
    } cases[] = {
        {"another user", QStringLiteral("12"), true},
        {"nobody's library", QString(), true},
        {"nobody signed in", QStringLiteral("7"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.signedIn)
            UserPlugin::instance()->setUserDataModel(nullptr);
        ASSERT_TRUE(m_server.clearRequests());
        LogCapture log;
        EXPECT_EQ(upload(MixSingerLibrary(c.owner)), QList<bool>({false}));
        const QString uid = c.signedIn ? QStringLiteral("7") : QString();
        bool warned = false;
        for (const QString &line : log.messages(QtWarningMsg)) {
            warned = warned
                || (line.contains("Upload Custom Singer Library Failed!")
                    && line.contains("不要上传错误的文件！") && line.contains(c.owner)
                    && line.contains(uid));
        }
        EXPECT_TRUE(warned);
        EXPECT_FALSE(QFileInfo::exists(localFile()));
        EXPECT_EQ(m_server.requests().size(), 0);
    }
}

TEST_F(MixSingerLibraryUploadTest, FailingStageEndsWithFalseAndPostsNothingAfterIt)
{
    const struct
    {
        const char *name;
        StandinRoute route;
        int puts;
        int posts;
        bool localWritten;
    } cases[] = {
        {"storage credential refused",
            {"GET", "/api/vx/oss/sts", 200, {}, R"({"code":520,"error":"down"})"}, 0, 0, true},
        {"storage refuses the object",
            {"PUT", "/qov-standin/*", 403, {{"Content-Type", "application/json"}},
                R"({"code":"AccessDenied","message":"no","requestId":"1"})"},
            1, 0, true},
        {"server refuses the address",
            {"POST", kFilePath, 200, {{"Content-Type", "application/json"}},
                R"({"code":520,"error":"down"})"},
            1, 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_server.clearRoutes());
        ASSERT_TRUE(m_server.clearRequests());
        QFile::remove(localFile());
        ASSERT_TRUE(m_server.addRoute(c.route)) << m_server.errorString().toStdString();
        LogCapture log;
        EXPECT_EQ(upload(MixSingerLibrary(QStringLiteral("7"))), QList<bool>({false}));
        EXPECT_EQ(count("PUT", "/qov-standin/"), c.puts);
        EXPECT_EQ(count("POST", kFilePath), c.posts);
        EXPECT_EQ(QFileInfo::exists(localFile()), c.localWritten);
        EXPECT_TRUE(log.contains("Upload Custom Singer Library Failed!"));
    }
    ASSERT_TRUE(m_server.clearRoutes());
    EXPECT_EQ(serverFileUrl(), QString());
}

TEST_F(MixSingerLibraryUploadTest, TaskDestroyedWhileUploadingLetsTheUploadFinish)
{
    {
        MixSingerLibraryUploadTask task(MixSingerLibrary(QStringLiteral("7")));
        task.handle();
    }
    // The storage job still has its uploader; nothing runs on a freed object.
    ASSERT_TRUE(qovtest::waitUntil([&] { return count("PUT", "/qov-standin/") == 1; }, 15000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(requestsFor(kFilePath).size(), 0);
}

TEST_F(MixSingerLibraryUploadTest, UnwritableLocalFileStopsBeforeTheUpload)
{
    // A regular file where the library folder belongs.
    const QString folder = FileManager::getUserSingerLibraryPath();
    QDir().mkpath(QFileInfo(folder).path());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    LogCapture log;
    EXPECT_EQ(upload(MixSingerLibrary(QStringLiteral("7"))), QList<bool>({false}));
    bool warned = false;
    for (const QString &line : log.messages(QtWarningMsg))
        warned = warned
            || (line.contains("Upload Custom Singer Library Failed!") && line.contains("save"));
    EXPECT_TRUE(warned);
    EXPECT_EQ(count("PUT", "/qov-standin/"), 0);
    EXPECT_EQ(requestsFor(kFilePath).size(), 0);
}

} // namespace
