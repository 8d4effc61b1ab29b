/*
 * Builds the options window of a note export in code, fills it from the stored settings and
 * reports the confirmed choices through exportAccepted. The constructor makes the widgets, fills
 * the combo boxes, connects them, then shows the range and loads the settings. From then on a
 * changed box goes through its slot straight into the shared settings object, so confirming has
 * nothing left to save. Confirming reads the boxes themselves, not the settings. The static range
 * rule serves both the labels here and the manager's export, so what is shown and what is written
 * follow the same selection logic.
 */
#include "Feature/Export/Midi/ExportMidiConfigDialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/ComboBox/CommonComboBox.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/Movable/MovableWidgetHelper.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineUtils.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Export/Midi/ExportMidiConfig.h"
#include "Feature/Export/Midi/ExportMidiManager.h"
#include "Platform/FramelessHelper/FramelessWidgetsHelper.h"

using ForeignProjectIODefines::ExportOption;
using ForeignProjectIODefines::ForeignProjectFormat;

namespace {

// Row numbers in the combo boxes, which must match the order of the lists given to setStrList in
// the constructor. They are not the stored enum values: Format::Midi is stored as 0 but sits in
// row 1, so rows and enumerators are mapped by comparison and must not be cast into each other.
constexpr int kUfDataIndex = 0;
constexpr int kMidiIndex = 1;
constexpr int kMergeIndex = 0;
constexpr int kSplitIndex = 1;
const QSize kButtonMinimumSize(116, 32);

// A macro rather than a constant, so that the path joins the neighbouring string literals at
// compile time.
#define QOV_CHECKBOX_RES ":/res/Base/UIKit/Common/Checkbox/"

// The selectors match the object names set in buildForm; a widget renamed there loses its look
// without any error.
const char *const kStyleSheet
    = "#contentFrame{border-radius:10px;background-color:#292C32;border:1px solid #343740;}"
      "#topWidget{background-color:#343740;border-top-left-radius:8px;"
      "border-top-right-radius:8px;}"
      "#titleLabel{font-weight:700;font-size:13px;color:#FFFFFF;}"
      "#optionsWidget QLabel{font-size:13px;color:rgba(255,255,255,178);}"
      "#rangeTitleLabel{font-weight:700;color:#FFFFFF;}"
      "#beginValueLabel,#endValueLabel{color:#FFFFFF;}"
      "#trackMergeOptionComboBox,#formatOptionComboBox{min-width:160px;min-height:28px;}"
      "QCheckBox::indicator{width:14px;height:14px;}"
      "QCheckBox::indicator:checked{image:url(" QOV_CHECKBOX_RES "checked.svg);}"
      "QCheckBox::indicator:unchecked{image:url(" QOV_CHECKBOX_RES "unchecked.svg);}";

// Asked anew at each use instead of being kept in a field, because the manager's setConfig can
// swap the object while the dialog is open.
ExportMidiConfig *config()
{
    return ExportMidiManager::instance()->config();
}

} // namespace

// The dialog's widgets under the object names its style sheet and callers address.
struct ExportMidiConfigDialog::Form
{
    // Plain pointers without ownership: the widgets belong to their Qt parents and go with the
    // dialog.
    QFrame *contentFrame = nullptr;
    MovableWidgetHelper *topWidget = nullptr;
    // Its text also becomes the window title.
    QLabel *titleLabel = nullptr;
    QWidget *optionsWidget = nullptr;
    QLabel *rangeTitleLabel = nullptr;
    QLabel *beginValueLabel = nullptr;
    QLabel *endValueLabel = nullptr;
    CommonComboBox *trackMergeOptionComboBox = nullptr;
    CommonComboBox *formatOptionComboBox = nullptr;
    QCheckBox *withLyricCheckBox = nullptr;
    // Kept because it is hidden together with its check box; the labels of the other option rows
    // stay visible and need no pointer.
    QLabel *withSyllableLabel = nullptr;
    QCheckBox *withSyllableCheckBox = nullptr;
    CommonButton *cancelBtn = nullptr;
    CommonButton *confirmBtn = nullptr;
};

