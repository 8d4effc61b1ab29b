/*
 * Builds the upgrade dialog from fixed texts and shows it without waiting for an answer, so exec()
 * returns while it is still open. Only the current version is real, taken from AppInfo. Both
 * buttons come from idleAction, which gives them an empty click handler.
 */
#include "Test/Unit/Units/Upgrade/TestUpgrageUnit.h"

#include <QCoreApplication>

#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/Plugin/Upgrade/UpgradeAlertAction.h"
#include "Component/Plugin/Upgrade/UpgradeAlertDialog.h"

namespace {

// A narrow literal with Chinese text: its bytes have to be UTF-8, since exec() decodes it with
// fromUtf8().
const char *const kReleaseNotesSample = R"(<html><head></head><body>
<p>1. 全新歌手上线：新增两位中文歌手与一位日文歌手。</p>
<p>&nbsp;&nbsp;• 中文歌手「晴」：清亮少女音，擅长流行与古风；</p>
<p>&nbsp;&nbsp;• 中文歌手「墨」：温暖青年音，擅长民谣与抒情；</p>
<p>&nbsp;&nbsp;• 日文歌手「Sora」：元气声线，擅长动漫歌曲。</p>
<p>2. 钢琴窗支持说唱音符，可逐个调整节奏与音高参数。</p>
<p>3. 新增音频节拍分析，导入伴奏后可自动识别曲速。</p>
<p>4. 音乐分离与干声转换任务可在任务列表中统一查看与取消。</p>
<p>5. 混音歌手面板支持保存与复用自定义配比。</p>
<p>6. 时间尺可同时显示小节与秒数。</p>
<p>7. 导出音频时可选择采样率与位深。</p>
<p>8. 工程自动保存间隔可在设置中调整。</p>
<p>9. 优化了大型工程的打开速度与滚动流畅度。</p>
<p>10. 修复了若干已知问题，提升了软件稳定性。</p>
</body></html>)";

UpgradeAlertAction *idleAction(const QString &title, CommonAlertAction::Style style)
{
    auto *action = new UpgradeAlertAction(nullptr);
    action->setTitle(title);
    action->setStyle(style);
    // No upgrade behind it: the dialog closes itself after any button.
    QObject::connect(action, &CommonAlertAction::actionClicked, action, [] {});
    return action;
}

} // namespace

TestUpgrageUnit::TestUpgrageUnit(QObject *parent)
    : TestBaseUnit(parent)
{ }

void TestUpgrageUnit::exec()
{
    QString version;
    // Without an AppInfo the version stays empty, and the message shows its label with nothing
    // after the colon.
    if (AppInfo *info = AppInfo::instance())
        version = info->version();

    auto *dialog = new UpgradeAlertDialog(nullptr);
    dialog->setTitle(QStringLiteral("1.8.0版本更新"));
    // One arg() call with four strings fills the markers in a single pass, so a percent sign and
    // digit inside the version would not be taken for a marker, as it could be with chained calls.
    dialog->setMessage(
        QStringLiteral("%1: %2\n\n%3: %4")
            .arg(QCoreApplication::translate("TestBaseUnit", "当前版本"), version,
                QCoreApplication::translate("TestBaseUnit", "最新版本"), QStringLiteral("1.8.0")));
    dialog->setDescription(QString::fromUtf8(kReleaseNotesSample));
    dialog->addAction(idleAction(
        QCoreApplication::translate("TestBaseUnit", "下次再说"), CommonAlertAction::Secondary));
    dialog->addAction(idleAction(
        QCoreApplication::translate("TestBaseUnit", "立即更新"), CommonAlertAction::Primary));
    // Placed before show(), so that the dialog does not appear elsewhere first and then jump.
    ScreenUtils::moveToScreenCenterThatCursorIsOn(dialog);
    dialog->raise();
    dialog->show();
}
