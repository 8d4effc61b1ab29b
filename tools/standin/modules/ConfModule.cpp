// The product API's client configuration and the files it points at.
//   GET /api/vx/conf/client     no token needed: the six configuration entries; the region
//                               and multi-language plan entries' URLs point at this server
//   GET /files/region/<md5>.json  the region file, named by the MD5 of its content
//   GET /files/plan/<md5>.json    the multi-language plan file, named the same way
// The region file is committed in data/region/ and compiled in; its name is checked at start.
// The plan file is made by the build (langdata/ beside bin/); without it the route answers 404.
#include "core/ModuleRegistry.h"
#include "modules/ApiEnvelope.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace {

const QString kRegionResource
    = QStringLiteral(":/standin/region/0142f77f1ee21d44ada9a05acdff046a.json");

QString md5Name(const QByteArray &content)
{
    return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex())
        + QStringLiteral(".json");
}

QJsonObject entry(const QJsonValue &text, const QString &url, double version)
{
    return QJsonObject {{QStringLiteral("text"), text}, {QStringLiteral("url"), url},
        {QStringLiteral("version"), version}};
}

QJsonArray strings(const QStringList &list)
{
    return QJsonArray::fromStringList(list);
}

QJsonObject aboutUsLanguage(const QString &language, const QString &title, const QString &base)
{
    const QJsonArray groups {
        QJsonObject {{QStringLiteral("type"), QStringLiteral("text")},
            {QStringLiteral("title"), title},
            {QStringLiteral("obj"), QStringLiteral("QOV Studio")}},
        QJsonObject {{QStringLiteral("type"), QStringLiteral("link")},
            {QStringLiteral("title"), QStringLiteral("Web")},
            {QStringLiteral("obj"), base + QStringLiteral("/")}},
        // The program opens only https links; the community link is one. The about dialog
        // matches the type in lower case, the guide exactly: "Discord" serves both.
        QJsonObject {{QStringLiteral("type"), QStringLiteral("Discord")},
            {QStringLiteral("title"), QStringLiteral("Discord")},
            {QStringLiteral("obj"), QStringLiteral("https://discord.invalid/qov-studio")}},
        QJsonObject {{QStringLiteral("type"), QStringLiteral("qq")},
            {QStringLiteral("title"), QStringLiteral("QQ")},
            {QStringLiteral("obj"), QStringLiteral("123456789")}},
    };
    return QJsonObject {{QStringLiteral("language"), language}, {QStringLiteral("group"), groups},
        {QStringLiteral("mail"), QStringLiteral("support@qov.invalid")},
        {QStringLiteral("website"), base + QStringLiteral("/")},
        {QStringLiteral("agreement"),
            QJsonObject {
                {QStringLiteral("user"), base + QStringLiteral("/agreement/user_") + language},
                {QStringLiteral("privacy"),
                    base + QStringLiteral("/agreement/privacy_") + language}}}};
}

class ConfModule : public standin::RouteModule
{
public:
    void registerRoutes(standin::RouteTable &routes) override
    {
        QFile file(kRegionResource);
        if (file.open(QIODevice::ReadOnly))
            m_regionFile = file.readAll();
        m_regionName = QFileInfo(kRegionResource).fileName();
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash(m_regionFile, QCryptographicHash::Md5).toHex());
        // A file edited without renaming would make every client download it forever.
        if (m_regionFile.isEmpty() || !m_regionName.startsWith(digest))
            qWarning("standin: the region file's name is not the MD5 of its content");

        QFile plan(
            QCoreApplication::applicationDirPath() + QStringLiteral("/../langdata/multi_lan_plan.json"));
        if (plan.open(QIODevice::ReadOnly))
            m_planFile = plan.readAll();
        m_planName = m_planFile.isEmpty() ? QStringLiteral("multi_lan_plan.json") : md5Name(m_planFile);