ExportMidiConfigDialog::ExportRange ExportMidiConfigDialog::exportRange(const TrackViewState *state)
{
    if (state) {
        const std::pair<double, double> ticks = state->horizontalSelectionRange();
        const std::pair<int, int> tracks = state->verticalSelection();
        if (TimelineState::isHorizontalSelectionRangeValid(ticks)
            && TrackViewState::isVerticalSelectionValid(tracks)
            && ticks.second - ticks.first >= 1.0)
            return {ticks.first, ticks.second, tracks.first, tracks.second};
    }
    // The whole song ends where its content ends, as in the audio export's dialog; no note
    // lies beyond it.
    const Project *project = Project::instance();
    // The last track is inclusive: three tracks give 0 to 2. A project without tracks gives 0 to
    // -1, the same empty range as the struct's defaults.
    return {0.0, double(project->getContentRealDurationInTick()), 0, project->trackCount() - 1};
}

// The order matters: the form must exist before anything touches m_ui, the lists are filled before
// their signals are connected so that filling them stores nothing, and the stored choices are
// loaded last, once the rows they select exist.
ExportMidiConfigDialog::ExportMidiConfigDialog(TrackViewState *state, QWidget *parent)
    : NavigatorDialog(nullptr)
    , m_ui(std::make_unique<Form>())
    , m_state(state)
{
    Q_UNUSED(parent)
    buildForm();
    setWindowTitle(m_ui->titleLabel->text());
    setWindowModality(Qt::ApplicationModal);
    // Without this the corners outside the content frame's 10px radius would be painted as an
    // opaque rectangle.
    setAttribute(Qt::WA_TranslucentBackground);
    // close() therefore ends the dialog's life, whichever button led to it; the manager learns of
    // it through destroyed and clears its pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    if (FramelessWidgetsHelper *helper = FramelessWidgetsHelper::get(this)) {
        helper->extendsContentIntoTitleBar(true);
        helper->setTitleBarWidget(m_ui->topWidget);
    }
    // The custom cursor is made for this widget, so it is made again when the pixel ratio changes,
    // for example on a move to another screen.
    connect(dprChangeDetector(), &WidgetDprChangeDetector::devicePixelRatioChanged, this, [this] {
        setCursor(CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Normal, this));
    });

    Form &ui = *m_ui;
    ui.trackMergeOptionComboBox->setStrList({tr("多轨合并"), tr("逐个分轨")}, 0);
    ui.formatOptionComboBox->setStrList({tr(".UFDATA"), tr(".MID")}, 0);
    connect(ui.trackMergeOptionComboBox, &CommonComboBox::currentChanged, this,
        [this](int index, const QString &) { onMethodChanged(index); });
    connect(ui.formatOptionComboBox, &CommonComboBox::currentChanged, this,
        [this](int index, const QString &) { onFormatChanged(index); });
    connect(ui.withLyricCheckBox, &QCheckBox::stateChanged, this,
        &ExportMidiConfigDialog::onGraphemeStateChanged);
    connect(ui.withSyllableCheckBox, &QCheckBox::stateChanged, this,
        &ExportMidiConfigDialog::onPhoneStateChanged);
    connect(ui.cancelBtn, &QPushButton::clicked, this, &ExportMidiConfigDialog::onCancelClicked);
    connect(ui.confirmBtn, &QPushButton::clicked, this, &ExportMidiConfigDialog::onConfirmClicked);
    // Keeps the labels in step with the selection while the dialog is open. Without a state there
    // is no sender to connect, and the labels keep showing the whole song.
    if (state)
        connect(state, &TimelineState::horizontalSelectionRangeChanged, this,
            &ExportMidiConfigDialog::syncExportRange);

    syncExportRange();
    loadConfig();
}

