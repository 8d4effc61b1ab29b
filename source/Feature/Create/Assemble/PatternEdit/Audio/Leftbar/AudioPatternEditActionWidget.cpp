/*
 * Builds the tool panel for the edited audio pattern and keeps its buttons in step with that
 * pattern. Clicks go out to the shared AudioPatternEditState, which is asked for a conversion or a
 * tempo detection; the panel runs neither itself. Signals from the state and from the tempo
 * detection scheduler come back and lead to the two update methods, which read the target pattern
 * afresh each time instead of caching it. Both methods leave the controls as they are when there
 * is no target. The state may be null, in which case the panel is built but its buttons do
 * nothing.
 */
#include "Feature/Create/Assemble/PatternEdit/Audio/Leftbar/AudioPatternEditActionWidget.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QTimer>

#include <optional>

#include "Base/UIKit/Scroll/VerticalScrollBar.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskTempoDetectScheduler.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskBaseAttempt.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/Leftbar/AudioLeftbarFormHelper.h"

// Holds plain pointers to the controls that later code has to reach; layouts and the spacer stay
// local to build(). The widgets belong to Qt's parent tree, so deleting a Form frees the struct
// and none of them.
struct AudioPatternEditActionWidget::Form
{
    QFrame *frame = nullptr;
    QScrollArea *scrollArea = nullptr;
    QWidget *scrollAreaWidgetContents = nullptr;
    QLabel *label = nullptr;
    QPushButton *vtConvertButton = nullptr;
    QLabel *label_2 = nullptr;
    QFrame *line = nullptr;
    QLabel *label_3 = nullptr;
    // This page and analysedWidget share one place in the column; updateTempoDetectUI() shows one
    // and hides the other, depending on whether the target has tempo data.
    QWidget *unanalysedWidget = nullptr;
    QPushButton *tempoAnalyseButton = nullptr;
    QLabel *label_5 = nullptr;
    QWidget *analysedWidget = nullptr;
    QPushButton *tempoReanalyseButton = nullptr;
    QCheckBox *singleBPMCheckBox = nullptr;
    QCheckBox *showBeatsCheckBox = nullptr;

    // Must run once, before anything else touches the pointers above, which are null until then.
    void build(AudioPatternEditActionWidget *widget);
    void retranslate();
};

namespace {

// Both conversion bounds are inclusive: clips of exactly 2.0 s and 240.0 s can be converted, while
// 1.9 s and 240.1 s cannot.
constexpr double kMinConvertSec = 2.0;
constexpr double kMaxConvertSec = 240.0;
// The bound below which the state refuses tempo detection.
constexpr double kMinTempoDetectSec = 10.0;
// Time in milliseconds during which further clicks on the re-analyse button are dropped.
constexpr int kReanalyseLockMs = 2000;

// Set on the frame and inherited by the controls inside it. Two selectors depend on build():
// "#frame" on the object name given there, and the weak="true" rule on the dynamic property set on
// the re-analyse button. Renaming either one drops the styling without an error.
const char *const kFrameStyle = "#frame {\n"
                                "\tbackground: #202226;\n"
                                "\tborder: 1px solid #343740;\n"
                                "\tborder-radius: 4px;\n"
                                "}\n"
                                "QPushButton {\n"
                                "\tbackground: #202226;\n"
                                "\tborder: 1px solid #FFFFFF;\n"
                                "\tborder-radius: 4px;\n"
                                "\tcolor: white;\n"
                                "\tmin-height: 32px;\n"
                                "}\n"
                                "QPushButton:hover {\n"
                                "\tbackground: #292C32;\n"
                                "\tborder: 1px solid #FFFFFF;\n"
                                "\tborder-radius: 4px;\n"
                                "}\n"
                                "QPushButton::pressed {\n"
                                "\tbackground: #292C32;\n"
                                "\tborder: 1px solid #FFFFFF;\n"
                                "\tborder-radius: 4px;\n"
                                "\tcolor: rgba(255, 255, 255, 0.5);\n"
                                "}\n"
                                "QPushButton::disabled {\n"
                                "\tborder: 1px solid #343740;\n"
                                "\tcolor: #343740;\n"
                                "}\n"
                                "QPushButton[weak=\"true\"] {\n"
                                "\tborder: 1px solid #343740;\n"
                                "\tcolor: rgba(255, 255, 255, 0.3);\n"
                                "}\n"
                                "QLabel {\n"
                                "\tcolor: white;\n"
                                "\tfont-size: 13px;\n"
                                "}";

// Applies to the analysed page alone, so its check box rules don't reach other parts of the panel.
// The tick images come from the Qt resource system and must be compiled in under these paths.
const char *const kAnalysedStyle
    = "QCheckBox {\n"
      "\tborder: none;\n"
      "\tspacing: 8px;\n"
      "\tpadding: 9px 15px 9px 15px;\n"
      "}\n"
      "QCheckBox:enabled, QCheckBox:enabled:checked, QCheckBox:enabled:unchecked {\n"
      "\tcolor: white;\n"
      "}\n"
      "QCheckBox::indicator {\n"
      "\twidth: 14px;\n"
      "}\n"
      "QCheckBox::indicator:checked {\n"
      "\timage: url(:/res/Base/UIKit/Common/Checkbox/checked.svg);\n"
      "}\n"
      "QCheckBox::indicator:unchecked {\n"
      "\timage: url(:/res/Base/UIKit/Common/Checkbox/unchecked.svg);\n"
      "}";

const char *const kTitleStyle = "font-weight: 400;\nfont-size: 13px;\n\ncolor: #FFFFFF;";
const char *const kHintStyle
    = "font-weight: 400;\nfont-size: 11px;\nline-height: 13px;\n\ncolor: rgba(255, 255, 255, 0.3);";

} // namespace

