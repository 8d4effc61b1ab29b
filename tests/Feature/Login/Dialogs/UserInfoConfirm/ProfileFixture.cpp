#include "Feature/Login/Dialogs/UserInfoConfirm/ProfileFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QThreadPool>
#include <QUrl>

#include "Component/Plugin/Region/RegionPlugin.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Service/OSS/OSSService.h"
#include "Feature/Login/Dialogs/UserInfoConfirm/UserInfoConfirmDialog.h"
#include "Platform/CredentialStore/CredentialStore.h"
#include "support/QtWaiters.h"
#include "support/ToastRecorder.h"

namespace {

// Both languages list the same regions in the same order, so a test can switch language and still
// expect JP, CN, US.
const char kRegions[] = R"([
  {"language": "en", "region_list": [{"region": "JP", "text": "Japan"},
                                     {"region": "CN", "text": "Chinese Mainland"},
                                     {"region": "US", "text": "United States"}]},
  {"language": "ch", "region_list": [{"region": "JP", "text": "日本"},
                                     {"region": "CN", "text": "中国大陆"},
                                     {"region": "US", "text": "美国"}]}
])";

} // namespace

const QString ProfileFixture::kUserInfoPath = QStringLiteral("/api/vx/user/info");

void ProfileFixture::SetUp()
{
    CredentialStore::selectBackend(CredentialStore::Backend::Test);
    CredentialStore::clearTestRecords();
    SignInFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // here before the server is used.
    if (HasFatalFailure())
        return;
    OSSService::instance()->setTokenDataModel(nullptr);
    // The storage credentials name the stand-in's own TLS listener.
    const QByteArray sts = QStringLiteral(R"({"endpoint":"%1"})")
                               .arg(m_server.httpsUrl(QString()).toString(QUrl::StripTrailingSlash))
                               .toUtf8();
    ASSERT_TRUE(m_server.control("POST", QStringLiteral("/__standin/sts/config"), sts, 200))
        << m_server.errorString().toStdString();
    m_token = signIn(kUid, 3600);
    loadRegions();
    RegionPlugin::instance()->setDefaultRegion(QStringLiteral("CN"));
}

void ProfileFixture::TearDown()
{
    // Deleting null does nothing, so a window that was never made needs no check. It goes before
    // the recorder that watches it.
    delete m_dialog.data();
    m_dialogToasts.reset();
    // Background storage work must finish before the token and the server are taken away. The wait
    // has no time limit.
    if (QThreadPool *pool = OSSService::instance()->getThreadPool())
        pool->waitForDone();
    OSSService::instance()->setTokenDataModel(nullptr);
    RegionPlugin::instance()->setDataModel(nullptr);
    RegionPlugin::instance()->setDefaultRegion(QString());
    UserPlugin::instance()->setIsNewbie(false);
    SignInFixture::TearDown();
    // The records are cleared while the test store is still selected; the other way round, the
    // call would come after the switch to the automatic store.
    CredentialStore::clearTestRecords();
    CredentialStore::selectBackend(CredentialStore::Backend::Automatic);
}

void ProfileFixture::loadRegions()
{
    // A syntax error in the JSON gives an empty array and no message, so it would show up as an
    // empty region list.
    RegionPlugin::instance()->loadRegionJsonData(QJsonDocument::fromJson(kRegions).array());
}

void ProfileFixture::setProfile(const Profile &profile)
{
    // The same values go to the server and to the local user, so the two agree when the window
    // opens. The newbie flag is set locally only.
    const QJsonObject fields {{QStringLiteral("uid"), kUid},
        {QStringLiteral("nickname"), profile.nickname}, {QStringLiteral("email"), profile.email},
        {QStringLiteral("region"), profile.region}};
    ASSERT_TRUE(m_server.control("POST", QStringLiteral("/__standin/user/profile"),
        QJsonDocument(fields).toJson(QJsonDocument::Compact), 200));
    auto *user = new UserDataModel;
    user->setUid(int(kUid));
    user->setNickname(profile.nickname);
    user->setEmail(profile.email);
    user->setRegion(profile.region);
    UserPlugin::instance()->setUserDataModel(user);
    UserPlugin::instance()->setIsNewbie(profile.newbie);
}

void ProfileFixture::refuseOnce(const QByteArray &method, const QString &path)
{
    StandinRoute refused;
    refused.method = method;
    refused.path = path;
    refused.body = R"({"code":500,"error":"refused"})";
    // Only the next matching request is refused; a retry gets the normal answer, which lets a test
    // follow a failure with a success.
    refused.times = 1;
    ASSERT_TRUE(m_server.addRoute(refused)) << m_server.errorString().toStdString();
}

UserInfoConfirmDialog *ProfileFixture::makeDialog()
{
    m_dialog = new UserInfoConfirmDialog;
    // Attached before show(), so toasts raised while the window opens are recorded too.
    m_dialogToasts = std::make_unique<ToastRecorder>(m_dialog.data());
    m_dialog->show();
    return m_dialog.data();
}

QStringList ProfileFixture::allToasts() const
{
    // The fixture's toasts come first and the window's after them, so the list is not in order of
    // time.
    return toastTexts() + (m_dialogToasts ? m_dialogToasts->texts() : QStringList());
}

QList<QJsonObject> ProfileFixture::postedBodies()
{
    QList<QJsonObject> bodies;
    for (const StandinRequest &request : requestsFor(kUserInfoPath)) {
        // Reads and saves share one path, so the method tells them apart. A body that is not a
        // JSON object still adds an empty entry, which keeps the count right.
        if (request.method == "POST")
            bodies.append(QJsonDocument::fromJson(request.body).object());
    }
    return bodies;
}

int ProfileFixture::userInfoReads()
{
    int reads = 0;
    for (const StandinRequest &request : requestsFor(kUserInfoPath))
        reads += request.method == "GET" ? 1 : 0;
    return reads;
}
