/*
 * Loads the language tables in one chain of calls: start leads to loadMultiLanPlan, which picks
 * the cached plan file or downloads it, and both ways end in readMultiLanFile, which fills the
 * language utilities and emits the finish. Each failing branch emits its error and returns at
 * once, so a run ends in a single report. The task keeps no state of its own between runs, so
 * retry can simply run the chain again.
 */
#include "Feature/Launch/LaunchLanguageTask.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QUrl>

#include "Base/Core/File/CappedRead.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Utils/Crypto/CryptoUtils.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/LanguageUtils/Chinese/ChineseUtils.h"
#include "Component/LanguageUtils/English/EnglishUtils.h"
#include "Component/LanguageUtils/Japanese/JapaneseUtils.h"
#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"

namespace {

const QString kPlansKey = QStringLiteral("plans");
const QString kLanguageKey = QStringLiteral("language");
const QString kRomajiKey = QStringLiteral("jp_word2romaji");
const QString kDefaultSuffix = QStringLiteral("json");

// The path of a URL leaves out query and fragment: "/a/plan.json?x=1" gives "plan.json". Decoding
// comes before the split, so an encoded slash counts as a folder separator too.
QString urlPathFileName(const QString &url)
{
    return QFileInfo(QUrl(url).path(QUrl::FullyDecoded)).fileName();
}

// The publisher names a plan file after the MD5 of its content, in lower-case hex.
bool isMd5Text(const QString &text)
{
    static const QRegularExpression md5(QStringLiteral("^[0-9a-f]{32}$"));
    return md5.match(text).hasMatch();
}

} // namespace

LaunchLanguageTask::LaunchLanguageTask(QObject *parent)
    : LaunchBaseTask(parent)
{ }

QString LaunchLanguageTask::versionText(float version)
{
    // Six digits drop the noise of the float: 1.1f widens to about 1.10000002 and still gives
    // "1.1", while 2.0f gives "2". Changing the format would change the cache file names and
    // orphan the files already stored.
    return QString::number(static_cast<double>(version), 'g', 6);
}

QString LaunchLanguageTask::cacheFileName(const QString &url, float version)
{
    // Only a short plain suffix may reach the file name: the URL is server data, and a query
    // or "/.." in it must not steer the path out of the cache folder.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    const QString name = urlPathFileName(url);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot < 0 ? QString() : name.mid(dot + 1);
    // The version is part of the hashed text, so a new version at an unchanged URL gets its own
    // cache file. A name ending in ".." has an empty suffix, which fails the pattern and becomes
    // "json".
    return CryptoUtils::qtStringMd5(url + versionText(version)) + QLatin1Char('.')
        + (plain.match(suffix).hasMatch() ? suffix : kDefaultSuffix);
}

