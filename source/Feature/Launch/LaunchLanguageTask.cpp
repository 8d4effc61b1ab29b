#include "Feature/Launch/LaunchLanguageTask.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "Base/Core/Log/QOVLog.h"
#include "Component/LanguageUtils/Chinese/ChineseUtils.h"
#include "Component/LanguageUtils/English/EnglishUtils.h"
#include "Component/LanguageUtils/Japanese/JapaneseUtils.h"
#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"

namespace {

const QString kPlansKey = QStringLiteral("plans");
const QString kLanguageKey = QStringLiteral("language");
const QString kRomajiKey = QStringLiteral("jp_word2romaji");
constexpr qint64 kGrowthReadBytes = 64 * 1024;

} // namespace

LaunchLanguageTask::LaunchLanguageTask(QObject *parent)
    : QObject(parent)
{ }

void LaunchLanguageTask::readMultiLanFile(const QString &path)
{
    const auto readFailed = [this] {
        QOV_LOG_WARN << "read err.";
        Q_EMIT taskDidFail(0, tr("语言配置文件读取失败"));
    };
    QFile file(path);
    // Only a regular file of sane size: the whole of it is held in memory to be parsed.
    const bool opened = file.open(QIODevice::ReadOnly);
    if (!opened || file.isSequential() || file.size() > kMaxMultiLanFileBytes)
        return readFailed();
    // As much as the file holds: a read of the cap would allocate all of it every time. A
    // file that grows meanwhile is read on in small steps, to no more than the cap.
    QByteArray bytes = file.read(file.size());
    while (bytes.size() <= kMaxMultiLanFileBytes) {
        const QByteArray more
            = file.read(qMin<qint64>(kGrowthReadBytes, kMaxMultiLanFileBytes + 1 - bytes.size()));
        if (more.isEmpty())
            break;
        bytes += more;
    }
    file.close();
    if (bytes.size() > kMaxMultiLanFileBytes)
        return readFailed();
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (document.isNull()) {
        QOV_LOG_WARN << "parse doc failed.";
        Q_EMIT taskDidFail(0, tr("语言配置文件解析失败"));
        return;
    }

    const QJsonObject root = document.object();
    const QJsonArray plans = root.value(kPlansKey).toArray();
    QOV_LOG_INFO << "multi lan plans:" << plans.size();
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

    loadUnVoicedPhones();

    ChineseUtils *chinese = ChineseUtils::instance();
    if (!chinese || !chinese->loadPinyinHelper()) {
        Q_EMIT taskDidFail(0, QStringLiteral("Load Pinyin Helper Failed"));
        return;
    }
    if (!chinese->loadMultiCodeHelper()) {
        Q_EMIT taskDidFail(0, QStringLiteral("Load Han Multi Code Helper Failed"));
        return;
    }
    EnglishUtils *english = EnglishUtils::instance();
    if (!english || !english->loadCMUDict()) {
        Q_EMIT taskDidFail(0, QStringLiteral("Load CMU Dict Failed"));
        return;
    }
    if (root.contains(kRomajiKey)) {
        if (JapaneseUtils *japanese = JapaneseUtils::instance())
            japanese->loadRomajiHelper(root.value(kRomajiKey).toObject());
    }
    Q_EMIT taskDidFinish(QStringLiteral("Language Utils Load Success!"));
}

void LaunchLanguageTask::loadUnVoicedPhones()
{
    const ClientSetUpPlugin *plugin = ClientSetUpPlugin::instance();
    const ClientSetUpDataModel *config = plugin ? plugin->dataModel() : nullptr;
    const CSUnvoicePhoneDataModel *entry = config ? config->unvoicedPhone() : nullptr;
    const CSUnvoicePhoneTextDataModel *text = entry ? entry->text() : nullptr;
    if (!text)
        return;
    if (ChineseUtils *utils = ChineseUtils::instance(); utils && text->zh())
        utils->loadUnvoicedConsonants(*text->zh());
    if (JapaneseUtils *utils = JapaneseUtils::instance(); utils && text->jp())
        utils->loadUnvoicedConsonants(*text->jp());
    if (EnglishUtils *utils = EnglishUtils::instance(); utils && text->eng())
        utils->loadUnvoicedConsonants(*text->eng());
}
