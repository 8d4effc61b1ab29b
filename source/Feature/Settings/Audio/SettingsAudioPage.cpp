/*
 * Shows the audio settings and keeps them in step with the engine. A device choice goes to the
 * engine or the graph model; their change signals come back to the slots here, which update the
 * controls and store the value in the settings group. The count-in length and the new-device tip
 * skip that loop and are written to the settings directly. initViews refills the whole form from
 * the current state and can run any number of times. Slots that update a single box do so without
 * signalling, so that an engine change is not sent back as a user choice.
 */
#include "Feature/Settings/Audio/SettingsAudioPage.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <limits>

#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/ComboBox/CommonComboBox.h"
#include "Base/UIKit/LineEdit/BaseLineEdit.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Plugin/Settings/SettingsAudioDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"

namespace {

constexpr int kControlWidth = 240;
constexpr int kControlHeight = 28;
// A minimum, so a longer translated label can still widen its row.
constexpr int kLabelWidth = 110;
// An empty latency text commits this many milliseconds.
constexpr int kEmptyLatencyMs = 50;
// Larger entries are cut to this limit: typing 9999 commits 3000.
constexpr int kMaxLatencyMs = 3000;

// The # selectors match the object names set in buildForm, and .rowLabel matches the "class"
// property set in addRow; renaming one side alone silently loses the style.
const char kStyleSheet[] = R"(
SettingsAudioPage { background: transparent; }
#setAudioInputLabel { background-color: rgba(144, 135, 246, 38); color: #9087F6;
    font-size: 13px; padding: 6px 12px; border-radius: 4px; }
.rowLabel { color: rgba(255, 255, 255, 178); font-size: 13px; }
#sampleRateMissLabel { color: #F2994A; font-size: 12px; }
#line1, #line2 { background-color: #343740; border: none; }
#delayCompWid { border: 1px solid #343740; border-radius: 4px; background-color: #202226; }
#delayCompWid QLabel { color: rgba(255, 255, 255, 178); font-size: 13px; }
#delayCompEdit { border: none; background: transparent; color: #FFFFFF; font-size: 13px; }
#AsioBtn { border: 1px solid #343740; border-radius: 4px; background-color: #202226;
    color: #FFFFFF; font-size: 13px; }
#AsioBtn:disabled { color: rgba(255, 255, 255, 77); }
)";

// The result is used without a null check, so the settings plugin has to exist before the page is
// built.
SettingsAudioDataGroup *audioSettings()
{
    return SettingsPlugin::instance()->audio();
}

// Six significant digits without trailing zeros: 50.0 gives "50" and 12.5 gives "12.5".
QString decimalText(double value)
{
    return QString::number(value, 'g', 6);
}

// The current value is later searched for in this list as text, so both sides must be formatted
// alike; a different format would add it as a second entry.
template <typename T>
QList<QString> decimalTexts(const QList<T> &values)
{
    QList<QString> texts;
    texts.reserve(values.size());
    for (const T value : values)
        texts.append(QString::number(value));
    return texts;
}

QFrame *separatorLine(QWidget *parent, const QString &name)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFixedHeight(1);
    // With no frame drawn, the line is just the one-pixel-high background colour from the style
    // sheet.
    line->setFrameShape(QFrame::NoFrame);
    return line;
}

// Selects text without signalling; false when the box does not hold it.
bool selectText(CommonComboBox *comboBox, const QString &text)
{
    comboBox->setCurrentText(text, false);
    return comboBox->currentText() == text;
}

} // namespace

// Builds and wires the form but leaves the boxes empty; initViews fills them. buildForm has to
// come first, because everything after it uses the widgets it creates.
SettingsAudioPage::SettingsAudioPage(QWidget *parent)
    : QWidget(parent)
    , m_noInputText(tr("无"))
{
    buildForm();
    setInputRowInLayout(false);
    m_asioRow->hide();
    m_delayCompWid->installEventFilter(this);
    m_delayCompEdit->installEventFilter(this);
    // Limits typing to four digits, so no sign or decimal point can be entered. It does not bound
    // the value, and setText bypasses it, so commitLatency checks the range again.
    m_delayCompEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,4}")), this));
    m_setAudioInputLabel->setText(tr("请设置音频输入"));
    connectEngine();
}

