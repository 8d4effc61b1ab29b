/*
 * Lays out the audio export options, writes the picks to the shared ExportAudioConfig and turns
 * the stored choices into export parameters. The constructor builds the widgets in setUpForm
 * before initView fills and connects them. From then on a pick goes to the config first, and the
 * range labels and the bit depth box are refreshed by reading the config again. The labels and
 * getExportParams take their span from the same calculate methods, so the length shown matches the
 * duration handed out. A combo box index doubles as the enumerator's value, so the order of the
 * texts has to follow the enums.
 */
#include "Feature/Export/Audio/ConfigDialog/ExportAudioConfigDialog.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/QDateTime/QDateTimeHelper.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/ComboBox/CommonComboBox.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineUtils.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Export/Audio/ExportAudioManager.h"
#include "Platform/FramelessHelper/FramelessWidgetsHelper.h"

namespace {

// Indexed by the SampleRate enumerator, so the order must match the enum and the texts in
// initView: Rate44100 is 1 and picks 44100.
constexpr int kSampleRates[] = {32000, 44100, 48000};
constexpr int kMp3BitDepth = 32;
constexpr int kDialogWidth = 360;
constexpr int kComboWidth = 200;
constexpr int kComboHeight = 28;

// The id selectors match the object names given in setUpForm. A name changed in one place only
// loses its styling without any error.
const char kStyleSheet[] = R"(
#contentFrame { border-radius: 8px; background: #292C32; border: 1px solid #343740; }
#topFrame { background: #343740; border-top-left-radius: 8px; border-top-right-radius: 8px; }
#titleLabel { font-weight: 700; font-size: 13px; color: white; }
#contentFrame QLabel { font-size: 13px; color: rgba(255, 255, 255, 178); }
#rangeBeginLabel, #rangeEndLabel, #exportLengthContentLabel { color: white; }
#line { background: #343740; border: none; max-height: 1px; min-height: 1px; }
)";

// Null while there is no export manager. Code that can run in that state checks the result; the
// combo box lambdas are connected only after initView has found a config.
ExportAudioConfig *config()
{
    ExportAudioManager *manager = ExportAudioManager::instance();
    return manager ? manager->config() : nullptr;
}

// Creates a child widget whose object name ties it to the id selectors of the style sheet.
template <typename T>
T *named(const char *name, QWidget *parent)
{
    auto *widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The save dialog takes whatever the user types; the encoders go by the lower-case suffix.
QString withFormatSuffix(const QString &path, const QString &suffix)
{
    // QFileInfo takes the text after the last dot, so "a.b.WAV" has the suffix "WAV".
    const QString current = QFileInfo(path).suffix();
    if (current == suffix)
        return path;
    // Only the case differs, so the suffix is swapped in place: "Take.WAV" has 8 characters, the
    // first 5 ("Take.") stay and "wav" follows.
    if (current.compare(suffix, Qt::CaseInsensitive) == 0)
        return path.left(path.size() - current.size()) + suffix;
    return PathHelper::appendExtension(path, suffix);
}

} // namespace

// setUpForm has to run first: the title bar helper needs m_topFrame, and initView fills the boxes
// created there.
ExportAudioConfigDialog::ExportAudioConfigDialog(QWidget *parent)
    : NavigatorDialog(parent)
{
    setUpForm();
    setWindowTitle(tr("导出音频"));
    setWindowFlag(Qt::FramelessWindowHint);
    // Lets the rounded corners of contentFrame show, since the window behind them is not painted.
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing destroys the dialog, so a caller must not use its pointer once a button has closed
    // it and control is back in the event loop.
    setAttribute(Qt::WA_DeleteOnClose);
    if (FramelessWidgetsHelper *helper = FramelessWidgetsHelper::get(this)) {
        helper->extendsContentIntoTitleBar(true);
        helper->setTitleBarWidget(m_topFrame);
    }
    // The cursor is made for this widget, so it is requested again when the window moves to a
    // screen with another pixel ratio.
    connect(dprChangeDetector(), &WidgetDprChangeDetector::devicePixelRatioChanged, this, [this] {
        update();
        setCursor(CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Normal, this));
    });
    initView();
}

ExportAudioConfigDialog::~ExportAudioConfigDialog() = default;

