<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>APTMDialogListItemWidget</name>
    <message>
        <source>进行中...</source>
        <translation>In progress...</translation>
    </message>
    <message>
        <source>取消任务</source>
        <translation>Cancel Task</translation>
    </message>
</context>
<context>
    <name>AboutQOVDialog</name>
    <message>
        <source>官方网站：</source>
        <translation>Official website:</translation>
    </message>
    <message>
        <source>商务咨询：</source>
        <translation>Business inquiries:</translation>
    </message>
    <message>
        <source>官方QQ群：</source>
        <translation>Community:</translation>
    </message>
    <message>
        <source>《用户协议》</source>
        <translation>User Agreement</translation>
    </message>
    <message>
        <source>《隐私协议》</source>
        <translation>Privacy Policy</translation>
    </message>
    <message>
        <source>《开源组件法律声明》</source>
        <translation>Open Source Legal Notices</translation>
    </message>
    <message>
        <source>%1：</source>
        <translation>%1:</translation>
    </message>
    <message>
        <source>已复制</source>
        <translation>Copied</translation>
    </message>
</context>
<context>
    <name>AcapellaConvertBusyIndicator</name>
    <message>
        <source>确认服务器队列状态中……</source>
        <translation>Checking server queue status…</translation>
    </message>
    <message>
        <source>%1min</source>
        <translation>%1min</translation>
    </message>
    <message>
        <source>%1s</source>
        <translation>%1s</translation>
    </message>
    <message>
        <source>队列畅通，预计耗时 %1</source>
        <translation>Queue is clear. Estimated time: %1</translation>
    </message>
    <message>
        <source>队列缓慢，预计耗时 %1</source>
        <translation>Queue is slow. Estimated time: %1</translation>
    </message>
    <message>
        <source>队列拥挤，预计耗时 %1</source>
        <translation>Queue is busy. Estimated time: %1</translation>
    </message>
    <message>
        <source>预计耗时 %1</source>
        <translation>Estimated time: %1</translation>
    </message>
</context>
<context>
    <name>AcapellaConvertConfigTask</name>
    <message>
        <source>合成签名过期！</source>
        <translation>Synthesis authorization has expired!</translation>
    </message>
    <message>
        <source>AI 服务返回错误（%1）</source>
        <translation>AI service returned an error (%1)</translation>
    </message>
</context>
<context>
    <name>AcapellaConvertConfirmDialog</name>
    <message>
        <source>网络初始化失败！</source>
        <translation>Network initialization failed!</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;干声转换(Beta)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Acapella to Notes (Beta)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;p style=&apos;line-height: 16px;&apos;&gt;将干声音频转换为包含音符、歌词的MIDI片段&lt;/p&gt;</source>
        <translation>&lt;p style=&apos;line-height: 16px;&apos;&gt;Convert acapella audio into a MIDI clip with notes and lyrics&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p style=&apos;line-height: 16px;&apos;&gt;*为保证转换效果，确保音频为单一语种的干声&lt;/p&gt;</source>
        <translation>&lt;p style=&apos;line-height: 16px;&apos;&gt;*For best results, make sure the audio is an acapella in a single language&lt;/p&gt;</translation>
    </message>
    <message>
        <source>请确认这段干声[%1]所演唱的语言</source>
        <translation>Please confirm the language sung in this acapella [%1]</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>英语</source>
        <translation>English</translation>
    </message>
    <message>
        <source>日语</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <source>应用干声音高线</source>
        <translation>Apply acapella pitch curve</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>开始转换</source>
        <translation>Start Conversion</translation>
    </message>
    <message>
        <source>无法获得抽参服务状态：%1</source>
        <translation>Unable to get the status of the parameter extraction service: %1</translation>
    </message>
    <message>
        <source>确认抽参服务器队列时出现问题：%1</source>
        <translation>A problem occurred while checking the parameter extraction server queue: %1</translation>
    </message>
    <message>
        <source>准备中...</source>
        <translation>Preparing...</translation>
    </message>
</context>
<context>
    <name>AcapellaConvertService</name>
    <message>
        <source>音频解析失败！</source>
        <translation>Failed to analyze the audio.</translation>
    </message>
</context>
<context>
    <name>AcapellaConvertTask</name>
    <message>
        <source>音频文件不存在！</source>
        <translation>The audio file does not exist.</translation>
    </message>
    <message>
        <source>网络初始化失败！</source>
        <translation>Network initialization failed.</translation>
    </message>
    <message>
        <source>转换失败，请重试</source>
        <translation>Conversion failed. Please try again</translation>
    </message>
    <message>
        <source>转换超时，请重试</source>
        <translation>Conversion timed out. Please try again</translation>
    </message>
    <message>
        <source>转换结果文件无效</source>
        <translation>Invalid conversion result file</translation>
    </message>
    <message>
        <source>转换结果格式无效</source>
        <translation>Invalid conversion result format</translation>
    </message>
</context>
<context>
    <name>AcapellaConvertUpdatePermissionTask</name>
    <message>
        <source>合成签名过期！</source>
        <translation>Synthesis authorization has expired!</translation>
    </message>
</context>
<context>
    <name>AfterLoginManager</name>
    <message>
        <source>获取歌手配置</source>
        <translation>Fetch singer configuration</translation>
    </message>
    <message>
        <source>初始化登录后资源</source>
        <translation>Initialize post-sign-in resources</translation>
    </message>
    <message>
        <source>初始化音频后端</source>
        <translation>Initialize audio back end</translation>
    </message>
    <message>
        <source>初始化合成后端</source>
        <translation>Initialize synthesis back end</translation>
    </message>
    <message>
        <source>获取歌手配置失败</source>
        <translation>Failed to fetch singer configuration</translation>
    </message>
    <message>
        <source>启动错误，任务中断</source>
        <translation>Start-up error: the task was interrupted</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>AfterLoginRetainAudioModelTask</name>
    <message>
        <source>无法初始化音频后端，请检查音频设备设置后重试。</source>
        <translation>Couldn&apos;t initialize the audio backend. Check your audio device settings and try again.</translation>
    </message>
</context>
<context>
    <name>AiPluginTaskAcapellaConvertAttempt</name>
    <message>
        <source>抽参用资源准备失败</source>
        <translation>Failed to prepare resources for parameter extraction</translation>
    </message>
    <message>
        <source>[%1] 转换失败：%2，请重试。</source>
        <translation>[%1] Conversion failed: %2. Please try again.</translation>
    </message>
    <message>
        <source>网络初始化失败！</source>
        <translation>Network initialization failed!</translation>
    </message>
    <message>
        <source>[%1] 转换成功，但是目标轨道已被删除，请重试。</source>
        <translation>[%1] Conversion succeeded, but the target track has been deleted. Please try again.</translation>
    </message>
    <message>
        <source>转换结果格式无效</source>
        <translation>Invalid conversion result format</translation>
    </message>
    <message>
        <source>[%1] 转换完成。</source>
        <translation>[%1] Conversion complete.</translation>
    </message>
    <message>
        <source>[%1] 转换成功，但是此时无法建立新片段。</source>
        <translation>[%1] Conversion succeeded, but a new clip can&apos;t be created right now.</translation>
    </message>
</context>
<context>
    <name>AiPluginTaskAlertWidget</name>
    <message>
        <source>查看</source>
        <translation>View</translation>
    </message>
    <message numerus="yes">
        <source>%1/%2 个任务进行中...</source>
        <translation>
            <numerusform>%1/%2 task in progress...</numerusform>
            <numerusform>%1/%2 tasks in progress...</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>AiPluginTaskManageDialog</name>
    <message>
        <source>AI插件任务</source>
        <translation>AI Plug-in Tasks</translation>
    </message>
    <message numerus="yes">
        <source>%1/%2个任务进行中...</source>
        <translation>
            <numerusform>%1/%2 task in progress...</numerusform>
            <numerusform>%1/%2 tasks in progress...</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>AiPluginTaskSuccessToast</name>
    <message>
        <source>[音乐分离] 1个任务完成！</source>
        <translation>[Music Separation] 1 task completed!</translation>
    </message>
</context>
<context>
    <name>AiPluginTaskTempoDetectAttempt</name>
    <message>
        <source>节拍分析用资源准备失败</source>
        <translation>Failed to prepare resources for beat analysis</translation>
    </message>
    <message>
        <source>[%1] 曲速分析失败：%2，请重试。</source>
        <translation>[%1] Tempo analysis failed (%2). Please try again.</translation>
    </message>
    <message>
        <source>网络初始化失败！</source>
        <translation>Network initialization failed!</translation>
    </message>
    <message>
        <source>[%1] 曲速分析完成。</source>
        <translation>[%1] Tempo analysis complete.</translation>
    </message>
</context>
<context>
    <name>AiPluginTaskUIHelper</name>
    <message>
        <source>干声转换</source>
        <translation>Acapella to Notes</translation>
    </message>
    <message>
        <source>音乐分离</source>
        <translation>Music Separation</translation>
    </message>
    <message>
        <source>节拍分析</source>
        <translation>Beat Analysis</translation>
    </message>
    <message>
        <source>未知任务类型</source>
        <translation>Unknown task type</translation>
    </message>
    <message>
        <source>任务初始化中</source>
        <translation>Initializing task</translation>
    </message>
    <message>
        <source>等待中</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>进行中...</source>
        <translation>In progress...</translation>
    </message>
    <message>
        <source>取消中...</source>
        <translation>Canceling...</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>Canceled</translation>
    </message>
    <message>
        <source>已完成</source>
        <translation>Completed</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>未知任务状态</source>
        <translation>Unknown task status</translation>
    </message>
</context>
<context>
    <name>AiPluginTaskUIManager</name>
    <message>
        <source>1个任务完成！</source>
        <translation>1 task completed!</translation>
    </message>
    <message>
        <source>1个任务失败！</source>
        <translation>1 task failed!</translation>
    </message>
    <message>
        <source>AI渲染中...</source>
        <translation>AI rendering...</translation>
    </message>
    <message>
        <source>取消渲染</source>
        <translation>Cancel Rendering</translation>
    </message>
    <message>
        <source>参数加载中...</source>
        <translation>Loading parameters...</translation>
    </message>
</context>
<context>
    <name>AppInfo</name>
    <message>
        <source>QOV Studio</source>
        <translation>QOV Studio</translation>
    </message>
</context>
<context>
    <name>AudioDeviceChangedDialog</name>
    <message>
        <source>检测到系统中输出设备列表有变化，</source>
        <translation>The system&apos;s list of output devices has changed.</translation>
    </message>
    <message>
        <source>是否要切换输出设备？</source>
        <translation>Do you want to switch the output device?</translation>
    </message>
    <message>
        <source>输出设备：</source>
        <translation>Output device:</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>AudioImporter</name>
    <message>
        <source>音频文件</source>
        <translation>Audio Files</translation>
    </message>
</context>
<context>
    <name>AudioPatternEditActionWidget</name>
    <message>
        <source>&lt;p style=&apos;line-height: 16px;&apos;&gt;歌声&lt;/p&gt;</source>
        <translation>&lt;p style=&apos;line-height: 16px;&apos;&gt;Vocals&lt;/p&gt;</translation>
    </message>
    <message>
        <source>干声转换</source>
        <translation>Acapella to Notes</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;将干声音频转换为包含音符、歌词的MIDI片段&lt;/p&gt;&lt;p&gt;* 只能应用于干声&lt;br/&gt;* 请确保音频时长在5~240秒之间&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Convert acapella audio into a MIDI clip with notes and lyrics&lt;/p&gt;&lt;p&gt;* Works on acapella audio only&lt;br/&gt;* Make sure the audio is between 5 and 240 seconds long&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;p style=&apos;line-height: 16px;&apos;&gt;曲速&lt;/p&gt;</source>
        <translation>&lt;p style=&apos;line-height: 16px;&apos;&gt;Tempo&lt;/p&gt;</translation>
    </message>
    <message>
        <source>分析</source>
        <translation>Analyze</translation>
    </message>
    <message>
        <source>&lt;p style=&apos;line-height: 16px;&apos;&gt;分析该音频中的曲速&lt;/p&gt;</source>
        <translation>&lt;p style=&apos;line-height: 16px;&apos;&gt;Analyze the tempo of this audio&lt;/p&gt;</translation>
    </message>
    <message>
        <source>重新分析</source>
        <translation>Reanalyze</translation>
    </message>
    <message>
        <source>音频片段需至少 10 秒才能分析曲速</source>
        <translation>The clip must be at least 10 seconds long to analyze its tempo</translation>
    </message>
    <message>
        <source>单一 BPM</source>
        <translation>Single BPM</translation>
    </message>
    <message>
        <source>展示节拍</source>
        <translation>Show beats</translation>
    </message>
    <message>
        <source>分析中……</source>
        <translation>Analyzing…</translation>
    </message>
    <message>
        <source>排队中……</source>
        <translation>Queued…</translation>
    </message>
