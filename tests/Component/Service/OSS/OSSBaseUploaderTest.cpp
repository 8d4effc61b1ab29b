#include <QCoreApplication>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <functional>
#include <memory>

#include "Component/Service/OSS/OSSService.h"
#include "Component/Service/OSS/OSSTokenDataModel.h"
#include "Component/Service/OSS/OssFixture.h"
#include "Component/Service/OSS/Uploader/OSSAcappellaConvertUploadTask.h"
#include "Component/Service/OSS/Uploader/OSSBaseUploader.h"
#include "Component/Service/OSS/Uploader/OSSFeedbackUploader.h"
#include "Component/Service/OSS/Uploader/OSSUserAvatarUploader.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

// What one upload() led to.
struct UploadRun
{
    bool finished = false;
    // Counts emissions instead of noting just one, so that an upload finishing twice can be told
    // from one finishing once.
    int results = 0;
    OSSUploadResult result;
    bool onGuiThread = false;
    // True when the signal came from inside upload(), that is, without waiting for a reply or a
    // job.
    bool beforeUploadReturned = false;
};

// The expected texts are compared for equality, so a change of wording in the uploader has to be
// made here too.
const QString kTokenError = QStringLiteral("OSS Token Error");
const QString kPoolError = QStringLiteral("OSS Thread Pool Error");
const QString kFileMissing = QStringLiteral("待上传文件不存在！");
const QString kNoCredential = QStringLiteral("上传权限失效！");
const QString kUploadFailed = QStringLiteral("资源上传失败！");

} // namespace