SettingsAudioPage::~SettingsAudioPage() = default;

// Puts a label and a control into a new row at the end of the group. The control becomes a child
// of the row, so hiding the returned widget hides both. `labelOut` is optional and serves callers
// that change the label text later.
QWidget *SettingsAudioPage::addRow(
    QVBoxLayout *group, const QString &label, QWidget *control, QLabel **labelOut)
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *text = new QLabel(label, row);
    text->setProperty("class", QStringLiteral("rowLabel"));
    text->setMinimumWidth(kLabelWidth);
    layout->addWidget(text);
    layout->addStretch(1);
    control->setParent(row);
    // A check box keeps its natural size; the fixed size would stretch it to the width of a combo
    // box.
    if (!qobject_cast<QCheckBox *>(control))
        control->setFixedSize(kControlWidth, kControlHeight);
    layout->addWidget(control);
    group->addWidget(row);
    if (labelOut)
        *labelOut = text;
    return row;
}

void SettingsAudioPage::buildForm()
{
    setObjectName(QStringLiteral("SettingsAudioPage"));
    // A QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(kStyleSheet));

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(24, 16, 24, 16);
    main->setSpacing(16);

    m_setAudioInputLabel = new QLabel(this);
    m_setAudioInputLabel->setObjectName(QStringLiteral("setAudioInputLabel"));
    main->addWidget(m_setAudioInputLabel);

    auto makeCombo = [this](const char *name) {
        auto *combo = new CommonComboBox(this);
        combo->setObjectName(QString::fromLatin1(name));
        return combo;
    };
    auto makeGroup = [main] {
        auto *group = new QVBoxLayout;
        group->setSpacing(12);
        main->addLayout(group);
        return group;
    };

    m_deviceGroup = makeGroup();
    m_audioTypeCon = makeCombo("audioTypeCon");
    // This row must stay first in the group: setInputRowInLayout puts the input row back at index
    // 1, right below it.
    addRow(m_deviceGroup, tr("驱动设备类型："), m_audioTypeCon);
    m_inputAudioNameCom = makeCombo("inputAudioNameCom");
    m_inputRow = addRow(m_deviceGroup, tr("输入设备："), m_inputAudioNameCom);
    m_outputAudioNameCom = makeCombo("outputAudioNameCom");
    addRow(m_deviceGroup, tr("输出设备："), m_outputAudioNameCom, &m_outputLabel);
    m_asioBtn = new QPushButton(tr("打开ASIO设置面板"), this);
    m_asioBtn->setObjectName(QStringLiteral("AsioBtn"));
    m_asioRow = addRow(m_deviceGroup, tr("I/O设置："), m_asioBtn);
    m_outputChannelCom = makeCombo("outputChannelCom");
    m_outputChannelRow = addRow(m_deviceGroup, tr("输出通道："), m_outputChannelCom);
    m_newDevicetip = new QCheckBox(this);
    m_newDevicetip->setObjectName(QStringLiteral("newDevicetip"));
    // Only a starting state; initViews replaces it with the stored setting.
    m_newDevicetip->setChecked(true);
    addRow(m_deviceGroup, tr("新设备提示："), m_newDevicetip);
    main->addWidget(separatorLine(this, QStringLiteral("line1")));

    QVBoxLayout *sampleGroup = makeGroup();
    m_samplingCom = makeCombo("samplingCom");
    addRow(sampleGroup, tr("采样率："), m_samplingCom);
    m_sampleRateMissLabel = new QLabel(this);
    m_sampleRateMissLabel->setObjectName(QStringLiteral("sampleRateMissLabel"));
    m_sampleRateMissLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sampleGroup->addWidget(m_sampleRateMissLabel);
    m_blockSamplesComboBox = makeCombo("blockSamplesComboBox");
    addRow(sampleGroup, tr("缓冲区间："), m_blockSamplesComboBox);

    m_delayCompWid = new QFrame(this);
    m_delayCompWid->setObjectName(QStringLiteral("delayCompWid"));
    auto *delayLayout = new QHBoxLayout(m_delayCompWid);
    delayLayout->setContentsMargins(8, 0, 12, 0);
    delayLayout->setSpacing(4);
    // The minus sign is decoration: the field holds, and the engine receives, a value without a
    // sign.
    delayLayout->addWidget(new QLabel(QStringLiteral("-"), m_delayCompWid));
    m_delayCompEdit = new BaseLineEdit(QStringLiteral("3000"), m_delayCompWid);
    m_delayCompEdit->setObjectName(QStringLiteral("delayCompEdit"));
    m_delayCompEdit->setAlignment(Qt::AlignCenter);
    delayLayout->addWidget(m_delayCompEdit, 1);
    delayLayout->addWidget(new QLabel(QStringLiteral("ms"), m_delayCompWid));
    addRow(sampleGroup, tr("延迟补偿："), m_delayCompWid);
    main->addWidget(separatorLine(this, QStringLiteral("line2")));

    QVBoxLayout *countInGroup = makeGroup();
    m_prebeatComboBox = makeCombo("prebeatComboBox");
    addRow(countInGroup, tr("预备拍："), m_prebeatComboBox);
    main->addStretch(1);
}