</context>
<context>
    <name>AudioPatternEditGraphicsScene</name>
    <message>
        <source>%1 BPM</source>
        <translation>%1 BPM</translation>
    </message>
</context>
<context>
    <name>AudioPatternEditView</name>
    <message>
        <source>有 %1 个音频片段被选中</source>
        <translation>%1 audio clips selected</translation>
    </message>
    <message>
        <source>音频片段 %1 加载失败！
请在轨道窗重新链接文件。</source>
        <translation>Audio clip %1 failed to load!
Please relink the file in the track view.</translation>
    </message>
    <message>
        <source>音频片段 %1 正在加载……</source>
        <translation>Loading audio clip %1…</translation>
    </message>
</context>
<context>
    <name>AudioTrackRecordSetWidget</name>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>设置音频
 输入设备→</source>
        <translation>Set Audio
 Input Device →</translation>
    </message>
</context>
<context>
    <name>BaseImporter</name>
    <message>
        <source>%1 (%2);;所有文件 (*)</source>
        <translation>%1 (%2);;All Files (*)</translation>
    </message>
</context>
<context>
    <name>CommonAlertDialog</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CommonLoadingDialog</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CommonProgressDialog</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ConfigChoiceDialog</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
</context>
<context>
    <name>ConnectHostDialog</name>
    <message>
        <source>宿主地址：</source>
        <translation>Host address:</translation>
    </message>
    <message>
        <source>localhost</source>
        <translation>localhost</translation>
    </message>
    <message>
        <source>端口号码：</source>
        <translation>Port number:</translation>
    </message>
</context>
<context>
    <name>CustomSingerHintWidget</name>
    <message>
        <source>上传歌声数据，定制自己的AI歌手</source>
        <translation>Upload your singing data to create your own AI singer</translation>
    </message>
    <message>
        <source>立即定制</source>
        <translation>Customize Now</translation>
    </message>
</context>
<context>
    <name>CustomSingerItem</name>
    <message>
        <source>管理歌手</source>
        <translation>Manage Singer</translation>
    </message>
</context>
<context>
    <name>DnsResolveConfigDialog</name>
    <message>
        <source>是否切换Dns 本地解析</source>
        <translation>Switch local DNS resolution?</translation>
    </message>
    <message>
        <source>解析状态 :</source>
        <translation>Resolution :</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>On</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Off</translation>
    </message>
</context>
<context>
    <name>DoubleDialog</name>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Double&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Double&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;以此轨道为基础，在下方创建两个Double轨。&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Create two Double tracks below, based on this track.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;*歌手轨道数量达到上限&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;*The number of singer tracks has reached its limit&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>与原唱的相似度</source>
        <translation>Similarity to the original</translation>
    </message>
    <message>
        <source>影响已绘制的Pitch</source>
        <translation>Affect drawn pitch</translation>
    </message>
    <message>
        <source>影响VoiceMix</source>
        <translation>Affect Voice Mix</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>创建Double</source>
        <translation>Create Double</translation>
    </message>
</context>
<context>
    <name>DownloadTask</name>
    <message>
        <source>下载已取消</source>
        <translation>Download canceled</translation>
    </message>
    <message>
        <source>下载地址非法！</source>
        <translation>Invalid download URL!</translation>
    </message>
    <message>
        <source>下载内容超过 %1 字节的上限，已中止</source>
        <translation>Download exceeded the %1-byte limit and was aborted</translation>
    </message>
    <message>
        <source>下载不完整：收到 %1 字节，应为 %2 字节</source>
        <translation>Incomplete download: received %1 bytes, expected %2 bytes</translation>
    </message>
</context>
<context>
    <name>EmailLoginWidget</name>
    <message>
        <source>邮箱</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>忘记密码？</source>
        <translation>Forgot password?</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>还没有账号？</source>
        <translation>Don&apos;t have an account?</translation>
    </message>
    <message>
        <source>注册</source>
        <translation>Sign Up</translation>
    </message>
</context>
<context>
    <name>EmptySingerItem</name>
    <message>
        <source>拖拽以开始混合声线</source>
        <translation>Drag to start a voice mix</translation>
    </message>
</context>
<context>
    <name>ExportAudioConfigDialog</name>
    <message>
        <source>导出音频</source>
        <translation>Export Audio</translation>
    </message>
    <message>
        <source>导出内容：</source>
        <translation>Content:</translation>
    </message>
    <message>
        <source>导出区间：</source>
        <translation>Range:</translation>
    </message>
    <message>
        <source>开始：</source>
        <translation>Start:</translation>
    </message>
    <message>
        <source>结束：</source>
        <translation>End:</translation>
    </message>
    <message>
        <source>导出时长：</source>
        <translation>Duration:</translation>
    </message>
    <message>
        <source>声道：</source>
        <translation>Channels:</translation>
    </message>
    <message>
        <source>格式：</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>采样率：</source>
        <translation>Sample rate:</translation>
    </message>
    <message>
        <source>位深：</source>
        <translation>Bit depth:</translation>
    </message>
    <message>
        <source>比特率：</source>
        <translation>Bitrate:</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>导出Master</source>
        <translation>Export Master</translation>
    </message>
    <message>
        <source>导出选中轨道</source>
        <translation>Export Selected Tracks</translation>
    </message>
    <message>
        <source>导出分轨</source>
        <translation>Export Stems</translation>
    </message>
    <message>
        <source>导出全曲</source>
        <translation>Export Entire Song</translation>
    </message>
    <message>
        <source>导出循环段</source>
        <translation>Export Loop Section</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>.WAV</source>
        <translation>.WAV</translation>
    </message>
    <message>
        <source>.MP3</source>
        <translation>.MP3</translation>
    </message>
    <message>
        <source>32000 Hz</source>
        <translation>32000 Hz</translation>
    </message>
    <message>
        <source>44100 Hz</source>
        <translation>44100 Hz</translation>
    </message>
    <message>
        <source>48000 Hz</source>
        <translation>48000 Hz</translation>
    </message>
    <message>
        <source>192 kbps</source>
        <translation>192 kbps</translation>
    </message>
    <message>
        <source>16 Bit</source>
        <translation>16 Bit</translation>
    </message>
    <message>
        <source>24 Bit</source>
        <translation>24 Bit</translation>
    </message>
    <message>
        <source>32 Bit</source>
        <translation>32 Bit</translation>
    </message>
    <message>
        <source>未命名</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>保存至</source>
        <translation>Save To</translation>
    </message>
</context>
<context>
    <name>ExportAudioManager</name>
    <message>
        <source>AI合成渲染中...</source>
        <translation>Rendering AI synthesis...</translation>
    </message>
    <message>
        <source>合成未完成，无法导出音频</source>
        <translation>Synthesis is not finished, so the audio cannot be exported</translation>
    </message>
    <message>
        <source>正在导出音频...</source>
        <translation>Exporting audio...</translation>
    </message>
    <message>
        <source>无可导出内容！</source>
        <translation>Nothing to export!</translation>
    </message>
    <message>
        <source>正在导出...</source>
        <translation>Exporting...</translation>
    </message>
    <message>
        <source>导出完成！</source>
        <translation>Export complete!</translation>
    </message>
    <message>
        <source>文件创建失败，请确保程序有写权限！</source>
        <translation>Failed to create the file. Make sure the app has write permission!</translation>
    </message>
</context>
<context>
    <name>ExportAudioSynthesisDialog</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ExportMidiConfigDialog</name>
    <message>
        <source>多轨合并</source>
        <translation>Merge Tracks</translation>
    </message>
    <message>
        <source>逐个分轨</source>
        <translation>Split Tracks</translation>
    </message>
    <message>
        <source>.UFDATA</source>
        <translation>.UFDATA</translation>
    </message>
    <message>
        <source>.MID</source>
        <translation>.MID</translation>
    </message>
    <message>
        <source>导出MIDI/Utaformatix 工程</source>
        <translation>Export MIDI/UtaFormatix Project</translation>
    </message>
    <message>
        <source>导出内容：</source>
        <translation>Export range:</translation>
    </message>
    <message>
        <source>开始小节：</source>
        <translation>Start bar:</translation>
    </message>
    <message>
        <source>结束小节：</source>
        <translation>End bar:</translation>
    </message>
    <message>
        <source>导出方式：</source>
        <translation>Export mode:</translation>
    </message>
    <message>
        <source>格式：</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>附带歌词：</source>
        <translation>Include lyrics:</translation>
    </message>
    <message>
        <source>附带音素：</source>
        <translation>Include phonemes:</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
</context>
<context>
    <name>ExportMidiManager</name>
    <message>
        <source>未命名工程</source>
        <translation>Untitled Project</translation>
    </message>
    <message>
        <source>导出外源工程</source>
        <translation>Export External Project</translation>
    </message>
    <message>
        <source>无法导出，请指定一个有效路径。</source>
        <translation>Unable to export. Please specify a valid path.</translation>
    </message>
    <message>
        <source>无法打开文件 %1</source>
        <translation>Cannot open file %1</translation>
    </message>
    <message>
        <source>写入文件 %1 时出现错误：%2</source>
        <translation>Error writing file %1: %2</translation>
    </message>
    <message>
        <source>导出外源工程完成</source>
        <translation>External project export complete</translation>
    </message>
    <message>
        <source>UtaFormatix 数据格式 (*.ufdata);;所有文件 (*)</source>
        <translation>UtaFormatix Data (*.ufdata);;All Files (*)</translation>
    </message>
    <message>
        <source>MIDI 文件 (*.mid *.midi);;所有文件 (*)</source>
        <translation>MIDI Files (*.mid *.midi);;All Files (*)</translation>
    </message>
</context>
<context>
    <name>FBPicShowArea</name>
    <message>
        <source>点击添加或拖拽图片到此处</source>
        <translation>Click to add, or drag images here</translation>
    </message>
    <message>
        <source>选择图片</source>
        <translation>Select Images</translation>
    </message>
</context>
<context>
    <name>FaceP</name>
    <message>
        <source>呼吸</source>
        <translation>Breath</translation>
    </message>
    <message>
        <source>咬字</source>
        <translation>Articulation</translation>
    </message>
    <message>
        <source>气声</source>
        <translation>Breathiness</translation>
    </message>
    <message>
        <source>假声</source>
        <translation>Falsetto</translation>
    </message>
    <message>
        <source>张力</source>
        <translation>Tension</translation>
    </message>
    <message>
        <source>力度</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>共振峰</source>
        <translation>Formant</translation>
    </message>
</context>
<context>
    <name>FacePBreathRender</name>
    <message>
        <source>呼吸</source>
        <translation>Breath</translation>
    </message>
</context>
<context>
    <name>FacePBreathToolArea</name>
    <message>
        <source>自动
添加
呼吸</source>
        <translation>Auto
Add
Breaths</translation>
    </message>
</context>
<context>
    <name>FacePDrawToolArea</name>
    <message>
        <source>包络</source>
        <translation>Envelope</translation>
    </message>
    <message>
        <source>实参</source>
        <translation>Direct</translation>
    </message>
</context>
<context>
    <name>FacePTabControl</name>
    <message>
        <source>呼吸</source>
        <translation>Breath</translation>
    </message>
</context>
<context>
    <name>FeedbackDialog</name>
    <message>
        <source>问题反馈</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>问题反馈：</source>
        <translation>Feedback:</translation>
    </message>
    <message>
        <source>截图：</source>
        <translation>Screenshots:</translation>
    </message>
    <message>
        <source>日志上报：</source>
        <translation>Upload logs:</translation>
    </message>
    <message>
        <source>请选择出现问题对应的时间范围</source>
        <translation>Select when the problem occurred</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>提交</source>
        <translation>Submit</translation>
    </message>
    <message>
        <source>截图（%1/3）：</source>
        <translation>Screenshots (%1/3):</translation>
    </message>
    <message>
        <source>请求中，请稍等</source>
        <translation>Request in progress, please wait</translation>
    </message>
    <message>
        <source>%1 至 %2</source>
        <translation>%1 to %2</translation>
    </message>