// Creates and places the widgets without reading the config. The boxes stay empty until initView
// and initBitDepthComboBox fill them.
void ExportAudioConfigDialog::setUpForm()
{
    setObjectName(QStringLiteral("ExportAudioConfigDialog"));
    setStyleSheet(QLatin1String(kStyleSheet));
    setFixedWidth(kDialogWidth);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *contentFrame = named<QFrame>("contentFrame", this);
    outer->addWidget(contentFrame);
    auto *content = new QVBoxLayout(contentFrame);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);

    m_topFrame = named<QFrame>("topFrame", contentFrame);
    m_topFrame->setFixedHeight(32);
    auto *topLayout = new QHBoxLayout(m_topFrame);
    topLayout->setContentsMargins(16, 0, 16, 0);
    auto *titleLabel = named<QLabel>("titleLabel", m_topFrame);
    titleLabel->setText(tr("导出音频"));
    topLayout->addWidget(titleLabel);
    content->addWidget(m_topFrame);

    auto *rows = new QGridLayout;
    rows->setContentsMargins(24, 16, 24, 16);
    rows->setHorizontalSpacing(12);
    rows->setVerticalSpacing(10);
    // Shared by addRow, which captures it by reference, and by the two rows placed by hand below.
    // Those must advance it too, or the next row would land in the same cells.
    int row = 0;
    // Returns the caption label so that a caller can change its text later, as the bit depth row
    // needs.
    auto addRow = [&](const QString &label, QWidget *control) {
        auto *text = new QLabel(label, contentFrame);
        rows->addWidget(text, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        rows->addWidget(control, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        ++row;
        return text;
    };
    auto combo = [&](const char *name) {
        auto *box = named<CommonComboBox>(name, contentFrame);
        box->setFixedSize(kComboWidth, kComboHeight);
        return box;
    };

    m_exportWhatComboBox = combo("exportWhatComboBox");
    addRow(tr("导出内容："), m_exportWhatComboBox);
    m_exportSectionComboBox = combo("exportSectionComboBox");
    addRow(tr("导出区间："), m_exportSectionComboBox);

    auto *rangeRow = named<QWidget>("rangeWidget", contentFrame);
    auto *rangeLayout = new QHBoxLayout(rangeRow);
    rangeLayout->setContentsMargins(0, 0, 0, 0);
    rangeLayout->setSpacing(6);
    m_rangeBeginLabel = named<QLabel>("rangeBeginLabel", rangeRow);
    m_rangeEndLabel = named<QLabel>("rangeEndLabel", rangeRow);
    rangeLayout->addWidget(new QLabel(tr("开始："), rangeRow));
    rangeLayout->addWidget(m_rangeBeginLabel);
    rangeLayout->addSpacing(12);
    rangeLayout->addWidget(new QLabel(tr("结束："), rangeRow));
    rangeLayout->addWidget(m_rangeEndLabel);
    rangeLayout->addStretch(1);
    // Goes into the control column without a caption, since the row brings its own begin and end
    // captions.
    rows->addWidget(rangeRow, row++, 1);

    m_exportLengthContentLabel = named<QLabel>("exportLengthContentLabel", contentFrame);
    addRow(tr("导出时长："), m_exportLengthContentLabel);

    auto *line = named<QFrame>("line", contentFrame);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // Spans both columns, so the separator runs under captions and controls alike.
    rows->addWidget(line, row++, 0, 1, 2);

    m_exportChannelComboBox = combo("exportChannelComboBox");
    addRow(tr("声道："), m_exportChannelComboBox);
    m_exportFormatComboBox = combo("exportFormatComboBox");
    addRow(tr("格式："), m_exportFormatComboBox);
    m_exportSampleRateComboBox = combo("exportSampleRateComboBox");
    addRow(tr("采样率："), m_exportSampleRateComboBox);
    m_exportBitDepthComboBox = combo("exportBitDepthComboBox");
    // The caption is kept because initBitDepthComboBox rewrites it when the format changes.
    m_bitDepthLabel = addRow(tr("位深："), m_exportBitDepthComboBox);
    m_bitDepthLabel->setObjectName(QStringLiteral("exportBitDepthLabel"));
    content->addLayout(rows);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 0, 16, 16);
    m_cancelBtn = named<CommonButton>("cancelBtn", contentFrame);
    m_confirmBtn = named<CommonButton>("confirmBtn", contentFrame);
    m_cancelBtn->setTitle(tr("取消"));
    m_confirmBtn->setTitle(tr("导出"));
    m_confirmBtn->setDefault(true);
    buttons->addWidget(m_cancelBtn);
    buttons->addStretch(1);
    buttons->addWidget(m_confirmBtn);
    content->addLayout(buttons);
}