// Called once, from the constructor, so these connections need no duplicate guard, unlike those in
// initViews. The engine and the graph model must already exist.
void SettingsAudioPage::connectEngine()
{
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    connect(
        engine, &RIRAudioEngine::allOutputAudioDeviceChanged, this, &SettingsAudioPage::refresh);
    connect(engine, &RIRAudioEngine::allOutputChannelsChanged, this, &SettingsAudioPage::refresh);
    connect(engine, &RIRAudioEngine::allInputAudioDeviceChanged, this, &SettingsAudioPage::refresh);
    connect(
        engine, &RIRAudioEngine::availableBufferSizesChanged, this, &SettingsAudioPage::refresh);
    connect(
        engine, &RIRAudioEngine::currentDeviceSampleRateChanged, this, &SettingsAudioPage::refresh);
    connect(engine, &RIRAudioEngine::hasControlPanelChanged, this, &SettingsAudioPage::refresh);
    connect(engine, &RIRAudioEngine::currentAudioDeviceTypeChanged, this,
        &SettingsAudioPage::onCurrentAudioDeviceTypeChanged);
    connect(engine, &RIRAudioEngine::currentInputAudioDeviceChanged, this,
        &SettingsAudioPage::onCurrentInputAudioDeviceChanged);
    connect(engine, &RIRAudioEngine::currentOutputAudioDeviceChanged, this,
        &SettingsAudioPage::onCurrentOutputAudioDeviceChanged);
    connect(engine, &RIRAudioEngine::currentOutputChannelsChanged, this,
        &SettingsAudioPage::onCurrentOutputChannelsChanged);
    connect(engine, &RIRAudioEngine::bufferSizeChanged, this,
        &SettingsAudioPage::onBufferSizeChanged);
    connect(engine, &RIRAudioEngine::fixedRecordDelayTimeChanged, this,
        &SettingsAudioPage::onFixedRecordDelayTimeChanged);

    RIRAudioGraphModel *graph = RIRAudioGraphModel::instance();
    connect(graph, &RIRAudioGraphModel::projectSampleRateChanged, this,
        &SettingsAudioPage::onCurrentProjectSampleRateChanged);
    connect(graph, &RIRAudioGraphModel::projectBackendReloadStateChanged, this,
        &SettingsAudioPage::onProjectBackendReloadStateChanged);

    SettingsAudioDataGroup *settings = audioSettings();
    connect(settings, &SettingsAudioDataGroup::preBeatsLengthChanged, this,
        &SettingsAudioPage::onPreBeatsLengthChanged);
    connect(settings, &SettingsAudioDataGroup::shouldNoticeForNewDeviceChanged, this,
        &SettingsAudioPage::onShouldNoticeForNewDeviceChanged);
}

