/*
 * Shows the logo, the current and latest version and the update button. The version text is put
 * together once, in the constructor, from AppInfo and the upgrade plug-in's data, so a page
 * already open does not follow later changes. A click starts no update here: it goes out as
 * upgradeConfirmed for the receiver to act on.
 */
#include "Feature/Settings/Upgrade/SettingsUpgradePage.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/Plugin/Upgrade/UpgradeDataModel.h"
#include "Component/Plugin/Upgrade/UpgradePlugin.h"
#include "Component/Plugin/Upgrade/UpgradeTipDataModel.h"

namespace {

const QString kLogo = QStringLiteral(":/res/Feature/Settings/studio_logo_182.png");
constexpr int kLogoSide = 182;
constexpr int kButtonWidth = 160;

// The selectors depend on the object names given in setUpForm(), the spelling versonLabel
// included; changing one side alone drops the style.
const char kStyleSheet[] = R"(
QFrame#upgradePanel { background: rgb(41, 44, 50); border: none; }
QLabel#versonLabel { color: rgba(255, 255, 255, 0.5); font-size: 13px; }
)";

} // namespace

SettingsUpgradePage::SettingsUpgradePage(QWidget *parent)
    : QWidget(parent)
{
    // Makes the label and the button that the lines below use.
    setUpForm();
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    m_versonLabel->setText(versionText());
    connect(m_updateBtn, &QPushButton::clicked, this, &SettingsUpgradePage::onUpdateClicked);
}

SettingsUpgradePage::~SettingsUpgradePage() = default;

void SettingsUpgradePage::setUpForm()
{
    setObjectName(QStringLiteral("SettingsUpgradePage"));
    setStyleSheet(QLatin1String(kStyleSheet));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("upgradePanel"));
    outer->addWidget(panel);

    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    // This stretch and the equal one at the end keep the content vertically centred.
    column->addStretch(1);
    m_logoLabel = new QLabel(panel);
    m_logoLabel->setObjectName(QStringLiteral("label"));
    m_logoLabel->setFixedSize(kLogoSide, kLogoSide);
    m_logoLabel->setPixmap(QPixmap(kLogo));
    m_logoLabel->setScaledContents(true);
    column->addWidget(m_logoLabel, 0, Qt::AlignHCenter);
    m_versonLabel = new QLabel(panel);
    m_versonLabel->setObjectName(QStringLiteral("versonLabel"));
    m_versonLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(m_versonLabel, 0, Qt::AlignHCenter);
    m_updateBtn = new CommonButton(panel);
    m_updateBtn->setObjectName(QStringLiteral("updateBtn"));
    m_updateBtn->setStyle(CommonButton::Primary);
    m_updateBtn->setTitle(tr("立即更新"));
    m_updateBtn->setFixedWidth(kButtonWidth);
    column->addWidget(m_updateBtn, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

QString SettingsUpgradePage::versionText()
{
    const AppInfo *appInfo = AppInfo::instance();
    // The two-argument arg() fills both places in one pass, so a percent sign in the version is
    // not taken for a marker. Version 1.2 with build 34 gives "1.2 (Build 34)".
    const QString current = appInfo
        ? QStringLiteral("%1 (Build %2)").arg(appInfo->version(), appInfo->buildVersion())
        : QString();
    const UpgradePlugin *plugin = UpgradePlugin::instance();
    const UpgradeDataModel *model = plugin ? plugin->dataModel() : nullptr;
    const UpgradeTipDataModel *tip = model ? model->tip() : nullptr;
    // A tip with a name shows that name. Data without a tip counts as no newer version, so the
    // text says it equals the current one. No data at all, or a tip with an empty name, shows as
    // unknown with the hint to click.
    QString latest = tip ? tip->versionName() : QString();
    // A bare "latest version:" reads like a fault; say what is known instead.
    if (latest.isEmpty())
        latest = model && !tip ? tr("与当前版本相同") : tr("未知，点击“立即更新”检查");
    return tr("当前版本：%1\n最新版本：%2").arg(current, latest);
}

void SettingsUpgradePage::onUpdateClicked()
{
    QOV_LOG_INFO << "click for up.";
    Q_EMIT upgradeConfirmed();
}
