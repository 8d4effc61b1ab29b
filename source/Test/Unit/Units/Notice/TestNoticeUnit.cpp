#include "Test/Unit/Units/Notice/TestNoticeUnit.h"

#include "Base/Utils/Screen/ScreenUtils.h"
#include "Feature/Create/Prepare/Tasks/NoticeAlertDailog.h"

namespace {

// A server notice as the operators write them: two font sizes, colours, bold, line breaks,
// emoji and both list kinds.
const char *const kNoticeSample = R"(<p style="font-size:18px;"><b>亲爱的用户们：</b></p>
<p style="font-size:14px;">为了给大家带来<span style="color:#9087F6;"><b>更自然、更有表现力</b></span>的歌声，
我们将于<span style="color:#FF6B6B;">2023年3月8日 02:00–06:00</span>对AI模型进行升级。升级期间，
云端渲染与参数加载可能会出现短暂的排队或失败，请大家提前保存好工程。🎤✨</p>
<p style="font-size:18px;"><b>本次升级内容</b></p>
<ul style="font-size:14px;">
<li>全新的<span style="color:#9087F6;">中文歌手模型</span>，咬字更清晰，长音更稳定；</li>
<li>英文与日文歌手的<b>发音准确度</b>大幅提升；</li>
<li>颤音、气声等演唱技巧的表现更加细腻；</li>
<li>说唱音符的节奏贴合度得到优化。🎶</li>
</ul>
<p style="font-size:18px;"><b>升级后请注意</b></p>
<ol style="font-size:14px;">
<li>旧工程打开后，已渲染的音频会在<span style="color:#FFB020;">首次播放时重新渲染</span>；</li>
<li>如发现声音与升级前差异较大，可在歌手面板中切换回<b>经典模型</b>；</li>
<li>合成参数的默认值有少许调整，自定义过的参数不受影响；</li>
<li>如遇到任何问题，请通过<span style="color:#9087F6;">“问题反馈”</span>告诉我们。</li>
</ol>
<p style="font-size:14px;">感谢大家一直以来的支持与陪伴！<br/>
我们会继续努力，让每一位创作者都能轻松唱出心中的旋律。💜<br/>
<br/>
<span style="color:#B0B3BF;">—— QOV Studio 团队</span><br/>
<span style="color:#B0B3BF;">2023年3月7日</span></p>
<p style="font-size:18px;"><b>常见问题</b></p>
<p style="font-size:14px;"><b>问：</b>升级期间还能编辑工程吗？<br/>
<b>答：</b>可以。编辑、保存与本地播放都不受影响，只有<span style="color:#FFB020;">云端渲染</span>会暂时排队。</p>
<p style="font-size:14px;"><b>问：</b>升级后旧版本的工程还能打开吗？<br/>
<b>答：</b>可以。所有旧工程都能正常打开，音符、歌词与参数都会完整保留。</p>
<p style="font-size:14px;"><b>问：</b>如何知道升级已经完成？<br/>
<b>答：</b>升级完成后，任务列表中排队的任务会自动开始，届时您也会收到<span style="color:#9087F6;">新的公告</span>。🔔</p>
<p style="font-size:14px;"><b>附：</b>升级窗口内提交的渲染任务不会丢失，将在升级完成后自动继续；
已经完成的任务可随时在任务列表中查看。<br/>如需了解更多细节，请关注我们的官方社区公告。😊</p>)";

} // namespace

TestNoticeUnit::TestNoticeUnit(QObject *parent)
    : TestBaseUnit(parent)
{ }

void TestNoticeUnit::exec()
{
    auto *dialog = new NoticeAlertDailog(nullptr);
    dialog->setTitle(QStringLiteral("AI模型升级公告"));
    dialog->setMessage(QStringLiteral("2023年3月7日"));
    dialog->setDescription(QString::fromUtf8(kNoticeSample));
    dialog->adjustSize();
    dialog->setModal(true);
    ScreenUtils::moveToScreenCenterThatCursorIsOn(dialog);
    dialog->show();
}