// Looks the row up first, so repeated calls with the same value change nothing. removeWidget takes
// the row out of the layout but leaves it a child of the page, so its visibility has to be set
// separately, as initViews does.
void SettingsAudioPage::setInputRowInLayout(bool inLayout)
{
    const bool isIn = m_deviceGroup->indexOf(m_inputRow) >= 0;
    if (inLayout && !isIn)
        m_deviceGroup->insertWidget(1, m_inputRow);
    else if (!inLayout && isIn)
        m_deviceGroup->removeWidget(m_inputRow);
}

// Reads everything anew from the engine, the graph model and the settings. The change slots fall
// back on it when updating one box is not enough, and they pass false, which also hides the
// banner.
void SettingsAudioPage::initViews(bool showBanner)
{
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    RIRAudioGraphModel *graph = RIRAudioGraphModel::instance();
    SettingsAudioDataGroup *settings = audioSettings();
    // This method runs repeatedly; without the unique flag each run would add another connection
    // and one choice would reach the engine several times. The flag works only with member
    // function slots, not with lambdas.
    constexpr auto unique = Qt::UniqueConnection;

    m_setAudioInputLabel->setVisible(showBanner);

    setComBoxListInfo(
        m_audioTypeCon, engine->availableDeviceTypes(), engine->currentAudioDeviceType(), -1);
    connect(m_audioTypeCon, &CommonComboBox::currentChanged, this,
        &SettingsAudioPage::onAudioTypeConCurrentTextChanged, unique);

    // When the driver uses one device for both directions, the input and channel rows disappear
    // and the output row, relabelled "设备：", stands for that device.
    const bool separate = engine->hasSeparateInputsAndOutputs();
    // Out of the layout first, so a hidden row leaves no gap.
    setInputRowInLayout(separate);
    m_inputRow->setVisible(separate);
    m_outputChannelRow->setVisible(separate);
    m_outputLabel->setText(separate ? tr("输出设备：") : tr("设备："));

    m_asioRow->hide();
    m_asioBtn->setEnabled(engine->hasControlPanel());

    QList<QString> inputs = engine->allInputAudioDeviceNames();
    inputs.append(m_noInputText);
    const QString input = engine->currentInputAudioDeviceName();
    // The engine reports "no input" as an empty name. It is mapped to the "无" entry, because
    // setComBoxListInfo treats an empty text as "use the index".
    setComBoxListInfo(m_inputAudioNameCom, inputs, input.isEmpty() ? m_noInputText : input, -1);
    connect(m_inputAudioNameCom, &CommonComboBox::currentChanged, this,
        &SettingsAudioPage::onInputAudioNameComCurrentTextChanged, unique);

    setComBoxListInfo(m_outputAudioNameCom, engine->allOutputAudioDeviceNames(),
        engine->currentOutputAudioDeviceName(), -1);
    connect(m_outputAudioNameCom, &CommonComboBox::currentChanged, this,
        &SettingsAudioPage::onOutputAudioNameComCurrentTextChanged, unique);

    const qint64 projectRate = graph->projectSampleRate();
    setComBoxListInfo(m_samplingCom, decimalTexts(graph->availableProjectSampleRates()),
        QString::number(projectRate), -1);
    // The rate cannot be chosen while the project backend reloads;
    // onProjectBackendReloadStateChanged updates this between refills.
    m_samplingCom->setComboBoxActive(!graph->projectBackendReloading());
    connect(m_samplingCom, &CommonComboBox::currentChanged, this,
        &SettingsAudioPage::onSamplingComCurrentTextChanged, unique);

    const qint64 deviceRate = engine->currentDeviceSampleRate();
    m_sampleRateMissLabel->setText(
        tr("*当前设置的采样率与设备采样率\n（%1Hz）不一致").arg(deviceRate));
    // For example, a project at 48000 on a device running at 44100 shows the notice with 44100 in
    // it.
    m_sampleRateMissLabel->setVisible(projectRate != deviceRate);

    // The empty text makes the index decide. Nothing is then appended to the list, so box
    // positions equal the engine's channel indexes, which onOutputChannelComCurrentIndexChanged
    // relies on.
    setComBoxListInfo(m_outputChannelCom, engine->allOutputChannelsNames(), QString(),
        engine->currentOutputChannelsIndex());
    connect(m_outputChannelCom, &CommonComboBox::currentChanged, this,
        &SettingsAudioPage::onOutputChannelComCurrentIndexChanged, unique);

    // A stored length outside the offer shows the default item and is left as stored.
    QList<QString> preBars;
    for (const int length : m_preBarLengths)
        preBars.append(getPreBarString(length));
    const int storedIndex = m_preBarLengths.indexOf(settings->preBeatsLength());
    setComBoxListInfo(m_prebeatComboBox, preBars, QString(),
        storedIndex >= 0 ? storedIndex : m_defaultPreBarIndex);
    connect(m_prebeatComboBox, &CommonComboBox::currentChanged, this,
        &SettingsAudioPage::onPreBeatComboBoxCurrentIndexChanged, unique);

    setComBoxListInfo(m_blockSamplesComboBox, decimalTexts(engine->availableBufferSizes()),
        QString::number(engine->bufferSize()), -1);
    connect(m_blockSamplesComboBox, &CommonComboBox::currentChanged, this,
        &SettingsAudioPage::onBlockSamplesComboBoxCurrentIndexChanged, unique);

    showLatency();

    connect(m_asioBtn, &QPushButton::clicked, this, &SettingsAudioPage::onAsioClicked, unique);
    m_newDevicetip->setChecked(settings->shouldNoticeForNewDevice());
    // Listens to clicked, not toggled: setChecked does not emit clicked, so loading the stored
    // value is not written back as a user choice.
    connect(m_newDevicetip, &QCheckBox::clicked, this, &SettingsAudioPage::onNewDeviceTipClicked,
        unique);
}