// Creates the controls from the outside in: widget, frame, scroll area, contents, and in the
// contents a conversion section, a separator and a tempo section with its two pages. Object names
// are set along the way because style sheets select by them. Texts come last, once every label and
// button exists.
void AudioPatternEditActionWidget::Form::build(AudioPatternEditActionWidget *widget)
{
    // A name the creator has already given is kept.
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("AudioPatternEditActionWidget"));
    widget->resize(152, 662);
    widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    QVBoxLayout *verticalLayout = AudioLeftbarFormHelper::makeTightColumn(widget, "verticalLayout");

    frame = new QFrame(widget);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setStyleSheet(QString::fromLatin1(kFrameStyle));
    QVBoxLayout *verticalLayout_4
        = AudioLeftbarFormHelper::makeTightColumn(frame, "verticalLayout_4");

    scrollArea = new QScrollArea(frame);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setStyleSheet(
        QStringLiteral("#scrollArea {\n\tbackground: transparent;\n\tborder: none;\n}"));
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the contents follow the viewport's width. With the horizontal bar switched off, this is
    // what makes the word-wrapped hints break into lines instead of running out of view.
    scrollArea->setWidgetResizable(true);
    scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Created without a parent on purpose of ownership: setWidget() below hands it to the scroll
    // area, which deletes it from then on.
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto *verticalLayout_3 = new QVBoxLayout(scrollAreaWidgetContents);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setContentsMargins(12, 12, 12, 12);

    label = new QLabel(scrollAreaWidgetContents);
    label->setObjectName(QStringLiteral("label"));
    label->setStyleSheet(QString::fromUtf8(kTitleStyle));
    verticalLayout_3->addWidget(label);

    vtConvertButton = new QPushButton(scrollAreaWidgetContents);
    vtConvertButton->setObjectName(QStringLiteral("vtConvertButton"));
    verticalLayout_3->addWidget(vtConvertButton);

    label_2 = new QLabel(scrollAreaWidgetContents);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setWordWrap(true);
    label_2->setStyleSheet(QString::fromUtf8(kHintStyle));
    verticalLayout_3->addWidget(label_2);

    line = AudioLeftbarFormHelper::makeSeparatorLine(scrollAreaWidgetContents);
    verticalLayout_3->addWidget(line);

    label_3 = new QLabel(scrollAreaWidgetContents);
    label_3->setObjectName(QStringLiteral("label_3"));
    label_3->setStyleSheet(QString::fromUtf8(kTitleStyle));
    verticalLayout_3->addWidget(label_3);

    unanalysedWidget = new QWidget(scrollAreaWidgetContents);
    unanalysedWidget->setObjectName(QStringLiteral("unanalysedWidget"));
    QVBoxLayout *verticalLayout_2
        = AudioLeftbarFormHelper::makeTightColumn(unanalysedWidget, "verticalLayout_2", 8);
    tempoAnalyseButton = new QPushButton(unanalysedWidget);
    tempoAnalyseButton->setObjectName(QStringLiteral("tempoAnalyseButton"));
    verticalLayout_2->addWidget(tempoAnalyseButton);
    label_5 = new QLabel(unanalysedWidget);
    label_5->setObjectName(QStringLiteral("label_5"));
    label_5->setWordWrap(true);
    label_5->setStyleSheet(QString::fromUtf8(kHintStyle));
    verticalLayout_2->addWidget(label_5);
    verticalLayout_3->addWidget(unanalysedWidget);

    analysedWidget = new QWidget(scrollAreaWidgetContents);
    analysedWidget->setObjectName(QStringLiteral("analysedWidget"));
    analysedWidget->setStyleSheet(QString::fromLatin1(kAnalysedStyle));
    QVBoxLayout *verticalLayout_6
        = AudioLeftbarFormHelper::makeTightColumn(analysedWidget, "verticalLayout_6", 8);
    tempoReanalyseButton = new QPushButton(analysedWidget);
    tempoReanalyseButton->setObjectName(QStringLiteral("tempoReanalyseButton"));
    // Matches the weak="true" rule in kFrameStyle. Property selectors are evaluated when the style
    // is applied, so changing this property after the button is shown needs a re-polish to become
    // visible.
    tempoReanalyseButton->setProperty("weak", QVariant(true));
    verticalLayout_6->addWidget(tempoReanalyseButton);
    singleBPMCheckBox = new QCheckBox(analysedWidget);
    singleBPMCheckBox->setObjectName(QStringLiteral("singleBPMCheckBox"));
    singleBPMCheckBox->setChecked(true);
    verticalLayout_6->addWidget(singleBPMCheckBox);
    showBeatsCheckBox = new QCheckBox(analysedWidget);
    showBeatsCheckBox->setObjectName(QStringLiteral("showBeatsCheckBox"));
    showBeatsCheckBox->setChecked(true);
    verticalLayout_6->addWidget(showBeatsCheckBox);
    verticalLayout_3->addWidget(analysedWidget);

    // Takes up the spare height, so the sections stay together at the top of a tall panel.
    verticalLayout_3->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout_4->addWidget(scrollArea);
    verticalLayout->addWidget(frame);

    retranslate();
}