</context>
<context>
    <name>FeedbackManager</name>
    <message>
        <source>单张截图最大5MB！</source>
        <translation>Each screenshot can be at most 5MB.</translation>
    </message>
    <message>
        <source>反馈数据上传失败！</source>
        <translation>Failed to upload feedback data.</translation>
    </message>
    <message>
        <source>请求反馈失败！</source>
        <translation>Failed to submit feedback.</translation>
    </message>
    <message>
        <source>反馈成功！</source>
        <translation>Feedback sent!</translation>
    </message>
</context>
<context>
    <name>FeedbackTextEdit</name>
    <message>
        <source>请描述您遇到的问题，包括操作过程与出现问题的现象
并留下您的联系方式！</source>
        <translation>Please describe the problem, including what you did and what happened,
and leave your contact details!</translation>
    </message>
</context>
<context>
    <name>FileNameEditWithBrowse</name>
    <message>
        <source>Browse</source>
        <translation>Browse</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>汉语</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>英语</source>
        <translation>English</translation>
    </message>
    <message>
        <source>日语</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <source>中</source>
        <translation>CN</translation>
    </message>
    <message>
        <source>英</source>
        <translation>EN</translation>
    </message>
    <message>
        <source>日</source>
        <translation>JP</translation>
    </message>
</context>
<context>
    <name>LaunchBaseTask</name>
    <message>
        <source>重试</source>
        <translation>Retry</translation>
    </message>
</context>
<context>
    <name>LaunchClientSetUpTask</name>
    <message>
        <source>启动资源配置失败</source>
        <translation>Failed to configure startup resources</translation>
    </message>
    <message>
        <source>启动资源配置成功</source>
        <translation>Startup resources configured</translation>
    </message>
</context>
<context>
    <name>LaunchComponentInitTask</name>
    <message>
        <source>加载资源</source>
        <translation>Loading resources</translation>
    </message>
    <message>
        <source>模块初始化</source>
        <translation>Initializing modules</translation>
    </message>
    <message>
        <source>配置应用服务器环境</source>
        <translation>Configuring the application server environment</translation>
    </message>
    <message>
        <source>%1任务开始</source>
        <translation>%1 started</translation>
    </message>
    <message>
        <source>%1任务完成</source>
        <translation>%1 completed</translation>
    </message>
</context>
<context>
    <name>LaunchDialog</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>版权所有 © QOV Studio。保留所有权利。</source>
        <translation>Copyright © QOV Studio. All rights reserved.</translation>
    </message>
</context>
<context>
    <name>LaunchLanguageTask</name>
    <message>
        <source>没有资源配置数据</source>
        <translation>No resource configuration data</translation>
    </message>
    <message>
        <source>语言配置文件下载失败</source>
        <translation>Failed to download the language configuration file</translation>
    </message>
    <message>
        <source>语言配置文件读取失败</source>
        <translation>Failed to read the language configuration file</translation>
    </message>
    <message>
        <source>语言配置文件解析失败</source>
        <translation>Failed to parse the language configuration file</translation>
    </message>
</context>
<context>
    <name>LaunchManager</name>
    <message>
        <source>组件初始化</source>
        <translation>Component initialization</translation>
    </message>
    <message>
        <source>网络联通性检查</source>
        <translation>Network connectivity check</translation>
    </message>
    <message>
        <source>版本更新检查</source>
        <translation>Update check</translation>
    </message>
    <message>
        <source>资源配置请求</source>
        <translation>Resource configuration request</translation>
    </message>
    <message>
        <source>语言工具初始化</source>
        <translation>Language tool initialization</translation>
    </message>
    <message>
        <source>启动错误，任务中断</source>
        <translation>Start-up error: the task was interrupted</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>LaunchReachabilityTask</name>
    <message>
        <source>网络联通性检查</source>
        <translation>Network connectivity check</translation>
    </message>
    <message>
        <source>网络联通性检查成功</source>
        <translation>Network connectivity check succeeded</translation>
    </message>
    <message>
        <source>网络联通性检查失败</source>
        <translation>Network connectivity check failed</translation>
    </message>
</context>
<context>
    <name>LaunchUpgradeTask</name>
    <message>
        <source>没有新版本</source>
        <translation>No new version available</translation>
    </message>
    <message>
        <source>取消更新</source>
        <translation>Update canceled</translation>
    </message>
</context>
<context>
    <name>LinkCopyToast</name>
    <message>
        <source>无法打开浏览器，链接已复制到剪贴板：%1</source>
        <translation>Could not open a browser. The link was copied to the clipboard: %1</translation>
    </message>
</context>
<context>
    <name>LoginAgreementWidget</name>
    <message>
        <source>《用户协议》</source>
        <translation>User Agreement</translation>
    </message>
    <message>
        <source>《隐私政策》</source>
        <translation>Privacy Policy</translation>
    </message>
    <message>
        <source>我已阅读并同意%1和%2</source>
        <translation>I have read and agree to the %1 and %2</translation>
    </message>
</context>
<context>
    <name>LoginBrowserSigner</name>
    <message>
        <source>请求中，请稍等</source>
        <translation>Request in progress, please wait</translation>
    </message>
    <message>
        <source>Token错误</source>
        <translation>Invalid token</translation>
    </message>
    <message>
        <source>登录失败，请重试</source>
        <translation>Sign-in failed, please try again</translation>
    </message>
</context>
<context>
    <name>LoginCallbackListener</name>
    <message>
        <source>请求过大。</source>
        <translation>Request too large.</translation>
    </message>
    <message>
        <source>请求无效。</source>
        <translation>Invalid request.</translation>
    </message>
    <message>
        <source>页面不存在。</source>
        <translation>Page not found.</translation>
    </message>
    <message>
        <source>登录链接无效，请回到程序重新登录。</source>
        <translation>The sign-in link is invalid. Please return to the app and sign in again.</translation>
    </message>
    <message>
        <source>登录完成，请回到程序。可以关闭此页面。</source>
        <translation>Signed in. Please return to the app. You can close this page.</translation>
    </message>
</context>
<context>
    <name>LoginCapchaCodeFetcher</name>
    <message>
        <source>正在请求中，请稍后</source>
        <translation>Request in progress, please wait</translation>
    </message>
</context>
<context>
    <name>LoginEmailSigner</name>
    <message>
        <source>正在请求中，请稍后</source>
        <translation>Request in progress, please wait</translation>
    </message>
    <message>
        <source>登录失败，请重试</source>
        <translation>Sign-in failed, please try again</translation>
    </message>
</context>
<context>
    <name>LoginManager</name>
    <message>
        <source>用户信息获取失败</source>
        <translation>Failed to get user information</translation>
    </message>
</context>
<context>
    <name>LoginOptionsDialog</name>
    <message>
        <source>通过Google账号登录</source>
        <translation>Sign in with Google</translation>
    </message>
    <message>
        <source>通过短信验证码登录</source>
        <translation>Sign in with SMS code</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Sign In</translation>
    </message>
    <message>
        <source>登录您的账号</source>
        <translation>Sign in to your account</translation>
    </message>
    <message>
        <source>或</source>
        <translation>or</translation>
    </message>
    <message>
        <source>无法打开登录页面</source>
        <translation>Unable to open the sign-in page</translation>
    </message>
    <message>
        <source>请输入您的账号</source>
        <translation>Please enter your account</translation>
    </message>
    <message>
        <source>请输入您的密码</source>
        <translation>Please enter your password</translation>
    </message>
    <message>
        <source>请填写正确的邮箱</source>
        <translation>Please enter a valid email address</translation>
    </message>
    <message>
        <source>密码错误!</source>
        <translation>Incorrect password!</translation>
    </message>
    <message>
        <source>邮箱登录中，请稍后</source>
        <translation>Signing in with email, please wait</translation>
    </message>
    <message>
        <source>Google登录中，请稍后</source>
        <translation>Signing in with Google, please wait</translation>
    </message>
    <message>
        <source>请先勾选同意条款</source>
        <translation>Please agree to the terms first</translation>
    </message>
</context>
<context>
    <name>LoginPhoneDialog</name>
    <message>
        <source>发送验证码</source>
        <translation>Send Code</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>使用其他登录方式</source>
        <translation>Use another sign-in method</translation>
    </message>
    <message>
        <source>手机登录</source>
        <translation>Phone Sign-In</translation>
    </message>
    <message>
        <source>通过短信验证码登录</source>
        <translation>Sign in with an SMS verification code</translation>
    </message>
    <message>
        <source>请填写正确的手机号</source>
        <translation>Please enter a valid phone number</translation>
    </message>
    <message>
        <source>请先勾选同意条款</source>
        <translation>Please agree to the terms first</translation>
    </message>
    <message>
        <source>重新发送(%1)</source>
        <translation>Resend (%1)</translation>
    </message>
    <message>
        <source>请填写验证码</source>
        <translation>Please enter the verification code</translation>
    </message>
    <message>
        <source>验证码错误</source>
        <translation>Incorrect verification code</translation>
    </message>
    <message>
        <source>手机登录中，请稍后</source>
        <translation>Signing in with phone, please wait</translation>
    </message>
</context>
<context>
    <name>LoginPhoneSigner</name>
    <message>
        <source>正在请求中，请稍后</source>
        <translation>Request in progress, please wait</translation>
    </message>
    <message>
        <source>登录失败，请重试</source>
        <translation>Sign-in failed. Please try again</translation>
    </message>
</context>
<context>
    <name>LoginRetryAlert</name>
    <message>
        <source>退出程序</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>Retry</translation>
    </message>
</context>
<context>
    <name>LogoutManager</name>
    <message>
        <source>已取消</source>
        <translation>Canceled</translation>
    </message>
    <message>
        <source>确定退出当前登录用户吗？</source>
        <translation>Are you sure you want to sign out of the current account?</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>当前账号在其他设备登录，强制下线！</source>
        <translation>Your account was signed in on another device, so you have been signed out!</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Sign Out</translation>
    </message>
</context>
<context>
    <name>MSThumbnailWidget</name>
    <message>
        <source>替换
歌手</source>
        <translation>Replace
singer</translation>
    </message>
</context>
<context>
    <name>MainMenuBarArea</name>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>视图</source>
        <translation>View</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
</context>
<context>
    <name>MainMenuCreator</name>
    <message>
        <source>走带：</source>
        <translation>Arrangement:</translation>
    </message>
    <message>
        <source>编辑窗：</source>
        <translation>Editor:</translation>
    </message>
</context>
<context>
    <name>MainStudioWidget</name>
    <message>
        <source>载入新工程!</source>
        <translation>New project loaded!</translation>
    </message>
    <message>
        <source>载入工程： %1 成功！</source>
        <translation>Project %1 loaded!</translation>
    </message>
</context>
<context>
    <name>MakeSingerSaveDialog</name>
    <message>
        <source>保存歌手</source>
        <translation>Save Singer</translation>
    </message>
    <message>
        <source>歌手名：</source>
        <translation>Singer name:</translation>
    </message>
    <message>
        <source>标签：</source>
        <translation>Tags:</translation>
    </message>
    <message>
        <source>按下回车确认</source>
        <translation>Press Enter to confirm</translation>
    </message>
    <message>
        <source>原生语言：</source>
        <translation>Native language:</translation>
    </message>
    <message>
        <source>标签</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>%1 %2/%3：</source>
        <translation>%1 %2/%3:</translation>
    </message>
    <message>
        <source>%1：</source>
        <translation>%1:</translation>
    </message>
</context>
<context>
    <name>MakeSingerSaveDialogTag</name>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
</context>
<context>
    <name>MidiImporter</name>
    <message>
        <source>MIDI 文件</source>
        <translation>MIDI File</translation>
    </message>
</context>
<context>
    <name>MixSingerItem</name>
    <message>
        <source>编辑信息</source>
        <translation>Edit Info</translation>
    </message>
    <message>
        <source>删除歌手</source>
        <translation>Delete Singer</translation>
    </message>
</context>
<context>
    <name>MixerMasterWidget</name>
    <message>
        <source>Master</source>
        <translation>Master</translation>
    </message>
</context>
<context>
    <name>NetworkPolicy</name>
    <message>
        <source>Request refused: not a valid URL</source>
        <translation>Request refused: not a valid URL</translation>
    </message>
    <message>
        <source>Request to %1 refused: only https, or plain http to this machine, is allowed</source>
        <translation>Request to %1 refused: only https, or plain http to this machine, is allowed</translation>
    </message>
    <message>
        <source>Request to %1 refused: it carries a password, a code, a token or a credential, which go over https only</source>
        <translation>Request to %1 refused: it carries a password, a code, a token or a credential, which go over https only</translation>
    </message>