// Fills a box and selects its current entry. A non-empty `currentText` decides alone, and
// `defaultIndex` counts only when the text is empty.
void SettingsAudioPage::setComBoxListInfo(CommonComboBox *comboBox, const QList<QString> &items,
    const QString &currentText, int defaultIndex)
{
    if (!comboBox)
        return;
    if (currentText.isEmpty()) {
        comboBox->setStrList(items, defaultIndex);
        return;
    }
    const int index = items.indexOf(currentText);
    if (index >= 0) {
        comboBox->setStrList(items, index);
        return;
    }
    // A current value that is not on offer is added at the end and selected, so the box still
    // shows what is in use. With items 128 and 256 and a current 300, the list becomes 128, 256,
    // 300 with index 2.
    QList<QString> withCurrent = items;
    withCurrent.append(currentText);
    comboBox->setStrList(withCurrent, withCurrent.size() - 1);
}

QString SettingsAudioPage::getPreBarString(int length) const
{
    // The length is passed twice: to tr() to choose the plural form and to arg() to fill in the
    // number.
    return tr("%1小节", nullptr, length).arg(length);
}

int SettingsAudioPage::getPreBar(int index) const
{
    Q_ASSERT(index >= 0 && index < m_preBarLengths.size());
    // Where asserts are compiled out, an index outside the list gives the default length.
    return m_preBarLengths.value(index, m_preBarLengths.value(m_defaultPreBarIndex));
}

// ---- user choices ----------------------------------------------------------------------------

void SettingsAudioPage::onAudioTypeConCurrentTextChanged(int index, const QString &text)
{
    Q_UNUSED(index)
    QOV_LOG_INFO << "current type changed." << text;
    RIRAudioEngine::instance()->setCurrentAudioDeviceType(text);
}