QString LaunchLanguageTask::urlFileBaseName(const QString &url)
{
    const QString name = urlPathFileName(url);
    // The first dot counts here, the last one in cacheFileName: "abc.min.json" gives the base name
    // "abc" but the suffix "json".
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

void LaunchLanguageTask::start()
{
    loadMultiLanPlan();
}

void LaunchLanguageTask::retry()
{
    start();
}

void LaunchLanguageTask::loadMultiLanPlan()
{
    // Any link of the configuration may be null. A gap anywhere, like an empty URL, ends in the
    // same error before the disk or the network is touched.
    const ClientSetUpPlugin *plugin = ClientSetUpPlugin::instance();
    const ClientSetUpDataModel *config = plugin ? plugin->dataModel() : nullptr;
    const CSMultiPlanDataModel *plan = config ? config->multiLanPlan() : nullptr;
    if (!plan || plan->url().isEmpty()) {
        emitError(LaunchTaskErrorInfo(0, tr("没有资源配置数据")));
        return;
    }
    const QString url = plan->url();
    const QString folder = FileManager::getClientSetUpFolderPath();
    FileManager::makeSureFolderExists(folder);
    const QString path = PathHelper::appendComponent(folder, cacheFileName(url, plan->version()));
    QOV_LOG_INFO << "multi lan plan cache:" << path;

    const QString expectedDigest = urlFileBaseName(url);
    const QFileInfo cached(path);
    // An empty file counts as no cache and goes straight to the download.
    if (cached.exists() && cached.size() > 0) {
        // Presence is not enough: a truncated or altered copy fails the digest, is deleted and is
        // fetched again. A URL whose base name is no MD5 can never match, so such a plan is
        // downloaded on every run.
        if (CryptoUtils::qtFileMd5(path) == expectedDigest) {
            readMultiLanFile(path);
            return;
        }
        QOV_LOG_INFO << "multi lan plan cache does not match its digest; downloading again";
        FileManager::deleteFileOrFolder(path);
    }

    // The network engine disposes of the client once it has finished.
    auto *client = new QOVNetworkClient;
    connect(client, &QOVNetworkClient::downloadPorgessDidChange, this,
        [](float progress) { QOV_LOG_DEBUG << "Download multi lan plan progess" << progress; });
    // With this as the context object, the connection ends if the task is deleted first. The path
    // and digest are captured by value because the reply can come after this method has returned.
    connect(client, &QOVNetworkClient::downloadDidFinish, this,
        [this, path, expectedDigest](
            const QOVNetworkReply &reply) { onDownloadDidFinish(reply, path, expectedDigest); });
    client->Download(url, path, kMaxMultiLanFileBytes);
}

void LaunchLanguageTask::onDownloadDidFinish(
    const QOVNetworkReply &reply, const QString &path, const QString &expectedDigest)
{
    if (reply.code != QOVNetworkReply::Success) {
        // A failed download carries the server's status apart from its code.
        const int code = reply.httpStatus > 0 ? reply.httpStatus : static_cast<int>(reply.code);
        QOV_LOG_WARN << "multi lan plan download failed:" << code;
        emitError(LaunchTaskErrorInfo(code, tr("语言配置文件下载失败")));
        return;
    }
    // A file named after its digest must have that content; anything else is not the
    // published plan and is never parsed.
    if (isMd5Text(expectedDigest) && CryptoUtils::qtFileMd5(path) != expectedDigest) {
        QOV_LOG_WARN << "multi lan plan download does not match its digest";
        FileManager::deleteFileOrFolder(path);
        emitError(LaunchTaskErrorInfo(0, tr("语言配置文件下载失败")));
        return;
    }
    readMultiLanFile(path);
}

void LaunchLanguageTask::readMultiLanFile(const QString &path)
{
    // Opening, size and reading failures share this exit, so each logs and emits the same single
    // error.
    const auto readFailed = [this] {
        QOV_LOG_WARN << "read err.";
        emitError(LaunchTaskErrorInfo(0, tr("语言配置文件读取失败")));
    };
    QFile file(path);
    // Only a regular file of sane size: the whole of it is held in memory to be parsed.
    const bool opened = file.open(QIODevice::ReadOnly);
    // A sequential device such as a pipe has no size to go by, so the size test alone would not
    // keep it out.
    if (!opened || file.isSequential() || file.size() > kMaxMultiLanFileBytes)
        return readFailed();
    // A file that grows meanwhile is read no further than the cap.
    const std::optional<QByteArray> bytes = CappedRead::readWhole(file, kMaxMultiLanFileBytes);
    file.close();
    if (!bytes)
        return readFailed();
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    // Null means the text did not parse. A valid document whose root is an array passes, and
    // object() then gives an empty root: no plans are loaded, but the tables below still are.
    if (document.isNull()) {
        QOV_LOG_WARN << "parse doc failed.";
        emitError(LaunchTaskErrorInfo(0, tr("语言配置文件解析失败")));
        return;
    }

    const QJsonObject root = document.object();
    const QJsonArray plans = root.value(kPlansKey).toArray();
    QOV_LOG_INFO << "multi lan plans:" << plans.size();
    // Entries with another language code, or that are no objects, are passed over without an
    // error, so a newer plan file with more languages still loads.
    for (const QJsonValue &value : plans) {
        const QJsonObject plan = value.toObject();
        const QString language = plan.value(kLanguageKey).toString();
        if (language == QLatin1String("zh")) {
            if (ChineseUtils *utils = ChineseUtils::instance())
                utils->loadConfigPlan(plan);
        } else if (language == QLatin1String("jp")) {
            if (JapaneseUtils *utils = JapaneseUtils::instance())
                utils->loadConfigPlan(plan);
        } else if (language == QLatin1String("eng")) {
            if (EnglishUtils *utils = EnglishUtils::instance())
                utils->loadConfigPlan(plan);
        }
    }

    // This step cannot fail the task: missing phones are skipped and the tables below load all the
    // same.
    loadUnVoicedPhones();

    // Unlike in the plan loop, a missing Chinese or English utility is an error from here on,
    // because the launch does not finish without their built-in tables. Each failure returns at
    // once, so the finish below is not emitted as well.
    ChineseUtils *chinese = ChineseUtils::instance();
    if (!chinese || !chinese->loadPinyinHelper()) {
        emitError(LaunchTaskErrorInfo(0, QStringLiteral("Load Pinyin Helper Failed")));
        return;
    }
    if (!chinese->loadMultiCodeHelper()) {
        emitError(LaunchTaskErrorInfo(0, QStringLiteral("Load Han Multi Code Helper Failed")));
        return;
    }
    EnglishUtils *english = EnglishUtils::instance();
    if (!english || !english->loadCMUDict()) {
        emitError(LaunchTaskErrorInfo(0, QStringLiteral("Load CMU Dict Failed")));
        return;
    }
    // The kana table is optional: without the key or the Japanese utility the task still finishes.
    if (root.contains(kRomajiKey)) {
        if (JapaneseUtils *japanese = JapaneseUtils::instance())
            japanese->loadRomajiHelper(root.value(kRomajiKey).toObject());
    }
    emitFinish(LaunchTaskFinishInfo(QStringLiteral("Language Utils Load Success!")));
}

void LaunchLanguageTask::loadUnVoicedPhones()
{
    const ClientSetUpPlugin *plugin = ClientSetUpPlugin::instance();
    const ClientSetUpDataModel *config = plugin ? plugin->dataModel() : nullptr;
    const CSUnvoicePhoneDataModel *entry = config ? config->unvoicedPhone() : nullptr;
    const CSUnvoicePhoneTextDataModel *text = entry ? entry->text() : nullptr;
    if (!text)
        return;
    // Each language's entry can be missing on its own. The pointer is tested in the same condition
    // because it is dereferenced in the call.
    if (ChineseUtils *utils = ChineseUtils::instance(); utils && text->zh())
        utils->loadUnvoicedConsonants(*text->zh());
    if (JapaneseUtils *utils = JapaneseUtils::instance(); utils && text->jp())
        utils->loadUnvoicedConsonants(*text->jp());
    if (EnglishUtils *utils = EnglishUtils::instance(); utils && text->eng())
        utils->loadUnvoicedConsonants(*text->eng());
}