// Defined here, where Form is a complete type; the header only declares it, and unique_ptr cannot
// delete an incomplete type.
ExportMidiConfigDialog::~ExportMidiConfigDialog() = default;

// Null once the view state has been destroyed, since the field is a guarded pointer; exportRange
// accepts that null.
TrackViewState *ExportMidiConfigDialog::state() const
{
    return m_state.data();
}

// Only creates, names and arranges widgets; texts that depend on the selection and the stored
// choices come later from syncExportRange and loadConfig. Has to run once, before any other method
// that reads m_ui's widgets.
void ExportMidiConfigDialog::buildForm()
{
    Form &ui = *m_ui;
    setObjectName(QStringLiteral("ExportMidiConfigDialog"));
    setStyleSheet(QString::fromLatin1(kStyleSheet));
    auto *dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(QMargins());
    // The phonemes row comes and goes while the dialog is open: the window follows its rows.
    dialogLayout->setSizeConstraint(QLayout::SetFixedSize);

    ui.contentFrame = new QFrame(this);
    ui.contentFrame->setObjectName(QStringLiteral("contentFrame"));
    dialogLayout->addWidget(ui.contentFrame);
    auto *contentLayout = new QVBoxLayout(ui.contentFrame);
    contentLayout->setContentsMargins(QMargins());
    contentLayout->setSpacing(0);

    ui.topWidget = new MovableWidgetHelper(ui.contentFrame);
    ui.topWidget->setObjectName(QStringLiteral("topWidget"));
    ui.topWidget->setFixedHeight(32);
    ui.topWidget->connectMoveSignalWith(this);
    contentLayout->addWidget(ui.topWidget);
    auto *topLayout = new QHBoxLayout(ui.topWidget);
    topLayout->setContentsMargins(16, 0, 16, 0);
    ui.titleLabel = new QLabel(tr("导出MIDI/Utaformatix 工程"), ui.topWidget);
    ui.titleLabel->setObjectName(QStringLiteral("titleLabel"));
    topLayout->addWidget(ui.titleLabel);

    ui.optionsWidget = new QWidget(ui.contentFrame);
    ui.optionsWidget->setObjectName(QStringLiteral("optionsWidget"));
    contentLayout->addWidget(ui.optionsWidget);
    auto *grid = new QGridLayout(ui.optionsWidget);
    grid->setContentsMargins(24, 20, 24, 20);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(14);

    // Makes a named label under the options widget. Adding it to the nested range layout moves it
    // under rangeWidget, but the "#optionsWidget QLabel" rule still applies, as it matches
    // descendants at any depth.
    auto label = [&ui](const char *name, const QString &text) {
        auto *made = new QLabel(text, ui.optionsWidget);
        made->setObjectName(QLatin1String(name));
        return made;
    };
    ui.rangeTitleLabel = label("rangeTitleLabel", tr("导出内容："));
    grid->addWidget(ui.rangeTitleLabel, 0, 0, 1, 2);

    auto *rangeWidget = new QWidget(ui.optionsWidget);
    rangeWidget->setObjectName(QStringLiteral("rangeWidget"));
    auto *rangeLayout = new QHBoxLayout(rangeWidget);
    rangeLayout->setContentsMargins(QMargins());
    rangeLayout->setSpacing(8);
    rangeLayout->addWidget(label("beginTitleLabel", tr("开始小节：")));
    // Empty until syncExportRange writes the bar and beat, like the end label below.
    ui.beginValueLabel = label("beginValueLabel", QString());
    rangeLayout->addWidget(ui.beginValueLabel);
    rangeLayout->addStretch(1);
    rangeLayout->addWidget(label("endTitleLabel", tr("结束小节：")));
    ui.endValueLabel = label("endValueLabel", QString());
    rangeLayout->addWidget(ui.endValueLabel);
    rangeLayout->addStretch(1);
    grid->addWidget(rangeWidget, 1, 0, 1, 2);

    // Rows 2 to 5 hold one option each, caption in column 0 and control in column 1; the rows
    // above span both columns.
    grid->addWidget(label("trackMergeOptionLabel", tr("导出方式：")), 2, 0);
    ui.trackMergeOptionComboBox = new CommonComboBox(ui.optionsWidget);
    ui.trackMergeOptionComboBox->setObjectName(QStringLiteral("trackMergeOptionComboBox"));
    grid->addWidget(ui.trackMergeOptionComboBox, 2, 1);

    grid->addWidget(label("formatOptionLabel", tr("格式：")), 3, 0);
    ui.formatOptionComboBox = new CommonComboBox(ui.optionsWidget);
    ui.formatOptionComboBox->setObjectName(QStringLiteral("formatOptionComboBox"));
    grid->addWidget(ui.formatOptionComboBox, 3, 1);

    grid->addWidget(label("withLyricLabel", tr("附带歌词：")), 4, 0);
    ui.withLyricCheckBox = new QCheckBox(ui.optionsWidget);
    ui.withLyricCheckBox->setObjectName(QStringLiteral("withLyricCheckBox"));
    grid->addWidget(ui.withLyricCheckBox, 4, 1);

    ui.withSyllableLabel = label("withSyllableLabel", tr("附带音素："));
    grid->addWidget(ui.withSyllableLabel, 5, 0);
    ui.withSyllableCheckBox = new QCheckBox(ui.optionsWidget);
    ui.withSyllableCheckBox->setObjectName(QStringLiteral("withSyllableCheckBox"));
    grid->addWidget(ui.withSyllableCheckBox, 5, 1);
    // Spare width goes to the controls, so the captions keep their natural width.
    grid->setColumnStretch(1, 1);

    auto *buttonBox = new QWidget(ui.contentFrame);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    contentLayout->addWidget(buttonBox);
    auto *buttonLayout = new QHBoxLayout(buttonBox);
    buttonLayout->setContentsMargins(8, 0, 8, 8);
    // Named before their title and style: the kit's style sheet selects by object name.
    ui.cancelBtn = new CommonButton(buttonBox);
    ui.cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    ui.cancelBtn->setFlat(true);
    ui.cancelBtn->setMinimumSize(kButtonMinimumSize);
    ui.cancelBtn->setTitle(tr("取消"));
    ui.cancelBtn->setStyle(CommonButton::Secondary);
    buttonLayout->addWidget(ui.cancelBtn);
    buttonLayout->addStretch(1);
    ui.confirmBtn = new CommonButton(buttonBox);
    ui.confirmBtn->setObjectName(QStringLiteral("confirmBtn"));
    ui.confirmBtn->setFlat(true);
    ui.confirmBtn->setMinimumSize(kButtonMinimumSize);
    ui.confirmBtn->setTitle(tr("导出"));
    ui.confirmBtn->setStyle(CommonButton::Primary);
    buttonLayout->addWidget(ui.confirmBtn);
}