// Sets the idle texts only. Called while a detection is queued or running, it would overwrite the
// progress text on the button, so updateTempoDetectUI() has to follow it then.
void AudioPatternEditActionWidget::Form::retranslate()
{
    label->setText(AudioPatternEditActionWidget::tr("<p style='line-height: 16px;'>歌声</p>"));
    vtConvertButton->setText(AudioPatternEditActionWidget::tr("干声转换"));
    label_2->setText(AudioPatternEditActionWidget::tr(
        "<html><head/><body><p>将干声音频转换为包含音符、歌词的MIDI片段</p><p>* "
        "只能应用于干声<br/>* 请确保音频时长在5~240秒之间</p></body></html>"));
    label_3->setText(AudioPatternEditActionWidget::tr("<p style='line-height: 16px;'>曲速</p>"));
    tempoAnalyseButton->setText(AudioPatternEditActionWidget::tr("分析"));
    label_5->setText(
        AudioPatternEditActionWidget::tr("<p style='line-height: 16px;'>分析该音频中的曲速</p>"));
    tempoReanalyseButton->setText(AudioPatternEditActionWidget::tr("重新分析"));
    singleBPMCheckBox->setText(AudioPatternEditActionWidget::tr("单一 BPM"));
    showBeatsCheckBox->setText(AudioPatternEditActionWidget::tr("展示节拍"));
}

