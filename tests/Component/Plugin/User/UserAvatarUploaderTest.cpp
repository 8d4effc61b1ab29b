#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "Component/Plugin/User/UserAvatarUploader.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserInfoPoster.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Plugin/User/UserStandinFixture.h"
#include "Component/Service/OSS/Uploader/OSSUserAvatarUploader.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

class UserAvatarUploaderTest : public UserStandinFixture
{
protected:
    QString writePicture(const QString &name)
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(m_png);
        return path;
    }

    QTemporaryDir m_files;
};

TEST_F(UserAvatarUploaderTest, UploadedPictureBecomesTheLocalAvatar)
{
    LogCapture log;
    UserAvatarUploader uploader;
    QSignalSpy uploaded(&uploader, &UserAvatarUploader::uploadSuccess);
    uploader.upload(writePicture(QStringLiteral("me.png")));
    EXPECT_TRUE(uploader.isRequesting());
    ASSERT_TRUE(qovtest::waitForSignals(uploaded, 1, 15000));
    EXPECT_FALSE(uploader.isRequesting());
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("头像上传成功")));
    const QString url = uploaded.at(0).at(0).toString();
    EXPECT_TRUE(url.contains(QStringLiteral("app/user/avatar/7_"))) << url.toStdString();
    EXPECT_TRUE(url.endsWith(QStringLiteral(".png"))) << url.toStdString();

    UserInfoPoster poster;
    poster.avatar = url;
    QSignalSpy posted(&poster, &UserInfoPoster::postSuccess);
    QSignalSpy localPath(UserPlugin::instance(), &UserPlugin::userAvatarLocalPathChanged);
    poster.post();
    ASSERT_TRUE(qovtest::waitForSignals(posted, 1, 15000));
    EXPECT_EQ(UserPlugin::instance()->userDataModel()->avatar(), url);
    ASSERT_TRUE(qovtest::waitForSignals(localPath, 1, 15000));
    EXPECT_EQ(readFile(UserPlugin::instance()->userAatarLocalFilePath()), m_png);

    // The login token never reaches the log.
    ASSERT_FALSE(log.messages().isEmpty());
    for (const QString &line : log.messages())
        EXPECT_FALSE(line.contains(QString::fromLatin1(m_token))) << line.toStdString();
}

TEST_F(UserAvatarUploaderTest, SecondUploadWhileOneRunsIsRefused)
{
    UserAvatarUploader uploader;
    QSignalSpy uploaded(&uploader, &UserAvatarUploader::uploadSuccess);
    QSignalSpy requesting(&uploader, &UserAvatarUploader::isRequestingChanged);
    uploader.upload(writePicture(QStringLiteral("a.png")));
    uploader.upload(writePicture(QStringLiteral("b.png")));
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("上传中，请稍等")));
    ASSERT_TRUE(qovtest::waitForSignals(uploaded, 1, 15000));
    EXPECT_EQ(requesting.count(), 2);
    // One object stored: the first upload's.
    int puts = 0;
    for (const StandinRequest &request : m_server.requests())
        puts += request.method == "PUT" ? 1 : 0;
    EXPECT_EQ(puts, 1);

    // An empty path changes nothing.
    uploader.upload(QString());
    EXPECT_FALSE(uploader.isRequesting());
    EXPECT_EQ(requesting.count(), 2);
}

TEST_F(UserAvatarUploaderTest, FailedUploadOnlyToasts)
{
    answer(QStringLiteral("/api/vx/oss/sts"), R"({"code":520,"error":"down"})");
    UserAvatarUploader uploader;
    QSignalSpy uploaded(&uploader, &UserAvatarUploader::uploadSuccess);
    uploader.upload(writePicture(QStringLiteral("c.png")));
    ASSERT_TRUE(qovtest::waitUntil([&] { return !uploader.isRequesting(); }, 15000));
    EXPECT_EQ(uploaded.count(), 0);
    EXPECT_TRUE(qovtest::waitUntil(
        [&] { return toastTexts().contains(QStringLiteral("头像上传失败！")); }));
    EXPECT_EQ(UserPlugin::instance()->userDataModel()->avatar(), QString());
}

TEST_F(UserAvatarUploaderTest, ObjectNameCarriesUidTimeAndSuffix)
{
    const struct
    {
        const char *path;
        const char *pattern;
    } cases[] = {
        {"/pics/me.png", "^7_[0-9]{13}\\.png$"},
        {"/pics/me.2.jpeg", "^7_[0-9]{13}\\.jpeg$"},
        {"/pics.d/me", "^7_[0-9]{13}\\.$"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const QString name = UserAvatarUploader::avatarObjectName(QString::fromUtf8(c.path));
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(c.pattern)).match(name).hasMatch())
            << name.toStdString();
    }
    UserPlugin::instance()->setUserDataModel(nullptr);
    EXPECT_TRUE(QRegularExpression("^_[0-9]{13}\\.png$")
                    .match(UserAvatarUploader::avatarObjectName("/a.png"))
                    .hasMatch());
}

TEST_F(UserAvatarUploaderTest, DestroyedWhileUploadingLetsTheUploadFinish)
{
    {
        UserAvatarUploader uploader;
        uploader.upload(writePicture(QStringLiteral("d.png")));
    }
    // The storage still receives the picture; nothing is left running on a freed object.
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            for (const StandinRequest &request : m_server.requests())
                if (request.method == "PUT")
                    return true;
            return false;
        },
        15000));
}

namespace {

// Counts the storage uploaders that are handed to a deferred delete.
class ReleasedUploaderCounter : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::DeferredDelete
            && qobject_cast<OSSUserAvatarUploader *>(watched))
            ++released;
        return false;
    }

    int released = 0;
};

} // namespace

TEST_F(UserAvatarUploaderTest, NextUploadReleasesTheFinishedStorageUploader)
{
    ReleasedUploaderCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    UserAvatarUploader uploader;
    QSignalSpy uploaded(&uploader, &UserAvatarUploader::uploadSuccess);
    uploader.upload(writePicture(QStringLiteral("e.png")));
    ASSERT_TRUE(qovtest::waitForSignals(uploaded, 1, 15000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(counter.released, 0);

    uploader.upload(writePicture(QStringLiteral("f.png")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(counter.released, 1);
    ASSERT_TRUE(qovtest::waitForSignals(uploaded, 2, 15000));
    QCoreApplication::instance()->removeEventFilter(&counter);
}
