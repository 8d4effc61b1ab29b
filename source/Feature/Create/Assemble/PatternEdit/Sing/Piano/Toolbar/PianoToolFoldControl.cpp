/*
 * Puts two pages into a fixed 54 x 40 stack and flips between them as the pointer enters and
 * leaves. The switch button holds the on/off state, while m_tone and m_scale hold the choice with
 * its full scale name. User clicks run through switchScale and toggleScaleConfVisible, and a pick
 * made elsewhere comes in through handleConfChanged; these paths end in signals that carry the
 * current choice. The reporting slots hang on clicked rather than toggled, so changing a button
 * from code reports nothing by itself.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/PianoToolFoldControl.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"

namespace {

constexpr int kScaleLabelWidth = 50;
const char *const kTriRightGray =
    ":/res/Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/piano_scale_tri_right_gray.svg";
const char *const kTriLeftWhite =
    ":/res/Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/piano_scale_tri_left_white.svg";

// Passing owner to the constructor installs the layout on it, so owner must not have a layout yet.
// The zeroes replace the style's default gaps, and callers may set margins again afterwards.
QVBoxLayout *bareVBox(QWidget *owner)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

// setUpForm has to come first, since the lines after it use the widgets it creates. The form's
// sample texts are then replaced by the default key and scale. The arrow button starts disabled
// because the switch starts off.
PianoToolFoldControl::PianoToolFoldControl(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui)
{
    setUpForm();
    m_ui->toneLabel->setText(m_tone);
    m_ui->scaleLabel->setText(getElidedTextForScaleLabel());
    m_ui->stackedWidget->setCurrentIndex(0);
    m_ui->scaleTriBtn->setEnabled(false);
    connect(m_ui->scaleSwitchBtn, &QPushButton::clicked, this, &PianoToolFoldControl::switchScale);
    connect(m_ui->scaleTriBtn, &QPushButton::clicked, this,
        &PianoToolFoldControl::toggleScaleConfVisible);
}

PianoToolFoldControl::~PianoToolFoldControl()
{
    delete m_ui;
}

void PianoToolFoldControl::setUpForm()
{
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_ui->stackedWidget = new QStackedWidget(this);
    m_ui->stackedWidget->setObjectName(QStringLiteral("PMSSWStackedWidget"));
    m_ui->stackedWidget->setFixedSize(54, 40);
    m_ui->stackedWidget->setStyleSheet(QStringLiteral(
        "#scaleLabelPage, #scaleSwitchPage{\nbackground-color:rgba(62, 65, 75, 1);\n}"));
    root->addWidget(m_ui->stackedWidget);

    // Page 0: the key and the scale.
    m_ui->scaleLabelPage = new QWidget;
    m_ui->scaleLabelPage->setObjectName(QStringLiteral("scaleLabelPage"));
    m_ui->scaleLabelPage->setAttribute(Qt::WA_StyledBackground);
    m_ui->scaleLabelPage->setStyleSheet(QStringLiteral(
        "#toneLabel, #scaleLabel{\nfont-weight: 400;\nfont-size: 9px;\nline-height: 13px;\n"
        "color: rgba(255, 255, 255, 0.5);\n}"));
    auto *labelPageLayout = bareVBox(m_ui->scaleLabelPage);
    // The one-pixel margin lets the page's background show as a border around the panel, whose own
    // colour changes in switchScale.
    labelPageLayout->setContentsMargins(1, 1, 1, 1);
    m_ui->labelPanel = new QWidget(m_ui->scaleLabelPage);
    m_ui->labelPanel->setObjectName(QStringLiteral("sLPMainWid"));
    m_ui->labelPanel->setAttribute(Qt::WA_StyledBackground);
    m_ui->labelPanel->setStyleSheet(
        QStringLiteral("#sLPMainWid{\nbackground-color: rgb(52, 55, 64);\n}"));
    labelPageLayout->addWidget(m_ui->labelPanel);
    auto *labels = bareVBox(m_ui->labelPanel);
    // This spacer and the one at the end share the spare height and so centre the labels: 38 px
    // inside the margins less 13 + 2 + 13 leaves 5 px above and 5 below, if scaleLabel keeps its
    // minimum height.
    labels->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_ui->toneLabel = new QLabel(tr("G#"), m_ui->labelPanel);
    m_ui->toneLabel->setObjectName(QStringLiteral("toneLabel"));
    m_ui->toneLabel->setFixedHeight(13);
    m_ui->toneLabel->setAlignment(Qt::AlignCenter);
    labels->addWidget(m_ui->toneLabel);
    labels->addSpacing(2);
    m_ui->scaleLabel = new QLabel(tr("Major"), m_ui->labelPanel);
    m_ui->scaleLabel->setObjectName(QStringLiteral("scaleLabel"));
    m_ui->scaleLabel->setMinimumHeight(13);
    m_ui->scaleLabel->setAlignment(Qt::AlignCenter);
    labels->addWidget(m_ui->scaleLabel);
    labels->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_ui->stackedWidget->addWidget(m_ui->scaleLabelPage);

    // Page 1: the switch and the button that shows the settings bar.
    m_ui->scaleSwitchPage = new QWidget;
    m_ui->scaleSwitchPage->setObjectName(QStringLiteral("scaleSwitchPage"));
    m_ui->scaleSwitchPage->setAttribute(Qt::WA_StyledBackground);
    auto *switchPageLayout = bareVBox(m_ui->scaleSwitchPage);
    switchPageLayout->setContentsMargins(1, 1, 1, 1);
    m_ui->switchPanel = new QWidget(m_ui->scaleSwitchPage);
    m_ui->switchPanel->setObjectName(QStringLiteral("sSPMainWid"));
    switchPageLayout->addWidget(m_ui->switchPanel);
    auto *buttons = new QHBoxLayout(m_ui->switchPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    // The widths must add up to the panel's: 39 + 1 + 12 = 52, which is 54 less the two margins.
    // The page's colour shows through the one-pixel gap between the buttons.
    buttons->setSpacing(1);
    m_ui->scaleSwitchBtn = new QPushButton(tr("音阶\n关"), m_ui->switchPanel);
    m_ui->scaleSwitchBtn->setObjectName(QStringLiteral("scaleSwitchBtn"));
    m_ui->scaleSwitchBtn->setCheckable(true);
    m_ui->scaleSwitchBtn->setFocusPolicy(Qt::NoFocus);
    m_ui->scaleSwitchBtn->setFixedSize(39, 38);
    m_ui->scaleSwitchBtn->setStyleSheet(QStringLiteral(
        "#scaleSwitchBtn{\nfont-weight: 400;\nfont-size: 9px;\nline-height: 13px;\ncolor: #FFFFFF;\n"
        "border: none;\nbackground-color: rgba(52, 55, 64, 1);\n}\n"
        "#scaleSwitchBtn:checked{\nbackground-color: rgba(144, 135, 246, 1);\n}"));
    buttons->addWidget(m_ui->scaleSwitchBtn);
    m_ui->scaleTriBtn = new QPushButton(QString(), m_ui->switchPanel);
    m_ui->scaleTriBtn->setObjectName(QStringLiteral("scaleTriBtn"));
    m_ui->scaleTriBtn->setCheckable(true);
    m_ui->scaleTriBtn->setFocusPolicy(Qt::NoFocus);
    m_ui->scaleTriBtn->setFixedSize(12, 38);
    m_ui->scaleTriBtn->setIconSize(QSize(6, 6));
    m_ui->scaleTriBtn->setStyleSheet(QStringLiteral(
        "#scaleTriBtn{\nborder: none;\nbackground-color: rgba(52, 55, 64, 1);\n}\n"
        "#scaleTriBtn:hover{\nbackground-color: rgba(62, 65, 75, 1);\n}\n"
        "#scaleTriBtn:checked{\nbackground-color: rgba(144, 135, 246, 1);\n}"));
    buttons->addWidget(m_ui->scaleTriBtn);
    m_ui->stackedWidget->addWidget(m_ui->scaleSwitchPage);

    updateTriIcon();
    // Bound to toggled so that the icon also follows the setChecked(false) in switchScale, which
    // emits no clicked.
    connect(m_ui->scaleTriBtn, &QPushButton::toggled, this, [this]() { updateTriIcon(); });
}

void PianoToolFoldControl::updateTriIcon()
{
    m_ui->scaleTriBtn->setIcon(QIcon(QString::fromLatin1(
        m_ui->scaleTriBtn->isChecked() ? kTriLeftWhite : kTriRightGray)));
}

QSize PianoToolFoldControl::sizeHint() const
{
    return QSize(54, 40);
}

// Measures with the label's own font and shortens a copy; m_scale keeps the full name, which is
// what the signals send.
QString PianoToolFoldControl::getElidedTextForScaleLabel() const
{
    return QFontMetrics(m_ui->scaleLabel->font())
        .elidedText(m_scale, Qt::ElideRight, kScaleLabelWidth);
}

bool PianoToolFoldControl::isMusicalScaleOn() const
{
    return m_ui->scaleSwitchBtn->isChecked();
}

// Moving on to a child button sends this widget no leave event, so the switch page stays up while
// its buttons are used.
void PianoToolFoldControl::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_ui->stackedWidget->setCurrentIndex(1);
}

void PianoToolFoldControl::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_ui->stackedWidget->setCurrentIndex(0);
}

// Runs after the button has changed, so checked is the new state. The sheets set on the labels
// here take precedence over the page's colour, while the page's font rules still apply.
void PianoToolFoldControl::switchScale(bool checked)
{
    // Translated here through the control's own context, as the form's texts are.
    m_ui->scaleSwitchBtn->setText(checked ? tr("音阶\n开") : tr("音阶\n关"));
    if (checked) {
        m_ui->toneLabel->setStyleSheet(QStringLiteral("#toneLabel{color: rgba(255, 255, 255, 1);}"));
        m_ui->scaleLabel->setStyleSheet(
            QStringLiteral("#scaleLabel{color: rgba(255, 255, 255, 1);}"));
        m_ui->labelPanel->setStyleSheet(
            QStringLiteral("#sLPMainWid{background-color: rgb(144, 135, 246);}"));
    } else {
        m_ui->toneLabel->setStyleSheet(
            QStringLiteral("#toneLabel{color: rgba(255, 255, 255, 0.5);}"));
        m_ui->scaleLabel->setStyleSheet(
            QStringLiteral("#scaleLabel{color: rgba(255, 255, 255, 0.5);}"));
        m_ui->labelPanel->setStyleSheet(
            QStringLiteral("#sLPMainWid{background-color: rgb(62, 65, 75);}"));
    }
    m_ui->scaleTriBtn->setEnabled(checked);
    // The index is the key's position in signList, or -1 if the key is not in it.
    emit musicalScaleChanged(checked, SingPatternEditUtils::signList().indexOf(m_tone), m_scale);
    // The bar only makes sense while the scale is on.
    if (!checked && m_ui->scaleTriBtn->isChecked()) {
        // setChecked emits toggled but not clicked, so toggleScaleConfVisible does not run and the
        // hiding has to be reported by hand. Listeners hear that the scale is off before they are
        // told to hide the bar.
        m_ui->scaleTriBtn->setChecked(false);
        emit musicalScaleConfWidVisible(false, m_tone, m_scale);
    }
}

void PianoToolFoldControl::toggleScaleConfVisible(bool checked)
{
    emit musicalScaleConfWidVisible(checked, m_tone, m_scale);
}

// Drops an unchanged pair, so picking the current entry again causes no second report: with C and
// Major set, (C, Major) returns at once while (D, Major) updates the labels and emits. The switch
// button is not touched, so call this while the scale is on.
void PianoToolFoldControl::handleConfChanged(const QString &tone, const QString &scale)
{
    if (tone == m_tone && scale == m_scale)
        return;
    m_tone = tone;
    m_scale = scale;
    m_ui->toneLabel->setText(m_tone);
    m_ui->scaleLabel->setText(getElidedTextForScaleLabel());
    emit musicalScaleChanged(true, SingPatternEditUtils::signList().indexOf(m_tone), m_scale);
}
