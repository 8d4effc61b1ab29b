#include "Component/Plugin/User/UserStandinFixture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>

#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Plugin/User/UserPlugin.h"

void UserStandinFixture::SetUp()
{
    SignedInStorageFixture::SetUp();
    // An ASSERT in the base only leaves the base function, so its failure has to be checked here
    // before the token is read.
    if (HasFatalFailure())
        return;
    m_token = LoginPlugin::instance()->getToken().toUtf8();
    ASSERT_FALSE(m_token.isEmpty());

    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // The buffer writes straight into m_png, which keeps the bytes after the buffer is gone.
    QBuffer buffer(&m_png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
}

void UserStandinFixture::TearDown()
{
    // The flag lives in the shared instance and would otherwise carry over into the next test.
    UserPlugin::instance()->setIsNewbie(false);
    SignedInStorageFixture::TearDown();
}

void UserStandinFixture::setProfile(const QJsonObject &fields)
{
    QJsonObject body = fields;
    // Inserted after the copy, so a uid among the given fields is overwritten by kUid.
    body.insert(QStringLiteral("uid"), kUid);
    ASSERT_EQ(postControl(QStringLiteral("/__standin/user/profile"),
                  QJsonDocument(body).toJson(QJsonDocument::Compact)),
        200);
}

void UserStandinFixture::serve(
    const QString &path, const QByteArray &bytes, int status, int times, int delayMs)
{
    StandinRoute route;
    route.path = path;
    route.status = status;
    route.headers = {{"Content-Type", "image/png"}};
    route.body = bytes;
    route.times = times;
    route.delayMs = delayMs;
    ASSERT_TRUE(m_server.addRoute(route)) << m_server.errorString().toStdString();
}

QString UserStandinFixture::localUrl(const QString &path) const
{
    return m_server.httpUrl(path).toString();
}

QByteArray UserStandinFixture::readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