// Builds the form first, since every connection below needs its controls. Connections use this
// widget as context, so Qt drops them when it is destroyed.
AudioPatternEditActionWidget::AudioPatternEditActionWidget(
    AudioPatternEditState *state, QWidget *parent)
    : QWidget(parent)
    , m_ui(new Form)
    , m_state(state)
{
    m_ui->build(this);
    setAttribute(Qt::WA_TranslucentBackground);
    // Replaces the default bar; the scroll area takes ownership of the new one.
    m_scrollBar = new VerticalScrollBar(m_ui->scrollArea);
    m_ui->scrollArea->setVerticalScrollBar(m_scrollBar);
    // Starting page, which stays until a refresh finds a target pattern with tempo data.
    m_ui->unanalysedWidget->show();
    m_ui->analysedWidget->hide();

    // This connection is made even without a state, hence the test at the time of the click.
    connect(m_ui->vtConvertButton, &QPushButton::clicked, this, [this] {
        if (m_state)
            emit m_state->vocalTranscriptAsked();
    });
    connect(m_ui->tempoAnalyseButton, &QPushButton::clicked, this,
        &AudioPatternEditActionWidget::onAnalyseClicked);
    connect(m_ui->tempoReanalyseButton, &QPushButton::clicked, this,
        &AudioPatternEditActionWidget::onReanalyseClicked);

    // The lambdas in this block use m_state without a test of their own, which is why they are
    // connected only when it is set.
    if (m_state) {
        // Both controls depend on the target and on its clip length, so a new selection and a
        // trimmed clip need the same refresh.
        const auto refresh = [this] {
            updateVtButtonEnabled();
            updateTempoDetectUI();
        };
        connect(m_state, &AudioPatternEditState::selectedPatternsChanged, this, refresh);
        connect(m_state, &AudioPatternEditState::targetPatternClipMayChanged, this, refresh);
        // Uses clicked, which setChecked() does not emit. The state's answer can therefore set the
        // box below without being sent back to the state as a new request.
        connect(m_ui->showBeatsCheckBox, &QCheckBox::clicked, this,
            [this](bool checked) { m_state->setShowAnalysedBeats(checked); });
        connect(m_state, &AudioPatternEditState::shouldShowAnalysedBeatsChanged, this,
            [this] { m_ui->showBeatsCheckBox->setChecked(m_state->shouldShowAnalysedBeats()); });
        connect(m_ui->singleBPMCheckBox, &QCheckBox::clicked, this,
            [this](bool checked) { m_state->setSingleBPMMode(checked); });
        // Runs after the connection above, as Qt calls slots in the order they were connected. It
        // sets the box to what the state now reports: if the user ticks it but singleBPMMode()
        // still returns false, the tick is taken away again. Swapping the two would show the value
        // from before the click.
        connect(m_ui->singleBPMCheckBox, &QCheckBox::clicked, this,
            [this] { m_ui->singleBPMCheckBox->setChecked(m_state->singleBPMMode()); });
        connect(m_state, &AudioPatternEditState::singleBPMModeChanged, this,
            &AudioPatternEditActionWidget::updateTempoDetectUI);
    }
    // The end of a detection is reported for any pattern, so the handler compares pointers and
    // ignores patterns other than the current target. Without this signal the button would keep
    // its busy text until the next selection or clip change.
    if (auto *scheduler = AiPluginTaskTempoDetectScheduler::instance()) {
        connect(scheduler, &AiPluginTaskTempoDetectScheduler::tempoDetectEndForPattern, this,
            [this](const std::shared_ptr<AudioPattern> &pattern) {
                if (m_state && pattern && pattern == m_state->targetPattern())
                    updateTempoDetectUI();
            });
    }
}

AudioPatternEditActionWidget::~AudioPatternEditActionWidget()
{
    // Frees the struct alone; the widgets it points to are deleted by the QWidget base as
    // children.
    delete m_ui;
}