// Each box is filled before its signal is connected, so filling it cannot write back to the
// config.
void ExportAudioConfigDialog::initView()
{
    ExportAudioConfig *cfg = config();
    if (!cfg)
        return;

    m_exportWhatComboBox->setStrList(
        {tr("导出Master"), tr("导出选中轨道"), tr("导出分轨")}, int(cfg->context()));
    connect(m_exportWhatComboBox, &CommonComboBox::currentChanged, this,
        [](int index) { config()->setContext(ExportAudioConfig::Context(index)); });

    // Must come before the section box is filled, because that box takes its index from
    // cfg->range(). With the loop off, the stored range is used as it is.
    if (Project::instance()->loop())
        cfg->setRange(ExportAudioConfig::Range::LoopSection);
    m_exportSectionComboBox->setStrList({tr("导出全曲"), tr("导出循环段")}, int(cfg->range()));
    // The range is stored before the labels are refreshed, since syncExportRangeWidget reads it
    // back from the config.
    connect(m_exportSectionComboBox, &CommonComboBox::currentChanged, this, [this](int index) {
        config()->setRange(ExportAudioConfig::Range(index));
        syncExportRangeWidget();
    });
    // Fills the labels for the initial range; later updates come from the lambda above.
    syncExportRangeWidget();

    m_exportChannelComboBox->setStrList({tr("Mono"), tr("Stereo")}, int(cfg->channel()));
    connect(m_exportChannelComboBox, &CommonComboBox::currentChanged, this,
        [](int index) { config()->setChannel(ExportAudioConfig::Channel(index)); });
    m_exportFormatComboBox->setStrList({tr(".WAV"), tr(".MP3")}, int(cfg->format()));
    // The format decides what the bit depth box offers, so the box is rebuilt after the new format
    // is stored.
    connect(m_exportFormatComboBox, &CommonComboBox::currentChanged, this, [this](int index) {
        config()->setFormat(ExportAudioConfig::Format(index));
        initBitDepthComboBox();
    });
    m_exportSampleRateComboBox->setStrList(
        {tr("32000 Hz"), tr("44100 Hz"), tr("48000 Hz")}, int(cfg->sampleRate()));
    connect(m_exportSampleRateComboBox, &CommonComboBox::currentChanged, this,
        [](int index) { config()->setSampleRate(ExportAudioConfig::SampleRate(index)); });
    initBitDepthComboBox();

    m_cancelBtn->setStyle(CommonButton::Secondary);
    m_confirmBtn->setStyle(CommonButton::Primary);
    connect(m_cancelBtn, &QPushButton::clicked, this, &ExportAudioConfigDialog::onCancelClicked);
    connect(m_confirmBtn, &QPushButton::clicked, this, &ExportAudioConfigDialog::onConfirmClicked);
}

// Runs once on opening and again after each format pick, so it has to cope with a box that is
// already filled and connected.
void ExportAudioConfigDialog::initBitDepthComboBox()
{
    // Drops the connection left by an earlier run; the lambda is found because this dialog is its
    // context object. Without it, going from WAV to MP3 and back would connect the lambda twice,
    // and refilling the box could store a depth nobody picked.
    disconnect(m_exportBitDepthComboBox, &CommonComboBox::currentChanged, this, nullptr);
    ExportAudioConfig *cfg = config();
    if (!cfg)
        return;
    if (cfg->format() == ExportAudioConfig::Format::Mp3) {
        // The stored depth stays for a later WAV export.
        m_bitDepthLabel->setText(tr("比特率："));
        // Left unconnected on purpose of the stored depth: index 0 of this single entry would
        // otherwise be written as Bits16.
        m_exportBitDepthComboBox->setStrList({tr("192 kbps")}, 0);
        return;
    }
    m_bitDepthLabel->setText(tr("位深："));
    m_exportBitDepthComboBox->setStrList(
        {tr("16 Bit"), tr("24 Bit"), tr("32 Bit")}, int(cfg->bitDepth()));
    connect(m_exportBitDepthComboBox, &CommonComboBox::currentChanged, this,
        [](int index) { config()->setBitDepth(ExportAudioConfig::BitDepth(index)); });
}

// The begin and end labels show the range without the tail, while the length includes it. For a
// whole song the length is therefore 2 seconds more than the span between the labels.
void ExportAudioConfigDialog::syncExportRangeWidget()
{
    const auto [beginTick, endTick] = calculateExportTickTickRange();
    m_rangeBeginLabel->setText(TimelineUtils::getBeatStr(beginTick));
    m_rangeEndLabel->setText(TimelineUtils::getBeatStr(endTick));
    // Converts seconds to whole milliseconds, cutting off the rest: content of 10.5 s plus the
    // tail is 12.5 s, shown from 12500.
    m_exportLengthContentLabel->setText(
        QDateTimeHelper::toMmSsMsFromMsecs(int(calculateExportSecDuration() * 1000.0)));
}

// Without a config this falls through to the whole song, from tick 0 to the end of the content.
std::pair<int, int> ExportAudioConfigDialog::calculateExportTickTickRange() const
{
    const Project *project = Project::instance();
    ExportAudioConfig *cfg = config();
    if (cfg && cfg->range() == ExportAudioConfig::Range::LoopSection)
        return {project->loopStart(), project->loopEnd()};
    return {0, project->getContentRealDurationInTick()};
}