// The cast cuts off fractions of a tick, 480.7 becoming 480, exactly as the manager does before
// composing the files, so the labels name the ticks that are exported.
void ExportMidiConfigDialog::syncExportRange()
{
    const ExportRange range = exportRange(m_state.data());
    m_ui->beginValueLabel->setText(TimelineUtils::getBeatStr(int(range.beginTick)));
    m_ui->endValueLabel->setText(TimelineUtils::getBeatStr(int(range.endTick)));
}

// The slots are already connected, so a box that changes here runs its slot and stores the value
// just read, which leaves the choice as it was. With lyrics stored as true, for instance, the
// fresh unchecked box flips and true is written again.
void ExportMidiConfigDialog::loadConfig()
{
    ExportMidiConfig *settings = config();
    m_ui->withLyricCheckBox->setChecked(settings->graphemeIncluded());
    m_ui->withSyllableCheckBox->setChecked(settings->phoneIncluded());
    m_ui->trackMergeOptionComboBox->setCurrentIndex(
        settings->method() == ExportMidiConfig::Method::MergeTracks ? kMergeIndex : kSplitIndex,
        true);
    m_ui->formatOptionComboBox->setCurrentIndex(
        settings->format() == ExportMidiConfig::Format::Midi ? kMidiIndex : kUfDataIndex, true);
    // Called directly so that the phonemes row is right whether or not setting the index above led
    // to onFormatChanged.
    syncSyllableCheckBoxVisible();
}