void SettingsAudioPage::onInputAudioNameComCurrentTextChanged(int index, const QString &text)
{
    Q_UNUSED(index)
    QOV_LOG_INFO << "current input audio name changed." << text;
    // Turns the "无" entry back into the empty name that stands for no input, the reverse of the
    // mapping in initViews.
    RIRAudioEngine::instance()->setCurrentInputAudioDevice(
        text == m_noInputText ? QString() : text);
}

void SettingsAudioPage::onOutputAudioNameComCurrentTextChanged(int index, const QString &text)
{
    Q_UNUSED(index)
    QOV_LOG_INFO << "current output audio name changed." << text;
    RIRAudioEngine::instance()->setCurrentOutputAudioDevice(text);
}

void SettingsAudioPage::onOutputChannelComCurrentIndexChanged(int index, const QString &text)
{
    QOV_LOG_INFO << "output channel changed." << text;
    RIRAudioEngine::instance()->setCurrentOutputChannelsIndex(index);
}

void SettingsAudioPage::onSamplingComCurrentTextChanged(int index, const QString &text)
{
    Q_UNUSED(index)
    QOV_LOG_INFO << "audio sample changed." << text;
    // Parses the entry text instead of using the index, because the list may hold an extra entry
    // that the model did not offer.
    RIRAudioGraphModel::instance()->setProjectSampleRate(text.toLongLong());
}

void SettingsAudioPage::onBlockSamplesComboBoxCurrentIndexChanged(int index, const QString &text)
{
    Q_UNUSED(index)
    QOV_LOG_INFO << "samples-per-block changed." << text;
    RIRAudioEngine::instance()->setBufferSize(text.toInt());
}

void SettingsAudioPage::onPreBeatComboBoxCurrentIndexChanged(int index, const QString &text)
{
    QOV_LOG_INFO << "pre-beat changed." << text;
    // Without this check an index of -1 would trip the assert in getPreBar, or store the default
    // length where asserts are off.
    if (index < 0 || index >= m_preBarLengths.size())
        return;
    audioSettings()->setPreBeatsLength(getPreBar(index));
}

void SettingsAudioPage::onNewDeviceTipClicked(bool checked)
{
    QOV_LOG_INFO << "new device tip changed." << (checked ? "true" : "false");
    audioSettings()->setShouldNoticeForNewDevice(checked);
}

void SettingsAudioPage::onAsioClicked()
{
    RIRAudioEngine::instance()->showControlPanel();
}

// ---- engine and settings changes -------------------------------------------------------------

void SettingsAudioPage::onCurrentAudioDeviceTypeChanged(const QString &type)
{
    audioSettings()->setDeviceType(type);
    // A full refill, because the device lists, the row layout and the control panel state are all
    // read per driver type.
    initViews(false);
}

void SettingsAudioPage::onCurrentInputAudioDeviceChanged(const QString &deviceName)
{
    // A device the list lacks, or none, must not leave the old device showing.
    if (!selectText(m_inputAudioNameCom, deviceName.isEmpty() ? m_noInputText : deviceName))
        initViews(false);
    // Stores the name as the engine gave it, so no input is saved as an empty string and not as
    // the translated "无".
    audioSettings()->setInputDevice(deviceName);
}

void SettingsAudioPage::onCurrentOutputAudioDeviceChanged(const QString &deviceName)
{
    audioSettings()->setOutputDevice(deviceName);
    // Refills the form so that the channels, buffer sizes and device rate are read again for the
    // new device.
    initViews(false);
}

void SettingsAudioPage::onCurrentOutputChannelsChanged(int32_t newChannelsIndex)
{
    // The false keeps the box from signalling, so the index just received is not sent back to the
    // engine.
    m_outputChannelCom->setCurrentIndex(newChannelsIndex, false);
    // The channel is stored by name, while the signal and the box work with its index.
    audioSettings()->setOutputDeviceChannel(
        RIRAudioEngine::instance()->currentOutputChannelsName());
}