</context>
<context>
    <name>NetworkTask</name>
    <message>
        <source>回复超过 %1 字节的上限，已中止</source>
        <translation>The reply exceeded the %1-byte limit and was aborted</translation>
    </message>
</context>
<context>
    <name>NewbieGuideDataModel</name>
    <message>
        <source>为你打破
Vocal创作的局限</source>
        <translation>Break through
vocal limits</translation>
    </message>
    <message>
        <source>唾手可得的丰富声线，打破音色与唱法的局限</source>
        <translation>A wealth of voices at your fingertips, beyond the limits of timbre and singing style</translation>
    </message>
    <message>
        <source>音符级别的多语种合成，打破语言的局限</source>
        <translation>Note-level multilingual synthesis, beyond the limits of language</translation>
    </message>
    <message>
        <source>高精度干声识别，打破输入方式的局限</source>
        <translation>High-precision acapella recognition, beyond the limits of input methods</translation>
    </message>
    <message>
        <source>精准把控
每一处细腻的表达</source>
        <translation>Precise control
over every nuance</translation>
    </message>
    <message>
        <source>高效绘制可控清浊的音高曲线</source>
        <translation>Draw pitch curves quickly, with control over voiced and unvoiced sounds</translation>
    </message>
    <message>
        <source>精确可调的多维度AI情感参数</source>
        <translation>Precisely adjustable, multi-dimensional AI emotion parameters</translation>
    </message>
    <message>
        <source>忠实呈现
高水平的唱功</source>
        <translation>Faithfully delivers
expert singing</translation>
    </message>
    <message>
        <source>令人惊叹的AI默认表现</source>
        <translation>Stunning AI performance out of the box</translation>
    </message>
    <message>
        <source>潜力无限的表现力可塑空间</source>
        <translation>Limitless room to shape the expression</translation>
    </message>
    <message>
        <source>轻松创造
独一无二的声线</source>
        <translation>Create a voice
like no other</translation>
    </message>
    <message>
        <source>风格多样的音色与唱法无限混合调配</source>
        <translation>Blend timbres and singing styles of every kind without limits</translation>
    </message>
    <message>
        <source>如同基因定制一般创造理想声线</source>
        <translation>Design your ideal voice as if tailoring its genes</translation>
    </message>
</context>
<context>
    <name>NewbieGuidePage</name>
    <message>
        <source>继续</source>
        <translation>Continue</translation>
    </message>
</context>
<context>
    <name>NoteConsonantByTempoCommands</name>
    <message>
        <source>Round head consonants</source>
        <translation>Round head consonants</translation>
    </message>
    <message>
        <source>Round tail consonants</source>
        <translation>Round tail consonants</translation>
    </message>
</context>
<context>
    <name>NoteLRCEditDialog</name>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>跳过延音符</source>
        <translation>Skip tenuto notes</translation>
    </message>
    <message>
        <source>顺延歌词填充</source>
        <translation>Continue lyrics onto following notes</translation>
    </message>
    <message>
        <source>填充音符 %1/%2</source>
        <translation>Fill notes %1/%2</translation>
    </message>
</context>
<context>
    <name>NotePitchVibratoTool</name>
    <message>
        <source>振幅：</source>
        <translation>Amplitude:</translation>
    </message>
    <message>
        <source>相位：</source>
        <translation>Phase:</translation>
    </message>
    <message>
        <source>频率：</source>
        <translation>Frequency:</translation>
    </message>
</context>
<context>
    <name>NoticeAlertDailog</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>Got It</translation>
    </message>
</context>
<context>
    <name>OSSBaseUploader</name>
    <message>
        <source>待上传文件不存在！</source>
        <translation>The file to upload does not exist.</translation>
    </message>
    <message>
        <source>上传权限失效！</source>
        <translation>Upload authorization has expired.</translation>
    </message>
    <message>
        <source>资源上传失败！</source>
        <translation>Failed to upload the resource.</translation>
    </message>
</context>
<context>
    <name>PatternAcapellaConvertPreviewGraphicsObject</name>
    <message>
        <source>[排队中...] %1</source>
        <translation>[Queued...] %1</translation>
    </message>
    <message>
        <source>[分析中...] %1</source>
        <translation>[Analyzing...] %1</translation>
    </message>
    <message>
        <source>确认后将分析人声并转换为MIDI片段</source>
        <translation>Once confirmed, the vocals will be analyzed and converted into a MIDI clip</translation>
    </message>
</context>
<context>
    <name>PatternAudioGraphicsObject</name>
    <message>
        <source>松手后将分析人声并转换为MIDI片段</source>
        <translation>Release to analyze the vocals and convert them to a MIDI clip</translation>
    </message>
    <message>
        <source>资源失效，双击重新加载</source>
        <translation>Resource unavailable. Double-click to reload</translation>
    </message>
    <message>
        <source>导入音频</source>
        <translation>Import Audio</translation>
    </message>
    <message>
        <source>音频文件 (*.mp3 *.wav *.flac *.ape *.m4a *.ogg *.aac);;所有文件 (*)</source>
        <translation>Audio Files (*.mp3 *.wav *.flac *.ape *.m4a *.ogg *.aac);;All Files (*)</translation>
    </message>
    <message>
        <source>无法加载 %1</source>
        <translation>Unable to load %1</translation>
    </message>
    <message>
        <source>新的音频时长不足以替换指定音频 Pattern。</source>
        <translation>The new audio is too short to replace this audio clip.</translation>
    </message>
</context>
<context>
    <name>PatternEditToolbar</name>
    <message>
        <source>双击设定此片段的标题</source>
        <translation>Double-click to set this clip&apos;s title</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>紧密</source>
        <translation>Tight</translation>
    </message>
    <message>
        <source>疏松</source>
        <translation>Loose</translation>
    </message>
    <message>
        <source>标准</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>画笔</source>
        <translation>Pen</translation>
    </message>
    <message>
        <source>锚点</source>
        <translation>Anchor</translation>
    </message>
</context>
<context>
    <name>PatternToolFoldControl</name>
    <message>
        <source>收起</source>
        <translation>Collapse</translation>
    </message>
    <message>
        <source>展开</source>
        <translation>Expand</translation>
    </message>
    <message>
        <source>收起编辑窗</source>
        <translation>Collapse editor</translation>
    </message>
    <message>
        <source>展开编辑窗</source>
        <translation>Expand editor</translation>
    </message>
</context>
<context>
    <name>PatternToolMaxControl</name>
    <message>
        <source>最大</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
</context>
<context>
    <name>PatternToolNoteMouseControl</name>
    <message>
        <source>音符鼠标</source>
        <translation>Note pointer</translation>
    </message>
</context>
<context>
    <name>PatternToolNotePenControl</name>
    <message>
        <source>音符画笔</source>
        <translation>Note pen</translation>
    </message>
</context>
<context>
    <name>PatternToolNoteScissorsControl</name>
    <message>
        <source>音符剪刀</source>
        <translation>Note Scissors</translation>
    </message>
</context>
<context>
    <name>PatternToolPitchBrushControl</name>
    <message>
        <source>音高画笔</source>
        <translation>Pitch Pen</translation>
    </message>
    <message>
        <source>锚点画笔</source>
        <translation>Anchor Pen</translation>
    </message>
</context>
<context>
    <name>PatternToolPitchEraserControl</name>
    <message>
        <source>Pitch橡皮</source>
        <translation>Pitch Eraser</translation>
    </message>
</context>
<context>
    <name>PatternToolPitchFixedControl</name>
    <message>
        <source>固定笔刷</source>
        <translation>Fixed brush</translation>
    </message>
</context>
<context>
    <name>PatternToolPitchSmoothControl</name>
    <message>
        <source>平滑</source>
        <translation>Smooth</translation>
    </message>
</context>
<context>
    <name>PatternToolPitchVibratoControl</name>
    <message>
        <source>颤音</source>
        <translation>Vibrato</translation>
    </message>
</context>
<context>
    <name>PatternToolSpbControl</name>
    <message>
        <source>标准</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>格/拍</source>
        <translation>cells/beat</translation>
    </message>
    <message>
        <source>点击设定钢琴窗网格的精度</source>
        <translation>Click to set the piano roll&apos;s grid resolution</translation>
    </message>
</context>
<context>
    <name>PhoneEditWidget</name>
    <message>
        <source>请输入手机号</source>
        <translation>Enter your phone number</translation>
    </message>
</context>
<context>
    <name>PianoToolFoldControl</name>
    <message>
        <source>G#</source>
        <translation>G#</translation>
    </message>
    <message>
        <source>Major</source>
        <translation>Major</translation>
    </message>
    <message>
        <source>音阶
关</source>
        <translation>Scale
Off</translation>
    </message>
    <message>
        <source>音阶
开</source>
        <translation>Scale
On</translation>
    </message>
</context>
<context>
    <name>PianoToolMoreMenu</name>
    <message>
        <source>折叠</source>
        <translation>Fold</translation>
    </message>
</context>
<context>
    <name>PianoToolMoreMenuItem</name>
    <message>
        <source>F#</source>
        <translation>F#</translation>
    </message>
</context>
<context>
    <name>PieceImporter</name>
    <message>
        <source>QovFile 数据格式</source>
        <translation>QovFile Data Format</translation>
    </message>
</context>
<context>
    <name>PitchBrushMenuItemWidget</name>
    <message>
        <source>画笔</source>
        <translation>Pen</translation>
    </message>
</context>
<context>
    <name>Project</name>
    <message>
        <source>该工程的声线混合中存在不可用的声音种子，
已从配方中剔除。</source>
        <translation>This project&apos;s voice mix contained unavailable voice seeds,
which have been removed from the recipe.</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>Got It</translation>
    </message>
    <message>
        <source>%1_片段_%2</source>
        <translation>%1_Clip_%2</translation>
    </message>
    <message>
        <source>音频轨</source>
        <translation>Audio Track</translation>
    </message>
    <message>
        <source>空轨道</source>
        <translation>Empty Track</translation>
    </message>
</context>
<context>
    <name>ProjectFileIO</name>
    <message>
        <source>无错误</source>
        <translation>No error</translation>
    </message>
    <message>
        <source>无法打开文件</source>
        <translation>Can&apos;t open the file</translation>
    </message>
    <message>
        <source>工程容器版本不支持</source>
        <translation>Unsupported project container version</translation>
    </message>
    <message>
        <source>工程内容版本不支持</source>
        <translation>Unsupported project content version</translation>
    </message>
    <message>
        <source>工程内容无效</source>
        <translation>Invalid project content</translation>
    </message>
    <message>
        <source>写入文件时遇到错误</source>
        <translation>An error occurred while writing the file</translation>
    </message>
    <message>
        <source>容器压缩相关错误</source>
        <translation>Container compression error</translation>
    </message>
    <message>
        <source>容器解密相关错误</source>
        <translation>Container decryption error</translation>
    </message>
</context>
<context>
    <name>ProjectInfo</name>
    <message>
        <source>歌手轨</source>
        <translation>Singer Track</translation>
    </message>