// Hides the row but leaves its tick and the stored choice alone. Someone who ticks phonemes,
// switches to .MID and back to .UFDATA finds the tick still there; in between, exportOptions
// leaves phonemes out.
void ExportMidiConfigDialog::syncSyllableCheckBoxVisible()
{
    const bool ufdata = m_ui->formatOptionComboBox->currentIndex() == kUfDataIndex;
    m_ui->withSyllableLabel->setVisible(ufdata);
    m_ui->withSyllableCheckBox->setVisible(ufdata);
}

// Every index other than the merge row counts as split, the reverse of the mapping in loadConfig.
void ExportMidiConfigDialog::onMethodChanged(int index)
{
    config()->setMethod(index == kMergeIndex ? ExportMidiConfig::Method::MergeTracks
                                             : ExportMidiConfig::Method::SplitTracks);
}

// Stores the format, then updates the phonemes row that depends on it. Any index but the MIDI row
// means ufdata, the same rule targetFormat uses.
void ExportMidiConfigDialog::onFormatChanged(int index)
{
    config()->setFormat(
        index == kMidiIndex ? ExportMidiConfig::Format::Midi : ExportMidiConfig::Format::UfData);
    syncSyllableCheckBoxVisible();
}

// The signal carries a Qt::CheckState as an int, where checked is 2 and not 1, hence the
// comparison instead of a conversion to bool.
void ExportMidiConfigDialog::onGraphemeStateChanged(int state)
{
    config()->setGraphemeIncluded(state == Qt::Checked);
}

void ExportMidiConfigDialog::onPhoneStateChanged(int state)
{
    config()->setPhoneIncluded(state == Qt::Checked);
}

// Exactly one of the split and merged flags is set in every result, while lyrics and phonemes are
// added independently. With .MID, lyrics and split chosen, the result is lyrics plus split, even
// if the hidden phonemes box is ticked.
ForeignProjectIODefines::ExportOptions ExportMidiConfigDialog::exportOptions() const
{
    ForeignProjectIODefines::ExportOptions options;
    if (m_ui->withLyricCheckBox->isChecked())
        options |= ExportOption::ExportWithLyrics;
    // The row's own rule rather than isVisible(): that is false for any dialog not shown.
    if (m_ui->formatOptionComboBox->currentIndex() == kUfDataIndex
        && m_ui->withSyllableCheckBox->isChecked())
        options |= ExportOption::ExportWithSyllables;
    options |= m_ui->trackMergeOptionComboBox->currentIndex() == kSplitIndex
        ? ExportOption::ExportWithTracksSplitted
        : ExportOption::ExportWithTracksMerged;
    return options;
}

ForeignProjectFormat ExportMidiConfigDialog::targetFormat() const
{
    return m_ui->formatOptionComboBox->currentIndex() == kMidiIndex ? ForeignProjectFormat::MIDI
                                                                    : ForeignProjectFormat::UfData;
}

// Skips the export but undoes nothing: choices changed in the dialog are stored already and greet
// the user next time.
void ExportMidiConfigDialog::onCancelClicked()
{
    close();
}

// The signal goes first, while the boxes can still be read. On the GUI thread the manager's slot
// runs inside the emit, so it has taken over both values before close() starts the deletion.
void ExportMidiConfigDialog::onConfirmClicked()
{
    emit exportAccepted(exportOptions(), targetFormat());
    close();
}