class OSSBaseUploaderTest : public OssFixture
{
protected:
    void SetUp() override
    {
        OssFixture::SetUp();
        ASSERT_TRUE(m_files.isValid());
        // Credentials name the stand-in's TLS listener as their storage endpoint.
        ASSERT_EQ(postControl("/__standin/sts/config",
                      QStringLiteral(R"({"endpoint":"%1"})")
                          .arg(m_server.httpsUrl(QString()).toString(QUrl::StripTrailingSlash))
                          .toUtf8()),
            200);
        // 19 bytes repeated 3000 times plus one zero byte, 57001 in all. The zero at the end would
        // be lost if the body were handled as a C string.
        m_payload = QByteArray("QOV upload payload ").repeated(3000) + QByteArray(1, '\0');
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        // The QFile is closed when it goes out of scope at the return, so the bytes are on disk
        // before the caller gets the path.
        const QString path = m_files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Starts one upload and waits for its one uploadFinished (and a little more for a second).
    UploadRun run(OSSBaseUploader &uploader, const std::function<void()> &whileQueued = {})
    {
        UploadRun outcome;
        bool returned = false;
        QThread *gui = QThread::currentThread();
        // The connection is direct so that the lambda runs on the emitting thread. With the
        // uploader as context and an automatic connection, a signal from the pool would be queued
        // to the GUI thread and onGuiThread would be true every time.
        QObject::connect(
            &uploader, &OSSBaseUploader::uploadFinished, &uploader,
            [&outcome, &returned, gui](const OSSUploadResult &result) {
                ++outcome.results;
                outcome.result = result;
                outcome.onGuiThread = QThread::currentThread() == gui;
                outcome.beforeUploadReturned = !returned;
                outcome.finished = true;
            },
            Qt::DirectConnection);
        uploader.upload();
        returned = true;
        // Runs after upload() has returned and before the event loop turns again, which lets a
        // test change the service's state while its job is still held in the queue.
        if (whileQueued)
            whileQueued();
        EXPECT_TRUE(qovtest::waitUntil([&] { return outcome.finished; }, 30000));
        // Waiting for the pool and then handling pending events gives a second uploadFinished the
        // chance to arrive and be counted. The pool pointer is null while a test has made the pool
        // unavailable.
        if (QThreadPool *pool = OSSService::instance()->getThreadPool())
            pool->waitForDone();
        QCoreApplication::processEvents();
        // The lambda refers to locals of this call, so it must be gone before they are. The null
        // receiver removes every connection to this signal, and the same uploader can then be run
        // again without counting twice.
        QObject::disconnect(&uploader, &OSSBaseUploader::uploadFinished, nullptr, nullptr);
        return outcome;
    }

    QTemporaryDir m_files;
    QByteArray m_payload;
};

TEST_F(OSSBaseUploaderTest, StoredObjectComesBackFromItsUrl)
{
    signInUser(42);
    struct Case
    {
        // A factory, so that each case gets an uploader of its own kind that nothing has used
        // before.
        std::function<OSSBaseUploader *()> make;
        QString fileName;
        QString key;
    };
    // The uploader's kind decides the folder and the file name is lower-cased: Mix_01.ZIP becomes
    // app/user/feedback/mix_01.zip. A leading slash, as in /x.png, must not lead to a double slash
    // in the key.
    const QList<Case> cases {
        {[] { return new OSSFeedbackUploader; }, "Mix_01.ZIP", "app/user/feedback/mix_01.zip"},
        {[] { return new OSSUserAvatarUploader; }, "/x.png", "app/user/avatar/x.png"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fileName.toStdString());
        std::unique_ptr<OSSBaseUploader> uploader(c.make());
        uploader->setFileName(c.fileName);
        // The local name differs from the remote one, which shows that the key is built from
        // setFileName and not from the path on disk.
        uploader->setLocalFilePath(writeFile("local.bin", m_payload));

        const UploadRun outcome = run(*uploader);

        EXPECT_EQ(outcome.results, 1);
        EXPECT_TRUE(outcome.result.error.isEmpty()) << outcome.result.error.toStdString();
        EXPECT_FALSE(outcome.onGuiThread);
        EXPECT_EQ(outcome.result.url,
            QStringLiteral("https://127.0.0.1:%1/qov-standin/").arg(m_server.httpsPort()) + c.key);
        // The bytes are read back from the storage, so a result URL that looks right but names no
        // stored object fails here.
        EXPECT_EQ(fetch(outcome.result.url), m_payload);
    }
    EXPECT_EQ(stsRequestCount(), 1); // the second upload reused the credential
}

TEST_F(OSSBaseUploaderTest, FailuresBeforeTheJobFinishOnTheGuiThread)
{
    signInUser(42);
    OSSFeedbackUploader uploader;
    uploader.setFileName("a.txt");
    uploader.setLocalFilePath(writeFile("a.txt", m_payload));

    // the credential request fails: no job runs
    answer(QStringLiteral("/api/vx/oss/sts"), R"({"code":520,"error":"down"})");
    // SetUp left the service without a credential, so upload() has to ask for one and gets the 520
    // answer.
    UploadRun outcome = run(uploader);
    EXPECT_EQ(outcome.result.error, kTokenError);
    EXPECT_TRUE(outcome.result.url.isEmpty());
    EXPECT_TRUE(outcome.onGuiThread);
    EXPECT_EQ(OSSService::instance()->tokenDataModel(), nullptr);

    // a reusable credential but no pool: answered before upload() returns
    OSSService::instance()->setTokenDataModel(credential("42", 3600));
    // While this is set, getThreadPool() returns null. It is a static switch that outlasts the
    // uploader, so it is turned off again right after the run.
    OSSService::setThreadPoolUnavailableForTesting(true);
    LogCapture log;
    outcome = run(uploader);
    OSSService::setThreadPoolUnavailableForTesting(false);
    EXPECT_EQ(outcome.result.error, kPoolError);
    EXPECT_TRUE(outcome.onGuiThread);
    // With a credential that has 3600 s left there is no reply to wait for, so the pool error is
    // emitted while upload() is still on the stack.
    EXPECT_TRUE(outcome.beforeUploadReturned);
    EXPECT_TRUE(log.contains("create pool failed."));
}

TEST_F(OSSBaseUploaderTest, MissingFileIsFoundAfterTheRefresh)
{
    signInUser(42);
    OSSFeedbackUploader uploader;
    uploader.setFileName("gone.txt");
    // Only the path is made; nothing is written there.
    uploader.setLocalFilePath(m_files.filePath("gone.txt"));
    LogCapture log;

    const UploadRun outcome = run(uploader);

    // One request although the file is missing: the file is looked for in the pool job, which
    // starts only after the credential has arrived.
    EXPECT_EQ(stsRequestCount(), 1);
    EXPECT_EQ(outcome.result.error, kFileMissing);
    EXPECT_FALSE(outcome.onGuiThread);
    EXPECT_TRUE(log.contains("The file to be uploaded does not exist!"));
}

TEST_F(OSSBaseUploaderTest, CredentialClearedBeforeTheJobStarts)
{
    signInUser(42);
    // With a reusable credential in place, upload() queues its job straight away, so the job is
    // already waiting when the callback below runs.
    OSSService::instance()->setTokenDataModel(credential("42", 3600));
    QThreadPool *pool = OSSService::instance()->getThreadPool();
    // The pool belongs to the singleton and is used by later tests, so its old limit is kept and
    // put back after the run.
    const int threads = pool->maxThreadCount();
    // With one thread, the task that waits on the gate takes the whole pool, and the upload job
    // cannot start before the gate opens.
    pool->setMaxThreadCount(1);
    QSemaphore gate;
    pool->start([&gate] { gate.acquire(); }); // holds the job in the queue
    OSSFeedbackUploader uploader;
    uploader.setFileName("a.txt");
    uploader.setLocalFilePath(writeFile("a.txt", m_payload));
    LogCapture log;

    const UploadRun outcome = run(uploader, [&] {
        // The credential has to go before the gate is released. In the other order the job might
        // start early enough to find it still there.
        OSSService::instance()->setTokenDataModel(nullptr); // as a logout would
        gate.release();
    });
    pool->setMaxThreadCount(threads);

    EXPECT_EQ(outcome.result.error, kNoCredential);
    EXPECT_FALSE(outcome.onGuiThread);
    EXPECT_TRUE(log.contains("Oss Toekn NULL"));
    // The job reports the missing credential and does not send a request for a new one.
    EXPECT_EQ(stsRequestCount(), 0);
}

TEST_F(OSSBaseUploaderTest, StorageRefusalsFailTheUpload)
{
    signInUser(42);
    OSSFeedbackUploader uploader;
    uploader.setFileName("a.txt");
    uploader.setLocalFilePath(writeFile("a.txt", m_payload));
    ASSERT_TRUE(run(uploader).result.error.isEmpty()); // fetches a good credential
    OSSTokenDataModel *good = OSSService::instance()->tokenDataModel();
    ASSERT_NE(good, nullptr);
    // Kept as text because the cases below replace the service's record; those that need the good
    // credential build a new one from this.
    const QString goodJson = good->toJsonString(QJsonDocument::Compact);

    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QString code;
    };
    const QList<Case> cases {
        {"bad signature",
            [&] {
                OSSTokenDataModel *forged = OSSTokenDataModel::fromJsonString(goodJson);
                // One extra character in the secret while the access key stays the same: the
                // storage still finds the key but arrives at another signature.
                forged->setAccessSecret(forged->accessSecret() + "0");
                OSSService::instance()->setTokenDataModel(forged);
            },
            "SignatureDoesNotMatch"},
        {"altered body", // the storage's answer when the body does not match its digest
            [&] {
                OSSService::instance()->setTokenDataModel(
                    OSSTokenDataModel::fromJsonString(goodJson));
                StandinRoute route;
                route.method = "PUT";
                route.path = "/qov-standin/*";
                route.status = 403;
                route.headers = {{"Content-Type", "application/json"}};
                route.body = R"({"code":"BadDigest","message":"body does not match",)"
                             R"("requestId":"r-1"})";
                route.times = 1;
                ASSERT_TRUE(m_server.addRoute(route));
            },
            "BadDigest"},
        {"revoked",
            [&] {
                OSSService::instance()->setTokenDataModel(
                    OSSTokenDataModel::fromJsonString(goodJson));
                // The credential in the service still looks valid by its expiration, so the upload
                // uses it without a refresh and the storage is the one to refuse it.
                ASSERT_EQ(postControl("/__standin/storage/revoke", "{}"), 200);
            },
            "InvalidAccessKeyId"},
        {"expired", // issued already expired: the refresh still answers 200
            [&] {
                // Without a held credential the upload must ask for a new one, which then comes
                // with the zero lifetime set on the next line.
                OSSService::instance()->setTokenDataModel(nullptr);
                ASSERT_EQ(postControl("/__standin/sts/config", R"({"lifetimeSecs":0})"), 200);
            },
            "SecurityTokenExpired"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Arranged before the log capture starts, so the messages checked below come from the
        // upload and not from the setup.
        c.arrange();
        LogCapture log;

        const UploadRun outcome = run(uploader);

        // The result carries the same text for every refusal; the storage's own code is found only
        // in the log.
        EXPECT_EQ(outcome.result.error, kUploadFailed);
        EXPECT_TRUE(outcome.result.url.isEmpty());
        EXPECT_FALSE(outcome.onGuiThread);
        EXPECT_TRUE(log.contains("PutObject fail code:"))
            << log.messages().join('\n').toStdString();
        EXPECT_TRUE(log.contains(c.code)) << log.messages().join('\n').toStdString();
    }
}

TEST_F(OSSBaseUploaderTest, TwoUploadsWithoutCredentialSendTwoRequestsAndBothStore)
{
    signInUser(42);
    OSSFeedbackUploader first;
    first.setFileName("one.bin");
    first.setLocalFilePath(writeFile("one.bin", "first bytes"));
    OSSFeedbackUploader second;
    second.setFileName("two.bin");
    second.setLocalFilePath(writeFile("two.bin", "second bytes"));
    QSignalSpy firstDone(&first, &OSSBaseUploader::uploadFinished);
    QSignalSpy secondDone(&second, &OSSBaseUploader::uploadFinished);

    // Both calls are made before the event loop can deliver a reply, so the second finds no
    // credential either and sends its own request. That is why two are expected below, where
    // uploads made one after the other need one.
    first.upload();
    second.upload();

    ASSERT_TRUE(qovtest::waitForSignals(firstDone, 1, 30000));
    ASSERT_TRUE(qovtest::waitForSignals(secondDone, 1, 30000));
    EXPECT_EQ(stsRequestCount(), 2);
    const auto one = firstDone.first().first().value<OSSUploadResult>();
    const auto two = secondDone.first().first().value<OSSUploadResult>();
    EXPECT_EQ(fetch(one.url), "first bytes");
    EXPECT_EQ(fetch(two.url), "second bytes");
}

TEST_F(OSSBaseUploaderTest, TaskFinishesWithTheUploaderResultOnItsThread)
{
    signInUser(42);
    auto *task = new OSSAcappellaConvertUploadTask("Voice.WAV", writeFile("v.wav", m_payload));
    // The task does not delete itself, so the test owns it and deletes it once the result is in.
    EXPECT_FALSE(task->autoDelete());
    OSSUploadResult got;
    bool onGui = false;
    int count = 0;
    QThread *gui = QThread::currentThread();
    // The uploader emits from the pool thread, yet this callback is expected on the GUI thread,
    // where the task was created.
    task->connectFinished(task, [&](const OSSUploadResult &result) {
        got = result;
        onGui = QThread::currentThread() == gui;
        ++count;
    });

    // Called directly on the GUI thread and not through a pool; it starts the upload, and the
    // result comes while the wait below runs the event loop.
    task->handle();

    ASSERT_TRUE(qovtest::waitUntil([&] { return count == 1; }, 30000));
    EXPECT_TRUE(onGui);
    // Only the end of the URL is compared, which leaves out the host and port: Voice.WAV is stored
    // lower-cased under app/user/vt/audio.
    EXPECT_TRUE(got.url.endsWith("/qov-standin/app/user/vt/audio/voice.wav"))
        << got.url.toStdString();
    EXPECT_EQ(fetch(got.url), m_payload);
    delete task;
}