</context>
<context>
    <name>ProjectSpyMainWidget</name>
    <message>
        <source>QOV Studio Project Spy</source>
        <translation>QOV Studio Project Spy</translation>
    </message>
    <message>
        <source>Encrypted</source>
        <translation>Encrypted</translation>
    </message>
    <message>
        <source>From File</source>
        <translation>From File</translation>
    </message>
    <message>
        <source>Supported Files (*.qovp *.qovlog *.txt);; QOV Studio Project File (*.qovp);; QOV Studio Log File (*.qovlog *.txt);; All Files (*.*)</source>
        <translation>Supported Files (*.qovp *.qovlog *.txt);; QOV Studio Project File (*.qovp);; QOV Studio Log File (*.qovlog *.txt);; All Files (*.*)</translation>
    </message>
    <message>
        <source>From Data</source>
        <translation>From Data</translation>
    </message>
    <message>
        <source>↓Decrypt</source>
        <translation>↓Decrypt</translation>
    </message>
    <message>
        <source>Decrypt to file...</source>
        <translation>Decrypt to file...</translation>
    </message>
    <message>
        <source>Try to make JSON prettier when decrypt</source>
        <translation>Try to make JSON prettier when decrypt</translation>
    </message>
    <message>
        <source>↑Encrypt</source>
        <translation>↑Encrypt</translation>
    </message>
    <message>
        <source>Encrypt version:</source>
        <translation>Encrypt version:</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>PACK_ONLY</source>
        <translation>PACK_ONLY</translation>
    </message>
    <message>
        <source>Decrypted</source>
        <translation>Decrypted</translation>
    </message>
    <message>
        <source>Can not open file.</source>
        <translation>Can not open file.</translation>
    </message>
    <message>
        <source>File contains invalid data.</source>
        <translation>File contains invalid data.</translation>
    </message>
    <message>
        <source>The file&apos;s integrity check failed: its content may have been changed.</source>
        <translation>The file&apos;s integrity check failed: its content may have been changed.</translation>
    </message>
    <message>
        <source>Can not write file.</source>
        <translation>Can not write file.</translation>
    </message>
    <message>
        <source>Supported Files (*.json *.qovlog *.txt);; Decrypted Project File (*.json);; Decrypted Log File (*.qovlog *.txt);; All Files (*.*)</source>
        <translation>Supported Files (*.json *.qovlog *.txt);; Decrypted Project File (*.json);; Decrypted Log File (*.qovlog *.txt);; All Files (*.*)</translation>
    </message>
    <message>
        <source>Decrypted successfully.</source>
        <translation>Decrypted successfully.</translation>
    </message>
    <message>
        <source>The file you specified in encrypted source will be overriden. Continue?</source>
        <translation>The file you specified in encrypted source will be overriden. Continue?</translation>
    </message>
    <message>
        <source>Can not encrypt data.</source>
        <translation>Can not encrypt data.</translation>
    </message>
    <message>
        <source>Encrypted successfully.</source>
        <translation>Encrypted successfully.</translation>
    </message>
</context>
<context>
    <name>QOVBridgeService</name>
    <message>
        <source>QOV Bridge 安装失败，请授予安装权限。</source>
        <translation>QOV Bridge installation failed. Please grant installation permission.</translation>
    </message>
    <message>
        <source>QOV Bridge 安装完成</source>
        <translation>QOV Bridge installed</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>QOV Bridge插件有新版可用，是否更新？</source>
        <translation>A new version of the QOV Bridge plug-in is available. Update it?</translation>
    </message>
    <message>
        <source>是否现在安装QOV Bridge插件？</source>
        <translation>Install the QOV Bridge plug-in now?</translation>
    </message>
    <message>
        <source>您可以稍后在【设置】-【通用】中手动更新</source>
        <translation>You can update it manually later in Settings &gt; General</translation>
    </message>
    <message>
        <source>您可以稍后在【设置】-【通用】中手动安装</source>
        <translation>You can install it manually later in Settings &gt; General</translation>
    </message>
    <message>
        <source>下次再说</source>
        <translation>Not Now</translation>
    </message>
    <message>
        <source>现在更新</source>
        <translation>Update Now</translation>
    </message>
    <message>
        <source>现在安装</source>
        <translation>Install Now</translation>
    </message>
</context>
<context>
    <name>QOVNetworkClient</name>
    <message>
        <source>网络请求失败，请重试</source>
        <translation>Network request failed, please try again</translation>
    </message>
    <message>
        <source>资源下载失败</source>
        <translation>Resource download failed</translation>
    </message>
    <message>
        <source>未知错误</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>QOVNetworkConfigDialog</name>
    <message>
        <source>是否切换应用服务环境</source>
        <translation>Switch the service environment?</translation>
    </message>
    <message>
        <source>网络环境 :</source>
        <translation>Environment :</translation>
    </message>
</context>
<context>
    <name>QOVSImporter</name>
    <message>
        <source>QOVSequence 数据格式</source>
        <translation>QOVSequence data format</translation>
    </message>
</context>
<context>
    <name>QOVvstClientThread</name>
    <message>
        <source>成功与宿主建立连接！</source>
        <translation>Connected to the host!</translation>
    </message>
    <message>
        <source>与宿主断开连接！</source>
        <translation>Disconnected from the host!</translation>
    </message>
</context>
<context>
    <name>RIRBackToBeginControl</name>
    <message>
        <source>回到开头</source>
        <translation>Go to start</translation>
    </message>
</context>
<context>
    <name>RIRExportAudioControl</name>
    <message>
        <source>导出音频</source>
        <translation>Export audio</translation>
    </message>
</context>
<context>
    <name>RIRFlipPageControl</name>
    <message>
        <source>自动翻页</source>
        <translation>Auto scroll</translation>
    </message>
</context>
<context>
    <name>RIRLoopControl</name>
    <message>
        <source>循环段</source>
        <translation>Loop range</translation>
    </message>
</context>
<context>
    <name>RIRMetronomeControl</name>
    <message>
        <source>节拍器</source>
        <translation>Metronome</translation>
    </message>
</context>
<context>
    <name>RIRPatternEditModel</name>
    <message>
        <source>无选中的可展示片段</source>
        <translation>No displayable clip selected</translation>
    </message>
</context>
<context>
    <name>RIRPatternToolbarModel</name>
    <message>
        <source>%1个片段</source>
        <translation>%1 clips</translation>
    </message>
</context>
<context>
    <name>RIRPlayControl</name>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
</context>
<context>
    <name>RIRPrepareCrashUploadTask</name>
    <message>
        <source>软件刚刚遇到了崩溃问题。是否允许上传崩溃日志，以供开发人员排查？</source>
        <translation>The app just crashed. Allow the crash log to be uploaded so the developers can look into it?</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>崩溃日志打包失败</source>
        <translation>Failed to package the crash log</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>上报失败:%1</source>
        <translation>Upload failed: %1</translation>
    </message>
</context>
<context>
    <name>RIRPrepareModel</name>
    <message>
        <source>公告栏检查</source>
        <translation>Notice board check</translation>
    </message>
    <message>
        <source>启动错误，任务中断</source>
        <translation>Start-up error: the task was interrupted</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>RIRPrepareNoticeTask</name>
    <message>
        <source>%1</source>
        <translation>%1</translation>
    </message>
</context>
<context>
    <name>RIRPrepareRecoverTask</name>
    <message>
        <source>是否恢复上次意外退出前的工程？</source>
        <translation>Restore the project from before the last unexpected exit?</translation>
    </message>
    <message>
        <source>点击恢复后将加载备份工程文件，若需合并到原工程，请手动保存</source>
        <translation>Clicking Restore loads the backup project file. To merge it into the original project, save it manually.</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
</context>
<context>
    <name>RIRProjectIO</name>
    <message>
        <source>临时工程文件.qovp</source>
        <translation>Temporary Project.qovp</translation>
    </message>
    <message>
        <source>是否保存当前工程？</source>
        <translation>Save the current project?</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>不保存</source>
        <translation>Don&apos;t Save</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>无法打开工程文件。</source>
        <translation>Unable to open the project file.</translation>
    </message>
    <message>
        <source>工程文件版本不支持，更新新版本Studio可能会有所帮助。</source>
        <translation>This project file version is not supported. Updating Studio to a newer version may help.</translation>
    </message>
    <message>
        <source>工程文件包含无效信息或版本过期，请删除或联系客服。</source>
        <translation>The project file contains invalid data or its version is outdated. Please delete it or contact support.</translation>
    </message>
    <message>
        <source>保存工程时出现问题，错误：%1。</source>
        <translation>A problem occurred while saving the project. Error: %1.</translation>
    </message>
    <message>
        <source>保存工程时出现问题。</source>
        <translation>A problem occurred while saving the project.</translation>
    </message>
    <message>
        <source>工程内产生了一些您未使用到的音频，
需要帮您删除这些文件吗？</source>
        <translation>The project contains some audio files that you are not using.
Do you want to delete these files?</translation>
    </message>
    <message>
        <source>保留文件</source>
        <translation>Keep Files</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>保存成功！</source>
        <translation>Saved successfully!</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed</translation>
    </message>
    <message>
        <source>未命名</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>保存工程</source>
        <translation>Save Project</translation>
    </message>
    <message>
        <source>QOV Studio 工程文件 (*.qovp)</source>
        <translation>QOV Studio Project Files (*.qovp)</translation>
    </message>
</context>
<context>
    <name>RIRProjectStateWidget</name>
    <message>
        <source>未命名工程哦</source>
        <translation>Untitled project</translation>
    </message>
    <message>
        <source>上次保存</source>
        <translation>Last saved</translation>
    </message>
</context>
<context>
    <name>RIRRecordControl</name>
    <message>
        <source>录音</source>
        <translation>Record</translation>
    </message>
</context>
<context>
    <name>RIRSingerLibPanelControl</name>
    <message>
        <source>歌手列表</source>
        <translation>Singer list</translation>
    </message>
</context>
<context>
    <name>RIRTopBarArea</name>
    <message>
        <source>暂停播放后修改！</source>
        <translation>Pause playback before making changes!</translation>
    </message>
</context>
<context>
    <name>RIRTopbarContainer</name>
    <message>
        <source>拍/小节</source>
        <translation>Beats/bar</translation>
    </message>
</context>
<context>
    <name>RIRTopbarModel</name>
    <message>
        <source>工程文件中的歌手轨道数量超过限制，请减少到限制范围内再操作。</source>
        <translation>The project has more singer tracks than allowed. Reduce them to within the limit and try again.</translation>
    </message>
    <message>
        <source>工程文件中有音符使用了歌手不支持的语言，请修改后再操作。</source>
        <translation>Some notes in the project use a language the singer does not support. Change them and try again.</translation>
    </message>
    <message>
        <source>存在不合法的音素。</source>
        <translation>Some phonemes are invalid.</translation>
    </message>
    <message>
        <source>请先设置音频输入设备</source>
        <translation>Please set an audio input device first</translation>
    </message>
    <message>
        <source>未找到开启录音的轨道</source>
        <translation>No record-armed track found</translation>
    </message>
    <message>
        <source>录音失败，请检查输入设备与通道设置！</source>
        <translation>Recording failed. Please check the input device and channel settings!</translation>
    </message>
    <message>
        <source>请在暂停播放后修改曲速！</source>
        <translation>Please pause playback before changing the tempo!</translation>
    </message>
</context>
<context>
    <name>RIRTrackConfigPanelControl</name>
    <message>
        <source>轨道面板</source>
        <translation>Track Panel</translation>
    </message>
</context>
<context>
    <name>RIRUserControl</name>
    <message>
        <source>账号中心</source>
        <translation>Account Center</translation>
    </message>
</context>
<context>
    <name>RIRVisionbarModel</name>
    <message>
        <source>未命名工程</source>
        <translation>Untitled Project</translation>
    </message>
    <message>
        <source>【插件工程】</source>
        <translation>[Plug-in Project]</translation>
    </message>
    <message>
        <source>尚未保存</source>
        <translation>Not saved yet</translation>
    </message>
    <message>
        <source>自动备份已开启</source>
        <translation>Auto backup is on</translation>
    </message>
    <message>
        <source>上次保存 %1</source>
        <translation>Last saved %1</translation>
    </message>
</context>
<context>
    <name>RecipeLeftWidget</name>
    <message>
        <source>混合声线</source>
        <translation>Voice Mix</translation>
    </message>
    <message>
        <source>音色</source>
        <translation>Timbre</translation>
    </message>
    <message>
        <source>唱法</source>
        <translation>Singing Style</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
</context>
<context>
    <name>RecipeSeedsContentWidget</name>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>拖拽声线种子参与混合</source>
        <translation>Drag voice seeds here to mix them</translation>
    </message>
    <message>
        <source>此歌手不支持声线混合</source>
        <translation>This singer doesn&apos;t support voice mixing</translation>
    </message>
    <message>
        <source>拖拽
添加
更多
种子</source>
        <translation>Drag
to add
more
seeds</translation>
    </message>
    <message>
        <source>不可粘贴不同路的种子</source>
        <translation>Can&apos;t paste seeds from a different synthesis route</translation>
    </message>
</context>
<context>
    <name>RecipeWidget</name>
    <message>
        <source>另存为</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>最多保存20个声线混合</source>
        <translation>You can save up to 20 voice mixes</translation>
    </message>
</context>
<context>
    <name>RegionDataLoader</name>
    <message>
        <source>地区配置文件下载失败</source>
        <translation>Failed to download the region configuration file</translation>
    </message>
    <message>
        <source>地区配置文件读取失败</source>
        <translation>Failed to read the region configuration file</translation>
    </message>
    <message>
        <source>地区配置文件解析失败</source>
        <translation>Failed to parse the region configuration file</translation>
    </message>