        routes.addBuiltIn("GET", QStringLiteral("/api/vx/conf/client"),
            [this](const standin::HttpRequest &request) {
                return standin::ApiEnvelope::ok(configuration(baseUrl(request)));
            });
        routes.addBuiltIn(
            "GET", QStringLiteral("/files/region/*"), [this](const standin::HttpRequest &request) {
                if (request.path != QStringLiteral("/files/region/") + m_regionName)
                    return standin::HttpReply::text(404, "no such region file\n");
                standin::HttpReply reply = standin::HttpReply::text(200, m_regionFile);
                reply.headers = {{"Content-Type", "application/json"}};
                return reply;
            });
        routes.addBuiltIn(
            "GET", QStringLiteral("/files/plan/*"), [this](const standin::HttpRequest &request) {
                if (m_planFile.isEmpty() || request.path != QStringLiteral("/files/plan/") + m_planName)
                    return standin::HttpReply::text(404, "no such plan file\n");
                standin::HttpReply reply = standin::HttpReply::text(200, m_planFile);
                reply.headers = {{"Content-Type", "application/json"}};
                return reply;
            });
    }

private:
    static QString baseUrl(const standin::HttpRequest &request)
    {
        return QStringLiteral("%1://127.0.0.1:%2")
            .arg(request.tls ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(request.localPort);
    }

    QJsonObject configuration(const QString &base) const
    {
        const QJsonObject synthParam {{QStringLiteral("br_add_len"), 0.3},
            {QStringLiteral("br_max_len"), 1.2}, {QStringLiteral("br_min_len"), 0.2},
            {QStringLiteral("br_interval_len"), 3.0}, {QStringLiteral("note_min_len"), 0.02},
            {QStringLiteral("piece_max_len"), 18.0}, {QStringLiteral("piece_space_len"), 1.2},
            {QStringLiteral("consonant_max_len"), 3.0}, {QStringLiteral("vowel_min_len"), 0.01}};
        const QJsonObject phonemes {
            {QStringLiteral("zh"),
                strings({QStringLiteral("b"), QStringLiteral("p"), QStringLiteral("d"),
                    QStringLiteral("t"), QStringLiteral("g"), QStringLiteral("k"),
                    QStringLiteral("f"), QStringLiteral("s"), QStringLiteral("sh"),
                    QStringLiteral("x"), QStringLiteral("h"), QStringLiteral("c"),
                    QStringLiteral("ch"), QStringLiteral("q"), QStringLiteral("z"),
                    QStringLiteral("zh"), QStringLiteral("j")})},
            {QStringLiteral("jp"),
                strings({QStringLiteral("k"), QStringLiteral("s"), QStringLiteral("sh"),
                    QStringLiteral("t"), QStringLiteral("ts"), QStringLiteral("ch"),
                    QStringLiteral("h"), QStringLiteral("f"), QStringLiteral("p"),
                    QStringLiteral("cl")})},
            {QStringLiteral("eng"),
                strings({QStringLiteral("p"), QStringLiteral("t"), QStringLiteral("k"),
                    QStringLiteral("f"), QStringLiteral("th"), QStringLiteral("s"),
                    QStringLiteral("sh"), QStringLiteral("ch"), QStringLiteral("hh")})}};
        const QJsonArray aboutUs {
            aboutUsLanguage(QStringLiteral("ch"), QStringLiteral("关于我们"), base),
            aboutUsLanguage(QStringLiteral("en"), QStringLiteral("About us"), base),
            aboutUsLanguage(QStringLiteral("jp"), QStringLiteral("会社概要"), base)};
        const QJsonObject manuals {{QStringLiteral("ch"), base + QStringLiteral("/manual/ch")},
            {QStringLiteral("en"), base + QStringLiteral("/manual/en")},
            {QStringLiteral("jp"), base + QStringLiteral("/manual/jp")}};
        return QJsonObject {
            {QStringLiteral("svs_config"),
                entry(QJsonObject {{QStringLiteral("synth_param"), synthParam}}, QString(), 1)},
            {QStringLiteral("unvoiced_phonemes"), entry(phonemes, QString(), 1)},
            {QStringLiteral("about_us"), entry(aboutUs, QString(), 1)},
            {QStringLiteral("user_manual"), entry(manuals, QString(), 1)},
            {QStringLiteral("multi_lan_plan"),
                entry(QStringLiteral("multi-language plan"),
                    base + QStringLiteral("/files/plan/") + m_planName, 1)},
            {QStringLiteral("region"),
                entry(QStringLiteral("region list"),
                    base + QStringLiteral("/files/region/") + m_regionName, 1)},
        };
    }

    QByteArray m_regionFile;
    QString m_regionName;
    QByteArray m_planFile;
    QString m_planName;
};

} // namespace

STANDIN_REGISTER_MODULE(ConfModule)
