#include "Feature/Create/Prepare/Tasks/RIRPrepareNoticeTask.h"

#include <QDate>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTime>

#include <memory>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/Utils/Json/JsonDeserializer.h"
#include "Base/Utils/Json/JsonSerializer.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Plugin/Upgrade/UpgradeDataModel.h"
#include "Component/Plugin/Upgrade/UpgradeNoticeDataModel.h"
#include "Component/Plugin/Upgrade/UpgradePlugin.h"
#include "Feature/Create/Prepare/Tasks/NoticeAlertDailog.h"

namespace {

const QString kNoticeFile = QStringLiteral("notice_ini");
const QString kNoticeGroup = QStringLiteral("notice_group");
const QString kNoticeKey = QStringLiteral("notice_key");

QString noticeFilePath()
{
    return PathHelper::appendComponent(FileManager::getUserDefaultsFolderPath(), kNoticeFile);
}

UpgradeNoticeDataModel *currentNotice()
{
    UpgradePlugin *upgrade = UpgradePlugin::instance();
    UpgradeDataModel *model = upgrade ? upgrade->dataModel() : nullptr;
    return model ? model->notice() : nullptr;
}

InterfaceLanguageNS::InterfaceLanguage interfaceLanguage()
{
    SettingsPlugin *settings = SettingsPlugin::instance();
    if (!settings || !settings->general())
        return InterfaceLanguageNS::InterfaceLanguage::Chinese;
    return settings->general()->interfaceLanguage();
}

} // namespace

RIRPrepareNoticeTask::RIRPrepareNoticeTask(QObject *parent)
    : RIRPrepareBaseTask(parent)
{ }

RIRPrepareNoticeTask::~RIRPrepareNoticeTask() = default;

void RIRPrepareNoticeTask::start()
{
    UpgradeNoticeDataModel *notice = currentNotice();
    if (!notice) {
        emitFinish(RIRPrepareTaskFinishInfo(QStringLiteral("No notice message.")));
        return;
    }
    const std::unique_ptr<QList<int>> closed(readFromUserDefaults());
    if (closed->contains(notice->id())) {
        emitFinish(RIRPrepareTaskFinishInfo(QStringLiteral("Notice message has been displayed!")));
        return;
    }
    showNoticeDialog();
}

void RIRPrepareNoticeTask::retry()
{
    start();
}

QList<int> *RIRPrepareNoticeTask::readFromUserDefaults()
{
    const QString path = noticeFilePath();
    if (!UserDefaults::exist(path, kNoticeGroup, kNoticeKey))
        return new QList<int>;
    const QString stored = UserDefaults::getString(path, kNoticeGroup, kNoticeKey);
    if (stored.isEmpty())
        return new QList<int>;
    auto *parsed = static_cast<QList<int> *>(
        JsonDeserializer::fromJsonArrayString(QMetaType::fromType<int>(), stored));
    if (!parsed) {
        QOV_LOG_WARN << "closed notices empty or unreadable, counted as none";
        return new QList<int>;
    }
    return parsed;
}

void RIRPrepareNoticeTask::writeToUserDefaults(const QString &json)
{
    if (json.isEmpty())
        return;
    UserDefaults::setString(noticeFilePath(), kNoticeGroup, kNoticeKey, json);
}

QLocale RIRPrepareNoticeTask::getLocal()
{
    switch (interfaceLanguage()) {
    case InterfaceLanguageNS::InterfaceLanguage::Japanese:
        return QLocale(QLocale::Japanese);
    case InterfaceLanguageNS::InterfaceLanguage::English:
        return QLocale(QLocale::English);
    default:
        return QLocale(QLocale::Chinese);
    }
}

QString RIRPrepareNoticeTask::dateText(const QString &createTime)
{
    // The server's UTC calendar day as written: going through local time would shift the day
    // and fail on times that a daylight-saving change skips.
    static const QRegularExpression shape(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}$"));
    if (!shape.match(createTime).hasMatch())
        return {};
    const QDate day = QDate::fromString(createTime.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(createTime.mid(11), QStringLiteral("hh:mm:ss"));
    if (!day.isValid() || !time.isValid())
        return {};
    if (interfaceLanguage() == InterfaceLanguageNS::InterfaceLanguage::Chinese)
        return day.toString(QStringLiteral("yyyy-MM-dd"));
    return getLocal().toString(day, QStringLiteral("MMMM d, yyyy"));
}

void RIRPrepareNoticeTask::showNoticeDialog()
{
    UpgradeNoticeDataModel *notice = currentNotice();
    if (!notice) {
        emitFinish(RIRPrepareTaskFinishInfo(QStringLiteral("No notice message.")));
        return;
    }
    auto *dialog = new NoticeAlertDailog;
    dialog->setTitle(notice->title());
    dialog->setMessage(tr("%1").arg(dateText(notice->createTime())));
    dialog->setDescription(notice->content());
    dialog->adjustSize();
    dialog->setModal(true);
    connect(
        dialog, &NoticeAlertDailog::closeClicked, this, &RIRPrepareNoticeTask::onNoticeDidConfirm);
    ScreenUtils::moveToScreenCenterThatCursorIsOn(dialog);
    dialog->show();
}

void RIRPrepareNoticeTask::onNoticeDidConfirm()
{
    const std::unique_ptr<QList<int>> closed(readFromUserDefaults());
    if (UpgradeNoticeDataModel *notice = currentNotice()) {
        closed->append(notice->id());
        writeToUserDefaults(JsonSerializer::toJsonArrayString(
            QMetaType::fromType<int>(), closed.get(), QJsonDocument::Compact));
    } else {
        QOV_LOG_WARN << "notice gone before it was closed; nothing stored";
    }
    emitFinish(RIRPrepareTaskFinishInfo(QStringLiteral("Notice board has been closed.")));
}