</context>
<context>
    <name>RegionDefaultFetcher</name>
    <message>
        <source>请求中，请稍等</source>
        <translation>Requesting, please wait</translation>
    </message>
</context>
<context>
    <name>RookieGuideDataModel</name>
    <message>
        <source>按下空格，渲染并播放！</source>
        <translation>Press Space to render and play!</translation>
    </message>
    <message>
        <source>在走带网格的起始位置上点击设定播放位置；
在窗口顶部 点击播放按钮 或 按下空格 即可播放试听。在正式播放前，需要短暂的等待，让AI对当前需要演唱的内容进行渲染。</source>
        <translation>Click at the start of the timeline grid to set the playback position;
then click the Play button at the top of the window or press Space to preview. Before playback starts, wait a moment while the AI renders what is to be sung.</translation>
    </message>
    <message>
        <source>双击音符编辑歌词</source>
        <translation>Double-click a note to edit lyrics</translation>
    </message>
    <message>
        <source>为最后一句旋律补上歌词吧！
双击任意音符即可编辑歌词，您可以连续输入一长串歌词，按下回车后，歌词将会逐个填充到后续的音符上。</source>
        <translation>Add lyrics to the last phrase of the melody!
Double-click any note to edit its lyrics. You can type a long string of lyrics at once; when you press Enter, they fill the following notes one by one.</translation>
    </message>
    <message>
        <source>在走带上双击，创建新的片段</source>
        <translation>Double-click the timeline to create a new clip</translation>
    </message>
    <message>
        <source>在歌手轨道对应的空白网格区域双击，可以创建一个4小节长度的演唱片段。在片段标题上拖拽可以移动位置，在标题的左右边界拖拽可以调整片段的长度。</source>
        <translation>Double-click an empty grid area of a singer track to create a 4-bar singing clip. Drag the clip&apos;s title to move it, and drag the left or right edge of the title to change the clip&apos;s length.</translation>
    </message>
    <message>
        <source>使用音符画笔，拖拽创建音符</source>
        <translation>Use the Note Pen and drag to create notes</translation>
    </message>
    <message>
        <source>在钢琴窗顶部的工具栏中选用第二个“音符画笔”工具后，在下方空白网格上拖拽即可创建音符。</source>
        <translation>Select the second tool, &quot;Note Pen&quot;, in the toolbar at the top of the piano roll, then drag on the empty grid below to create notes.</translation>
    </message>
    <message>
        <source>导出音频</source>
        <translation>Export Audio</translation>
    </message>
    <message>
        <source>点击顶部最右侧的按钮打开导出窗口。在窗口内您可以设定要导出的轨道、时长范围、音频格式。</source>
        <translation>Click the rightmost button at the top to open the export window. There you can choose the tracks to export, the time range and the audio format.</translation>
    </message>
    <message>
        <source>遇到问题？</source>
        <translation>Having problems?</translation>
    </message>
    <message>
        <source>&lt;div&gt;如果您在使用过程中遇到任何问题与困难，请点击[帮助]菜单并选择[问题反馈]，向我们分享更多信息。&lt;br/&gt;同时欢迎您加入我们的官方&lt;a href=&quot;%1&quot; style=&apos;color: #9087F6;&apos;&gt;Discord&lt;/a&gt;，与我们一同交流！&lt;/div&gt;</source>
        <translation>&lt;div&gt;If you run into any problems or difficulties, click the [Help] menu and choose [Feedback] to share more details with us.&lt;br/&gt;You are also welcome to join our official &lt;a href=&quot;%1&quot; style=&apos;color: #9087F6;&apos;&gt;Discord&lt;/a&gt; and chat with us!&lt;/div&gt;</translation>
    </message>
    <message>
        <source>&lt;div&gt;如果您在使用过程中遇到任何问题与困难，请点击[帮助]菜单并选择[问题反馈]，向我们分享更多信息。&lt;br/&gt;同时欢迎您加入我们的官方Discord，与我们一同交流！&lt;/div&gt;</source>
        <translation>&lt;div&gt;If you run into any problems or difficulties, click the [Help] menu and choose [Feedback] to share more details with us.&lt;br/&gt;You are also welcome to join our official Discord and chat with us!&lt;/div&gt;</translation>
    </message>
</context>
<context>
    <name>RookieGuideManager</name>
    <message>
        <source>还是新手？</source>
        <translation>New here?</translation>
    </message>
    <message>
        <source>点击“开启引导”，
快速了解如何使用QOV Studio！</source>
        <translation>Click &quot;Start Tour&quot;
to quickly learn how to use QOV Studio!</translation>
    </message>
    <message>
        <source>开始引导</source>
        <translation>Start Tour</translation>
    </message>
    <message>
        <source>不用了</source>
        <translation>No Thanks</translation>
    </message>
</context>
<context>
    <name>RookieGuidePage</name>
    <message>
        <source>您确定退出新手引导吗？</source>
        <translation>Are you sure you want to exit the guide?</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>RookieGuidePageNavigator</name>
    <message>
        <source>上一步</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>完成引导</source>
        <translation>Finish Guide</translation>
    </message>
    <message>
        <source>下一步</source>
        <translation>Next</translation>
    </message>
</context>
<context>
    <name>RookieGuidePageTopCard</name>
    <message>
        <source>重新引导</source>
        <translation>Restart Tour</translation>
    </message>
</context>
<context>
    <name>SVSAudioDownloader</name>
    <message>
        <source>音频地址为空</source>
        <translation>The audio URL is empty</translation>
    </message>
</context>
<context>
    <name>SVSFetchMixinfoTask</name>
    <message>
        <source>获取合成信息失败，请重试</source>
        <translation>Failed to get synthesis info, please try again</translation>
    </message>
</context>
<context>
    <name>SVSManager</name>
    <message>
        <source>合成失败：%1</source>
        <translation>Synthesis failed: %1</translation>
    </message>
    <message>
        <source>参数获取失败：%1</source>
        <translation>Failed to get parameters: %1</translation>
    </message>
    <message>
        <source>未命名工程</source>
        <translation>Untitled Project</translation>
    </message>
</context>
<context>
    <name>SVSParamDownloader</name>
    <message>
        <source>参数文件地址为空</source>
        <translation>The parameter file URL is empty</translation>
    </message>
    <message>
        <source>参数文件无法读取</source>
        <translation>Can&apos;t read the parameter file</translation>
    </message>
</context>
<context>
    <name>SVSResultFetch</name>
    <message>
        <source>下载的文件为空</source>
        <translation>The downloaded file is empty</translation>
    </message>
</context>
<context>
    <name>SVSSegmentationTestPanel</name>
    <message>
        <source>最小片间隔：</source>
        <translation>Min piece gap:</translation>
    </message>
    <message>
        <source>期望片长度：</source>
        <translation>Expected piece length:</translation>
    </message>
    <message>
        <source>最大片长度：</source>
        <translation>Max piece length:</translation>
    </message>
    <message>
        <source>最小大sp长度：</source>
        <translation>Min big sp length:</translation>
    </message>
    <message>
        <source>最大小sp长度：</source>
        <translation>Max small sp length:</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>SVSUpdatePermissionTask</name>
    <message>
        <source>AI 服务令牌无效，请重试</source>
        <translation>Invalid AI service token, please try again</translation>
    </message>
</context>
<context>
    <name>SettingsAudioPage</name>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>请设置音频输入</source>
        <translation>Please set an audio input</translation>
    </message>
    <message>
        <source>驱动设备类型：</source>
        <translation>Driver type:</translation>
    </message>
    <message>
        <source>输入设备：</source>
        <translation>Input device:</translation>
    </message>
    <message>
        <source>输出设备：</source>
        <translation>Output device:</translation>
    </message>
    <message>
        <source>打开ASIO设置面板</source>
        <translation>Open ASIO Settings Panel</translation>
    </message>
    <message>
        <source>I/O设置：</source>
        <translation>I/O settings:</translation>
    </message>
    <message>
        <source>输出通道：</source>
        <translation>Output channels:</translation>
    </message>
    <message>
        <source>新设备提示：</source>
        <translation>Notify of new devices:</translation>
    </message>
    <message>
        <source>采样率：</source>
        <translation>Sample rate:</translation>
    </message>
    <message>
        <source>缓冲区间：</source>
        <translation>Buffer size:</translation>
    </message>
    <message>
        <source>延迟补偿：</source>
        <translation>Latency compensation:</translation>
    </message>
    <message>
        <source>预备拍：</source>
        <translation>Count-in:</translation>
    </message>
    <message>
        <source>设备：</source>
        <translation>Device:</translation>
    </message>
    <message>
        <source>*当前设置的采样率与设备采样率
（%1Hz）不一致</source>
        <translation>*The current sample rate does not match the device&apos;s
(%1Hz)</translation>
    </message>
    <message numerus="yes">
        <source>%1小节</source>
        <translation>
            <numerusform>%1 bar</numerusform>
            <numerusform>%1 bars</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SettingsAudioPageModel</name>
    <message>
        <source>QOV Bridge已连接，请在宿主中进行音频相关设置</source>
        <translation>QOV Bridge is connected. Please set up audio in the host.</translation>
    </message>
</context>
<context>
    <name>SettingsCommonPage</name>
    <message>
        <source>您已更改了界面语言设置，该设置将在下次启动QOV
 Studio时生效。</source>
        <translation>You have changed the interface language.
The change takes effect the next time QOV Studio starts.</translation>
    </message>
    <message>
        <source>好的</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>重启软件</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>语言：</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>默认歌唱语言：</source>
        <translation>Default singing language:</translation>
    </message>
    <message>
        <source>翻页动画：</source>
        <translation>Page turn animation:</translation>
    </message>
    <message>
        <source>翻页位置：</source>
        <translation>Page turn position:</translation>
    </message>
    <message>
        <source>翻页失效：</source>
        <translation>Page turn off when:</translation>
    </message>
    <message>
        <source>QOV Bridge：</source>
        <translation>QOV Bridge:</translation>
    </message>
    <message>
        <source>安装插件</source>
        <translation>Install Plug-in</translation>
    </message>
    <message>
        <source>已安装</source>
        <translation>Installed</translation>
    </message>
    <message>
        <source>崩溃上报：</source>
        <translation>Crash reports:</translation>
    </message>
    <message>
        <source>* 自动将崩溃数据上传到QOV服务器，以供开发人员排查</source>
        <translation>* Automatically upload crash data to the QOV server so the developers can look into it</translation>
    </message>
    <message>
        <source>使用歌手原生语种</source>
        <translation>Use the singer&apos;s native language</translation>
    </message>
    <message>
        <source>使用界面语言</source>
        <translation>Use the interface language</translation>
    </message>
    <message>
        <source>使用中文</source>
        <translation>Use Chinese</translation>
    </message>
    <message>
        <source>使用英语</source>
        <translation>Use English</translation>
    </message>
    <message>
        <source>使用日语</source>
        <translation>Use Japanese</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>标准</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>缓速</source>
        <translation>Slow</translation>
    </message>
    <message>
        <source>到达70%视野</source>
        <translation>At 70% of the view</translation>
    </message>
    <message>
        <source>到达80%视野</source>
        <translation>At 80% of the view</translation>
    </message>
    <message>
        <source>到达90%视野</source>
        <translation>At 90% of the view</translation>
    </message>
    <message>
        <source>视野小于5秒</source>
        <translation>View shorter than 5 s</translation>
    </message>
    <message>
        <source>视野小于2.5秒</source>
        <translation>View shorter than 2.5 s</translation>
    </message>
    <message>
        <source>始终不失效</source>
        <translation>Never</translation>
    </message>
    <message>
        <source>更新插件</source>
        <translation>Update Plug-in</translation>
    </message>
    <message>
        <source>QOV Bridge 安装失败，请授予安装权限。</source>
        <translation>QOV Bridge installation failed. Please grant permission to install.</translation>
    </message>
    <message>
        <source>QOV Bridge 安装完成</source>
        <translation>QOV Bridge installed</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>通用</source>
        <translation>General</translation>
    </message>
    <message>
        <source>音频</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Update</translation>
    </message>
</context>
<context>
    <name>SettingsUpgradePage</name>
    <message>
        <source>立即更新</source>
        <translation>Update Now</translation>
    </message>
    <message>
        <source>当前版本：%1
最新版本：%2</source>
        <translation>Current version: %1