// Compares the clip's length, not the whole source file's, as clipDurSec() is asked on the target:
// 1.5 s disables the button and 30 s enables it. Without a target the button keeps its last state.
void AudioPatternEditActionWidget::updateVtButtonEnabled()
{
    const auto target = m_state ? m_state->targetPattern() : nullptr;
    if (!target)
        return;
    const double len = target->clipDurSec();
    m_ui->vtConvertButton->setEnabled(len >= kMinConvertSec && len <= kMaxConvertSec);
}

// Works in two steps that don't depend on each other: stored tempo data picks the page, and the
// scheduler's status picks the text and state of the button on that page. Safe to call repeatedly,
// since it only reads the pattern and sets the controls.
void AudioPatternEditActionWidget::updateTempoDetectUI()
{
    const auto target = m_state ? m_state->targetPattern() : nullptr;
    if (!target)
        return;

    // Stays empty when there is no scheduler, and is then treated as idle.
    std::optional<AiPluginTaskBaseAttempt::Status> status;
    if (auto *scheduler = AiPluginTaskTempoDetectScheduler::instance())
        status = scheduler->attemptStatusForPattern(target);
    // Only a queued or running attempt blocks the button. Every other status counts as idle, so
    // the user can start again after an attempt has ended, however it ended.
    const bool busy = status
        && (*status == AiPluginTaskBaseAttempt::Scheduled
            || *status == AiPluginTaskBaseAttempt::Running);

    // Taken from the pattern's data rather than from the status, so a pattern that already has a
    // result stays on the analysed page while it is analysed again.
    const bool analysed = !target->tempoAnalyseData().isEmpty();
    m_ui->unanalysedWidget->setVisible(!analysed);
    m_ui->analysedWidget->setVisible(analysed);
    // The hidden page's button is left alone. Its old text cannot show up later, because the page
    // switch happens in this method and the button is then set in the same call.
    QPushButton *button = analysed ? m_ui->tempoReanalyseButton : m_ui->tempoAnalyseButton;

    // When idle, length decides: a 9.5 s clip greys the button out and adds the tooltip, while
    // 10.0 s enables it and clears the tooltip.
    if (!busy) {
        const bool longEnough = target->clipDurSec() >= kMinTempoDetectSec;
        button->setEnabled(longEnough);
        button->setText(analysed ? tr("重新分析") : tr("分析"));
        // A greyed-out button alone does not tell the user what to change.
        button->setToolTip(longEnough ? QString() : tr("音频片段需至少 10 秒才能分析曲速"));
    } else {
        // The length hint may be left from an earlier refresh and would give the wrong reason for
        // a button that is disabled because of a running job.
        button->setToolTip(QString());
        button->setEnabled(false);
        // Reading the status is valid here, since busy is true only when it holds a value.
        button->setText(
            *status == AiPluginTaskBaseAttempt::Running ? tr("分析中……") : tr("排队中……"));
    }
}

// Takes no lock of its own; the refresh right after the request disables the button if the
// scheduler already reports the attempt as queued or running.
void AudioPatternEditActionWidget::onAnalyseClicked()
{
    const auto target = m_state ? m_state->targetPattern() : nullptr;
    if (!target)
        return;
    m_state->askTempoDetect(target);
    updateTempoDetectUI();
}

// Passes at most one request per lock period, whatever the scheduler reports in the meantime: with
// clicks at 0, 0.5 and 2.5 s, the first and the last get through.
void AudioPatternEditActionWidget::onReanalyseClicked()
{
    if (m_reanalyseLocked)
        return;
    if (const auto target = m_state ? m_state->targetPattern() : nullptr) {
        m_state->askTempoDetect(target);
        updateTempoDetectUI();
    }
    // A double click would otherwise queue the same detection twice.
    m_reanalyseLocked = true;
    // With this widget as context, the timer's lambda is not called if the widget is destroyed
    // within the two seconds.
    QTimer::singleShot(kReanalyseLockMs, this, [this] { m_reanalyseLocked = false; });
}