void SettingsAudioPage::onCurrentProjectSampleRateChanged()
{
    // The refill also re-evaluates the notice that compares the project rate with the device rate.
    initViews(false);
    audioSettings()->setSampleRate(
        static_cast<int>(RIRAudioGraphModel::instance()->projectSampleRate()));
}

void SettingsAudioPage::onBufferSizeChanged(int bufferSize)
{
    audioSettings()->setBufferSize(bufferSize);
    // If the box lacks the new size, the refill adds it through setComBoxListInfo and selects it.
    if (!selectText(m_blockSamplesComboBox, QString::number(bufferSize)))
        initViews(false);
}

void SettingsAudioPage::onFixedRecordDelayTimeChanged()
{
    // Also runs after commitLatency when the engine reports the change, so the field ends up
    // showing the engine's value.
    showLatency();
    audioSettings()->setLatencyCompensation(
        static_cast<int>(RIRAudioEngine::instance()->fixedRecordDelayTime()));
}

void SettingsAudioPage::onPreBeatsLengthChanged()
{
    selectText(m_prebeatComboBox, getPreBarString(audioSettings()->preBeatsLength()));
}

void SettingsAudioPage::onShouldNoticeForNewDeviceChanged()
{
    m_newDevicetip->setChecked(audioSettings()->shouldNoticeForNewDevice());
}

void SettingsAudioPage::onProjectBackendReloadStateChanged()
{
    // Touches just this box; a reload does not need the whole form refilled.
    m_samplingCom->setComboBoxActive(!RIRAudioGraphModel::instance()->projectBackendReloading());
}

// ---- latency field ---------------------------------------------------------------------------

void SettingsAudioPage::showLatency()
{
    m_delayCompEdit->setText(decimalText(RIRAudioEngine::instance()->fixedRecordDelayTime()));
}

// Runs when the field loses focus. An empty field commits 50, "120" commits 120 and "3500" commits
// 3000.
void SettingsAudioPage::commitLatency()
{
    const QString text = m_delayCompEdit->text();
    int latencyMs = kEmptyLatencyMs;
    if (!text.isEmpty()) {
        bool ok = false;
        const qlonglong value = text.toLongLong(&ok);
        // Text that is not a whole number, is negative or exceeds the int range becomes 0; the
        // range test comes before the cast to int below.
        if (!ok || value < 0 || value > std::numeric_limits<int>::max())
            latencyMs = 0;
        else
            latencyMs = value >= kMaxLatencyMs ? kMaxLatencyMs : static_cast<int>(value);
    }
    // Writes the result back, so the field shows the value actually committed, such as 50 after it
    // was left empty.
    m_delayCompEdit->setText(QString::number(latencyMs));
    RIRAudioEngine::instance()->setFixedRecordDelayTime(static_cast<double>(latencyMs));
}

// Watches the latency frame and the edit inside it. The first press selects the whole number,
// later presses place the cursor, and losing focus commits the value and prepares the next first
// press.
bool SettingsAudioPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // A press on the frame around the edit, such as on the "ms" label's surroundings, also
        // starts editing.
        if (watched == m_delayCompWid && !m_delayCompEdit->hasFocus()) {
            m_delayCompEdit->selectAll();
            m_delayCompEdit->setFocus(Qt::OtherFocusReason);
            // The selection has just been made, so the next press in the edit should place the
            // cursor and not be swallowed.
            m_selectAllOnPress = false;
        } else if (watched == m_delayCompEdit) {
            m_delayCompEdit->selectAll();
            if (m_selectAllOnPress) {
                m_selectAllOnPress = false;
                // Swallows the press; if the edit received it, it would move the cursor and drop
                // the selection just made.
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut && watched == m_delayCompEdit) {
        m_selectAllOnPress = true;
        commitLatency();
    }
    // Everything else, including the focus loss handled above, still reaches its widget, so the
    // edit can finish its own focus handling.
    return QWidget::eventFilter(watched, event);
}