Latest version: %2</translation>
    </message>
    <message>
        <source>与当前版本相同</source>
        <translation>same as the current one</translation>
    </message>
    <message>
        <source>未知，点击“立即更新”检查</source>
        <translation>unknown, click “Update Now” to check</translation>
    </message>
</context>
<context>
    <name>SingNoteGraphicsObject</name>
    <message>
        <source>由此前置歌词</source>
        <translation>Shift Lyrics Forward from Here</translation>
    </message>
    <message>
        <source>由此后移歌词</source>
        <translation>Shift Lyrics Back from Here</translation>
    </message>
</context>
<context>
    <name>SingPatternEditGraphicsScene</name>
    <message>
        <source>导出 QOVSequence 文件...</source>
        <translation>Export QOVSequence File...</translation>
    </message>
    <message>
        <source>导出 QOVSequence List文件...</source>
        <translation>Export QOVSequence List File...</translation>
    </message>
</context>
<context>
    <name>Singer</name>
    <message>
        <source>空白声线</source>
        <translation>Blank Voice</translation>
    </message>
    <message>
        <source>未保存混合</source>
        <translation>Unsaved Mix</translation>
    </message>
</context>
<context>
    <name>SingerDetailPanel</name>
    <message>
        <source>拖拽歌手到轨道头以加载此歌手</source>
        <translation>Drag the singer onto a track header to load it</translation>
    </message>
    <message>
        <source>可支持的语言</source>
        <translation>Supported languages</translation>
    </message>
    <message>
        <source>AI 模型</source>
        <translation>AI model</translation>
    </message>
    <message>
        <source>%1（原生语言）</source>
        <translation>%1 (native language)</translation>
    </message>
</context>
<context>
    <name>SingerLibListNativeLanguageLabelShelfDataModel</name>
    <message>
        <source>原生语言</source>
        <translation>Native language</translation>
    </message>
</context>
<context>
    <name>SingerLibListSearchBar</name>
    <message>
        <source>搜索歌手</source>
        <translation>Search singers</translation>
    </message>
</context>
<context>
    <name>SingerLibListStyleLabelShelfDataModel</name>
    <message>
        <source>标签</source>
        <translation>Tags</translation>
    </message>
</context>
<context>
    <name>SingerLibListWidget</name>
    <message>
        <source>声线混合删除后不可恢复，确定要删除吗？</source>
        <translation>A deleted voice mix can&apos;t be recovered. Are you sure you want to delete it?</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>SingerListArea</name>
    <message>
        <source>声线混合</source>
        <translation>Voice Mix</translation>
    </message>
    <message>
        <source>定制歌手</source>
        <translation>Custom Singers</translation>
    </message>
    <message>
        <source>我的定制歌手</source>
        <translation>My Custom Singers</translation>
    </message>
    <message>
        <source>协作歌手</source>
        <translation>Collaborating Singers</translation>
    </message>
    <message>
        <source>官方歌手</source>
        <translation>Official Singers</translation>
    </message>
</context>
<context>
    <name>SingerPlugin</name>
    <message>
        <source>AI歌手列表刷新失败，请重试！</source>
        <translation>Couldn&apos;t refresh the AI singer list. Please try again.</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>退出程序</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>SingerThumbnailCache</name>
    <message>
        <source>资源下载错误：%1</source>
        <translation>Resource download error: %1</translation>
    </message>
</context>
<context>
    <name>SingerWebPageFetcher</name>
    <message>
        <source>请求中，请稍等</source>
        <translation>Request in progress, please wait</translation>
    </message>
</context>
<context>
    <name>SynthesisNetworkClient</name>
    <message>
        <source>网络请求失败，请重试</source>
        <translation>Network request failed. Please try again</translation>
    </message>
    <message>
        <source>未知错误</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>SystemMenuCenter</name>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>导入音频</source>
        <translation>Import Audio</translation>
    </message>
    <message>
        <source>导入 MIDI</source>
        <translation>Import MIDI</translation>
    </message>
    <message>
        <source>导入 UtaFormatix 数据格式</source>
        <translation>Import UtaFormatix Data</translation>
    </message>
    <message>
        <source>打开最近工程</source>
        <translation>Open Recent Project</translation>
    </message>
    <message>
        <source>（空）</source>
        <translation>(Empty)</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>克隆</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>编辑歌词</source>
        <translation>Edit Lyrics</translation>
    </message>
    <message>
        <source>分割</source>
        <translation>Split</translation>
    </message>
    <message>
        <source>合并片段</source>
        <translation>Merge Clips</translation>
    </message>
    <message>
        <source>全局视野</source>
        <translation>View All</translation>
    </message>
    <message>
        <source>量化音符</source>
        <translation>Quantize Notes</translation>
    </message>
    <message>
        <source>展开编辑窗</source>
        <translation>Expand Editor</translation>
    </message>
    <message>
        <source>导出MIDI/Utaformatix 工程</source>
        <translation>Export MIDI/UtaFormatix Project</translation>
    </message>
    <message>
        <source>设置循环段</source>
        <translation>Set Loop Range</translation>
    </message>
    <message>
        <source>偏好设置</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>说明文档</source>
        <translation>User Manual</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>账号信息</source>
        <translation>Account Info</translation>
    </message>
    <message>
        <source>退出登录</source>
        <translation>Sign Out</translation>
    </message>
    <message>
        <source>测试入口</source>
        <translation>Test Entry</translation>
    </message>
    <message>
        <source>导出音频</source>
        <translation>Export Audio</translation>
    </message>
    <message>
        <source>问题反馈</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>打开工程</source>
        <translation>Open Project</translation>
    </message>
    <message>
        <source>新建工程</source>
        <translation>New Project</translation>
    </message>
    <message>
        <source>保存工程</source>
        <translation>Save Project</translation>
    </message>
    <message>
        <source>另存工程</source>
        <translation>Save Project As</translation>
    </message>
    <message>
        <source>开启新手引导</source>
        <translation>Start Guide</translation>
    </message>
    <message>
        <source>QOV Studio 工程文件 (*.qovp);;所有文件 (*.*)</source>
        <translation>QOV Studio Project Files (*.qovp);;All Files (*.*)</translation>
    </message>
</context>
<context>
    <name>Task&lt;SVSError&gt;</name>
    <message>
        <source>合成服务地址无效或不安全，未发送请求！</source>
        <translation>The synthesis service address is invalid or unsafe; no request was sent!</translation>
    </message>
    <message>
        <source>合成请求生成失败！</source>
        <translation>Could not build the synthesis request!</translation>
    </message>
    <message>
        <source>参数结果解析失败！</source>
        <translation>Could not read the parameter result!</translation>
    </message>
    <message>
        <source>网络异常，合成失败！</source>
        <translation>Network error: synthesis failed!</translation>
    </message>
    <message>
        <source>合成结果解析失败！</source>
        <translation>Could not read the synthesis result!</translation>
    </message>
    <message>
        <source>合成音频无法读取！</source>
        <translation>The synthesized audio cannot be read!</translation>
    </message>
    <message>
        <source>音频设置失败！</source>
        <translation>Audio set-up failed!</translation>
    </message>
</context>
<context>
    <name>TempoDetectTask</name>
    <message>
        <source>音频文件不存在！</source>
        <translation>The audio file does not exist!</translation>
    </message>
    <message>
        <source>网络初始化失败！</source>
        <translation>Network initialization failed!</translation>
    </message>
    <message>
        <source>AI 服务返回错误（%1）</source>
        <translation>The AI service returned an error (%1)</translation>
    </message>
    <message>
        <source>分析超时，请重试</source>
        <translation>Analysis timed out, please try again</translation>
    </message>
    <message>
        <source>分析失败，请重试</source>
        <translation>Analysis failed, please try again</translation>
    </message>
    <message>
        <source>分析结果文件无效</source>
        <translation>Invalid analysis result file</translation>
    </message>
    <message>
        <source>分析结果格式无效</source>
        <translation>Invalid analysis result format</translation>
    </message>
</context>
<context>
    <name>TempoDetectUpdatePermissionTask</name>
    <message>
        <source>合成签名过期！</source>
        <translation>Synthesis authorization has expired!</translation>
    </message>
</context>
<context>
    <name>TestBaseUnit</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>当前版本</source>
        <translation>Current version</translation>
    </message>
    <message>
        <source>最新版本</source>
        <translation>Latest version</translation>
    </message>
    <message>
        <source>下次再说</source>
        <translation>Not Now</translation>
    </message>
    <message>
        <source>立即更新</source>
        <translation>Update Now</translation>
    </message>
</context>
<context>
    <name>TestBlurImageForm</name>
    <message>
        <source>radius</source>
        <translation>radius</translation>
    </message>
    <message>
        <source>prefer quality</source>
        <translation>prefer quality</translation>
    </message>
</context>
<context>
    <name>TestCollapsibleFlowLayoutForm</name>
    <message>
        <source>Append</source>
        <translation>Append</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>TimelineGlobalState</name>
    <message>
        <source>网格与吸附</source>
        <translation>Grid &amp;&amp; Snap</translation>
    </message>
    <message>
        <source>Auto - 紧密</source>
        <translation>Auto - Tight</translation>
    </message>
    <message>
        <source>Auto - 标准</source>
        <translation>Auto - Standard</translation>
    </message>
    <message>
        <source>Auto - 疏松</source>
        <translation>Auto - Loose</translation>
    </message>
    <message>
        <source>%1 格/拍</source>
        <translation>%1 per Beat</translation>
    </message>
    <message>
        <source>无量化</source>
        <translation>No Quantize</translation>
    </message>
</context>
<context>
    <name>TimelineRulerTempoWidget</name>
    <message>
        <source>BPM 渐变</source>
        <translation>BPM Ramp</translation>
    </message>
    <message>
        <source>取消 BPM 渐变</source>
        <translation>Remove BPM Ramp</translation>
    </message>
    <message>
        <source>添加曲速标记</source>
        <translation>Add Tempo Marker</translation>
    </message>
</context>
<context>
    <name>TimelineUtils::MixerUtils</name>
    <message>
        <source>-inf</source>
        <translation>-inf</translation>
    </message>
</context>
<context>
    <name>ToolBarNoteLangMenuWidget</name>
    <message>
        <source>选语言</source>
        <translation>Select language</translation>
    </message>
</context>
<context>
    <name>ToolBarNoteLangWidget</name>
    <message>
        <source>音符语言</source>
        <translation>Note language</translation>
    </message>
    <message>
        <source>设定所选音符的语言：</source>
        <translation>Set the language of the selected notes:</translation>
    </message>
    <message>
        <source>设定创建音符的默认语言：</source>
        <translation>Set the default language for new notes:</translation>
    </message>
</context>
<context>
    <name>TrackBaseHeader</name>
    <message>
        <source>取消静音</source>
        <translation>Unmute</translation>
    </message>
    <message>
        <source>静音</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>解除静音</source>
        <translation>Unmute</translation>
    </message>
    <message>
        <source>解除独奏</source>
        <translation>Unsolo</translation>
    </message>
    <message>
        <source>独奏</source>
        <translation>Solo</translation>
    </message>
    <message>
        <source>默认音符语言</source>
        <translation>Default Note Language</translation>
    </message>
    <message>
        <source>下方新建空轨道</source>
        <translation>New Empty Track Below</translation>
    </message>
</context>
<context>
    <name>TrackConfigPanel</name>
    <message>
        <source>当前没有轨道被选中</source>
        <translation>No track is selected</translation>
    </message>
    <message>
        <source>设定为音频轨</source>
        <translation>Set as Audio Track</translation>
    </message>
    <message>
        <source>设定为录音轨</source>
        <translation>Set as Recording Track</translation>
    </message>
    <message>
        <source>设定为歌手轨</source>
        <translation>Set as Singer Track</translation>
    </message>