std::pair<double, double>
ExportAudioConfigDialog::calculateExportTickSecRangeWithTailIfNeeded() const
{
    const Project *project = Project::instance();
    const auto [beginTick, endTick] = calculateExportTickTickRange();
    const double beginSec = project->pos2Time(beginTick);
    double endSec = project->pos2Time(endTick);
    ExportAudioConfig *cfg = config();
    // A missing config counts as the whole song here as well, in line with
    // calculateExportTickTickRange. A song ending at 30.0 s yields 32.0 s; a loop from 8.0 s to
    // 12.0 s keeps its end.
    if (!cfg || cfg->range() == ExportAudioConfig::Range::WholeSong)
        endSec += kWholeSongTailSec;
    return {beginSec, endSec};
}

double ExportAudioConfigDialog::calculateExportSecDuration() const
{
    const auto [beginSec, endSec] = calculateExportTickSecRangeWithTailIfNeeded();
    return endSec - beginSec;
}

// The out parameters are filled before the save dialog opens, so they are set even when the user
// cancels. Without a config they are left untouched, and the result is empty in both cases.
QString ExportAudioConfigDialog::getExportParams(int &channelCount, int &sampleRate, int &bitDepth,
    double &startSec, double &durationSec, ExportAudioConfig::Context &context,
    const QString &lastExportPath)
{
    ExportAudioConfig *cfg = config();
    if (!cfg)
        return {};
    const bool mp3 = cfg->format() == ExportAudioConfig::Format::Mp3;
    channelCount = cfg->channel() == ExportAudioConfig::Channel::Stereo ? 2 : 1;
    sampleRate = kSampleRates[int(cfg->sampleRate())];
    // The enumerators count up in steps of 8 bits: Bits16 is 0 and gives 16, Bits24 is 1 and gives
    // 24, Bits32 is 2 and gives 32.
    bitDepth = mp3 ? kMp3BitDepth : 16 + 8 * int(cfg->bitDepth());
    const auto [beginSec, endSec] = calculateExportTickSecRangeWithTailIfNeeded();
    startSec = beginSec;
    durationSec = endSec - beginSec;
    context = cfg->context();

    const QString suffix = mp3 ? QStringLiteral("mp3") : QStringLiteral("wav");
    QString folder = FileManager::getDefaultExportFolderPath();
    const RIRProjectIO *projectIO = RIRProjectIO::instance();
    QString name = projectIO ? projectIO->projectName() : QString();
    if (name.isEmpty())
        name = tr("未命名");
    // Replaces both name and folder: "/out/take.v2.wav" suggests the name "take" in "/out".
    if (!lastExportPath.isEmpty()) {
        const QFileInfo last(lastExportPath);
        name = last.baseName();
        folder = last.absolutePath();
    }
    // Overrides the folder alone; the name found above stays.
    const QString storedFolder = cfg->exportFolderPath();
    if (!storedFolder.isEmpty())
        folder = storedFolder;
    // The save dialog opens elsewhere when its folder is missing; the default one is ours to
    // make.
    if (folder == FileManager::getDefaultExportFolderPath())
        PrivateFolder::makePath(folder);
    const QString suggested
        = PathHelper::appendExtension(PathHelper::appendComponent(folder, name), suffix);
    // For WAV this reads "WAV Files (*.wav)".
    const QString filter = QStringLiteral("%1 Files (*.%2)").arg(suffix.toUpper(), suffix);

    QString chosen = FileDialogs::getSaveFileName(this, tr("保存至"), suggested, filter);
    // Done before the result is checked, so it also happens after a cancelled save dialog.
    if (Navigator *navigator = Navigator::instance())
        navigator->bringUpTopWidget();

    const QString chosenFolder = chosen.isEmpty() ? QString() : QFileInfo(chosen).absolutePath();
    QOV_LOG_DEBUG << "getExportParams"
                  << "record Path = " << chosenFolder;
    if (chosen.isEmpty())
        return {};
    // The suffix correction below leaves the folder alone, so the folder can be stored from the
    // path as chosen.
    cfg->setExportFolderPath(chosenFolder);
    return withFormatSuffix(chosen, suffix);
}

void ExportAudioConfigDialog::onCancelClicked()
{
    Q_EMIT cancelClicked();
    close();
}

// The signal carries no data: the picks are already in the config, and a directly connected
// receiver can call getExportParams while the dialog still exists.
void ExportAudioConfigDialog::onConfirmClicked()
{
    Q_EMIT confirmClicked();
    close();
}