</context>
<context>
    <name>TrackGraphicsScene</name>
    <message>
        <source>到达工程最大时长</source>
        <translation>Maximum project length reached</translation>
    </message>
    <message>
        <source>无法在这个位置创建 Pattern。</source>
        <translation>Can&apos;t create a clip at this position.</translation>
    </message>
    <message>
        <source>无法完成操作，因为目标中有不兼容的轨道，或播放时长超过了限制。</source>
        <translation>Can&apos;t complete the operation: the target has incompatible tracks, or the playback length exceeds the limit.</translation>
    </message>
    <message>
        <source>操作后歌手轨道数量超过了数量限制，请减少到限制范围内再操作。</source>
        <translation>This would exceed the maximum number of singer tracks. Reduce them to within the limit and try again.</translation>
    </message>
    <message>
        <source>操作后播放时长超过了数量限制，请减少到限制范围内再操作。</source>
        <translation>This would make the playback length exceed the limit. Reduce it to within the limit and try again.</translation>
    </message>
    <message>
        <source>轨道不能全部删除！</source>
        <translation>You can&apos;t delete all tracks.</translation>
    </message>
    <message>
        <source>录音中不能删除录音轨道，请结束录音后再试。</source>
        <translation>Can&apos;t delete the recording track while recording. Stop recording and try again.</translation>
    </message>
    <message>
        <source>没有找到可导入的Pattern。</source>
        <translation>No clips to import were found.</translation>
    </message>
    <message>
        <source>已经自动均衡了 MIDI 文件中的重叠音符。</source>
        <translation>Overlapping notes in the MIDI file were resolved automatically.</translation>
    </message>
    <message>
        <source>导入音频</source>
        <translation>Import Audio</translation>
    </message>
    <message>
        <source>无法加载音频 %1。</source>
        <translation>Couldn&apos;t load audio %1.</translation>
    </message>
    <message>
        <source>导入 %1</source>
        <translation>Import %1</translation>
    </message>
    <message>
        <source>无法导入 %1。</source>
        <translation>Couldn&apos;t import %1.</translation>
    </message>
    <message>
        <source>没有在 %1 里找到有效的音符序列信息。</source>
        <translation>No valid note sequence was found in %1.</translation>
    </message>
    <message>
        <source>已经自动均衡了外源工程中的重叠音符。</source>
        <translation>Overlapping notes in the imported project were resolved automatically.</translation>
    </message>
    <message>
        <source>新建片段</source>
        <translation>New Clip</translation>
    </message>
    <message>
        <source>导入 MIDI</source>
        <translation>Import MIDI</translation>
    </message>
    <message>
        <source>导入 UtaFormatix 数据格式</source>
        <translation>Import UtaFormatix Data</translation>
    </message>
    <message>
        <source>AI 插件</source>
        <translation>AI Plug-ins</translation>
    </message>
    <message>
        <source>干声转换(Beta)</source>
        <translation>Acapella to Notes (Beta)</translation>
    </message>
    <message>
        <source>启用片段</source>
        <translation>Enable Clip</translation>
    </message>
    <message>
        <source>禁用片段</source>
        <translation>Disable Clip</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>合并</source>
        <translation>Merged</translation>
    </message>
    <message>
        <source>正在合并音频...</source>
        <translation>Merging audio...</translation>
    </message>
</context>
<context>
    <name>TrackHeadArea</name>
    <message>
        <source>新建空轨道</source>
        <translation>New Empty Track</translation>
    </message>
</context>
<context>
    <name>TrackSingHeader</name>
    <message>
        <source>替换
歌手</source>
        <translation>Replace
Singer</translation>
    </message>
</context>
<context>
    <name>TrackUtils</name>
    <message>
        <source>歌手轨道数量已经到达上限。</source>
        <translation>The maximum number of singer tracks has been reached.</translation>
    </message>
</context>
<context>
    <name>TrackView</name>
    <message>
        <source>混音器</source>
        <translation>Mixer</translation>
    </message>
</context>
<context>
    <name>TrackViewState</name>
    <message>
        <source>知道了</source>
        <translation>Got It</translation>
    </message>
    <message>
        <source>请确保这段干声 [%1] 的时长小于 %2 分钟</source>
        <translation>Make sure the acapella [%1] is shorter than %2 minutes</translation>
    </message>
    <message>
        <source>请确保这段干声 [%1] 的时长大于 %2 秒</source>
        <translation>Make sure the acapella [%1] is longer than %2 seconds</translation>
    </message>
    <message>
        <source>为此轨道创建Double</source>
        <translation>Create Double for This Track</translation>
    </message>
    <message>
        <source>为这些轨道创建Double</source>
        <translation>Create Doubles for These Tracks</translation>
    </message>
    <message>
        <source>录音</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>录音失败，请检查输入设备与通道设置！</source>
        <translation>Recording failed. Please check your input device and channel settings.</translation>
    </message>
    <message>
        <source>录音被中断，因为录音轨道已被删除。</source>
        <translation>Recording stopped because the recording track was deleted.</translation>
    </message>
</context>
<context>
    <name>TrackViewUtils</name>
    <message>
        <source>无法导入外源工程中的曲速，因为其含有超出支持范围的值。</source>
        <translation>The external project&apos;s tempo cannot be imported: it holds values out of the supported range.</translation>
    </message>
    <message>
        <source>导入的工程的曲速是%1, 需要同步更改工程曲速吗？</source>
        <translation>The imported project&apos;s tempo is %1. Change this project&apos;s tempo to match?</translation>
    </message>
    <message>
        <source>导入的工程有多个曲速，最小%1、最大%2。需要同步更改工程曲速吗？</source>
        <translation>The imported project has several tempos, from %1 to %2. Change this project&apos;s tempo to match?</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>UfDataImporter</name>
    <message>
        <source>UtaFormatix 数据格式</source>
        <translation>UtaFormatix Data</translation>
    </message>
</context>
<context>
    <name>UpgradeAlertDialog</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>UpgradeChecker</name>
    <message>
        <source>请求中，请稍等</source>
        <translation>Requesting, please wait</translation>
    </message>
    <message>
        <source>检查更新中...</source>
        <translation>Checking for updates...</translation>
    </message>
    <message>
        <source>当前版本</source>
        <translation>Current version</translation>
    </message>
    <message>
        <source>最新版本</source>
        <translation>Latest version</translation>
    </message>
    <message>
        <source>退出程序</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>下次再说</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>立即更新</source>
        <translation>Update Now</translation>
    </message>
    <message>
        <source>正在下载更新包...</source>
        <translation>Downloading update package...</translation>
    </message>
    <message>
        <source>下载完成</source>
        <translation>Download Complete</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>Canceled</translation>
    </message>
    <message>
        <source>解压失败</source>
        <translation>Extraction failed</translation>
    </message>
    <message>
        <source>解压中</source>
        <translation>Extracting</translation>
    </message>
    <message>
        <source>校验中</source>
        <translation>Verifying</translation>
    </message>
    <message>
        <source>解压成功</source>
        <translation>Extraction complete</translation>
    </message>
    <message>
        <source>更新完成！请重启软件</source>
        <translation>Update complete! Please restart the app</translation>
    </message>
    <message>
        <source>重启软件</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>更新包没有发布者的有效签名，已停止更新</source>
        <translation>The update package has no valid publisher signature, so the update was stopped</translation>
    </message>
    <message>
        <source>更新包的版本不是所提示的新版本，已停止更新</source>
        <translation>The update package is not the announced new version, so the update was stopped</translation>
    </message>
    <message>
        <source>更新包与签名不符，已停止更新</source>
        <translation>The update package doesn&apos;t match its signature, so the update was stopped</translation>
    </message>
    <message>
        <source>更新包的内容与签名不符，已停止更新</source>
        <translation>The update package&apos;s contents don&apos;t match its signature, so the update was stopped</translation>
    </message>
</context>
<context>
    <name>UpgradePlugin</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>升级程序不存在，请重新检查更新！</source>
        <translation>The updater was not found. Please check for updates again!</translation>
    </message>
    <message>
        <source>升级程序不存在，请重装软件！</source>
        <translation>The updater was not found. Please reinstall the software!</translation>
    </message>
</context>
<context>
    <name>UserAvatarDownloader</name>
    <message>
        <source>用户头像地址不存在</source>
        <translation>User avatar URL does not exist</translation>
    </message>
    <message>
        <source>文件已存在</source>
        <translation>File already exists</translation>
    </message>
</context>
<context>
    <name>UserAvatarUploader</name>
    <message>
        <source>上传中，请稍等</source>
        <translation>Uploading, please wait</translation>
    </message>
    <message>
        <source>头像上传失败！</source>
        <translation>Failed to upload avatar!</translation>
    </message>
    <message>
        <source>头像上传成功</source>
        <translation>Avatar uploaded</translation>
    </message>
</context>
<context>
    <name>UserInfoConfirmController</name>
    <message>
        <source>默认地区信息获取失败</source>
        <translation>Failed to get default region info</translation>
    </message>
</context>
<context>
    <name>UserInfoConfirmDialog</name>
    <message>
        <source>用户信息确认</source>
        <translation>Confirm User Info</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>请输入名称</source>
        <translation>Please enter a name</translation>
    </message>
    <message>
        <source>邮箱</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>请输入邮箱</source>
        <translation>Please enter your email</translation>
    </message>
    <message>
        <source>地区</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>地区数据错误</source>
        <translation>Invalid region data</translation>
    </message>
    <message>
        <source>默认地区数据错误</source>
        <translation>Invalid default region data</translation>
    </message>
    <message>
        <source>选择图片:</source>
        <translation>Select Image:</translation>
    </message>
    <message>
        <source>images(*.png *.jpeg *.jpg);;All files(*.*)</source>
        <translation>Images (*.png *.jpeg *.jpg);;All Files (*.*)</translation>
    </message>
    <message>
        <source>警告:</source>
        <translation>Warning:</translation>
    </message>
    <message>
        <source>请输入昵称</source>
        <translation>Please enter a nickname</translation>
    </message>
    <message>
        <source>请填写正确的邮箱</source>
        <translation>Please enter a valid email address</translation>
    </message>
    <message>
        <source>提交失败，请重试!</source>
        <translation>Submission failed. Please try again!</translation>
    </message>
    <message>
        <source>打开图片失败,图片资源损坏</source>
        <translation>Could not open the picture: the file is damaged</translation>
    </message>
</context>
<context>
    <name>UserInfoFetcher</name>
    <message>
        <source>用户信息获取失败</source>
        <translation>Failed to get user information</translation>
    </message>
</context>
<context>
    <name>UserInfoPoster</name>
    <message>
        <source>请求中，请稍等</source>
        <translation>Requesting, please wait</translation>
    </message>
    <message>
        <source>修改成功</source>
        <translation>Changes saved</translation>
    </message>
</context>
<context>
    <name>UserUpgradeCheck</name>
    <message>
        <source>请求中，请稍等</source>
        <translation>Request in progress, please wait</translation>
    </message>
    <message>
        <source>没有检查到新版本</source>
        <translation>No new version found</translation>
    </message>
</context>
<context>
    <name>UserWebPageFetcher</name>
    <message>
        <source>请求中，请稍等</source>
        <translation>Request in progress, please wait</translation>
    </message>
</context>
<context>
    <name>VideoGuideBalloonTip</name>
    <message>
        <source>点击进入账号中心</source>
        <translation>Click to open the Account Center</translation>
    </message>
    <message>
        <source>&lt;p style=&quot;color: rgba(255, 255, 255, 0.50);&quot;&gt;在这里管理您的&lt;span style=&quot;color: #FFF;&quot;&gt;账号信息&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;color: rgba(255, 255, 255, 0.50);&quot;&gt;也可以随时在这里观看&lt;span style=&quot;color: #FFF;&quot;&gt;视频教程&lt;/span&gt;&lt;/p&gt;</source>
        <translation>&lt;p style=&quot;color: rgba(255, 255, 255, 0.50);&quot;&gt;Manage your &lt;span style=&quot;color: #FFF;&quot;&gt;account info&lt;/span&gt; here&lt;/p&gt;&lt;p style=&quot;color: rgba(255, 255, 255, 0.50);&quot;&gt;You can also watch &lt;span style=&quot;color: #FFF;&quot;&gt;video tutorials&lt;/span&gt; here anytime&lt;/p&gt;</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>Got It</translation>
    </message>
</context>
<context>
    <name>VisualAnalyticsDialog</name>
    <message>
        <source>可视化埋点</source>
        <translation>Visual Analytics</translation>
    </message>
    <message>
        <source>埋点toast</source>
        <translation>Event toasts</translation>
    </message>
</context>
<context>
    <name>VisualAnalyticsToast</name>
    <message>
        <source>鼠标悬停以暂停</source>
        <translation>Hover to pause</translation>
    </message>
</context>
<context>
    <name>VoiceSeedListWidget</name>
    <message>
        <source>声线种子</source>
        <translation>Voice Seeds</translation>
    </message>
</context>
<context>
    <name>WindowsWindowControlButtons</name>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
</context>
<context>
    <name>WrappedLineEdit</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
</TS>
