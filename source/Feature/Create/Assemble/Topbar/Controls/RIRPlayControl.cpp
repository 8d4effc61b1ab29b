/*
 * Wraps a play button with a count-in look and an animated render indicator above it. A click is
 * undone on the button and passed on as a signal; the visible state changes through
 * setBtnChecked(). The render tag drives the indicator: showing it starts a timer that steps
 * through the frames, hiding it stops the timer.
 */
#include "Feature/Create/Assemble/Topbar/Controls/RIRPlayControl.h"

#include <QKeySequence>
#include <QPushButton>
#include <QResizeEvent>

#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/ToolTip/CommonToolTipper.h"

#include "ui_RIRPlayControl.h"

namespace {

// The normal sheet with the count-in images: unchecked it shows the count-in picture, and
// hovering or pressing it already shows the stop look (a click cancels the count-in).
QString preplaySheetFrom(QString sheet)
{
    const QString base = QStringLiteral(":/res/Feature/Create/Assemble/Topbar/");
    // These replacements match the form's style sheet character by character. A rule written
    // differently there isn't found and keeps its normal image, so edits to that sheet have to be
    // repeated here.
    sheet.replace(
        QStringLiteral("QPushButton#playBtn{border:none;image:url(%1play_btn.svg);").arg(base),
        QStringLiteral("QPushButton#playBtn{border:none;image:url(%1play_btn_preplay.svg);")
            .arg(base));
    sheet.replace(QStringLiteral("QPushButton#playBtn:hover{image:url(%1play_btn.svg);").arg(base),
        QStringLiteral("QPushButton#playBtn:hover{image:url(%1stop_btn.svg);").arg(base));
    sheet.replace(
        QStringLiteral("QPushButton#playBtn:pressed{image:url(%1play_btn_pressed.svg);").arg(base),
        QStringLiteral("QPushButton#playBtn:pressed{image:url(%1stop_btn_pressed.svg);").arg(base));
    return sheet;
}

const char *boolText(bool value)
{
    return value ? "true" : "false";
}

} // namespace

RIRPlayControl::RIRPlayControl(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::RIRPlayControl)
{
    ui->setupUi(this);
    // Taken before any look is applied; setPreplay() derives from this copy, so switching back and
    // forth doesn't pile up changes.
    m_normalStyleSheet = ui->playBtn->styleSheet();
    // The indicator's row lies over the button's top: clicks there belong to the button.
    ui->widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui->widget->raise();
    m_loadingTimer.setInterval(kLoadingFrameMs);
    connect(&m_loadingTimer, &QTimer::timeout, this, &RIRPlayControl::onLoadingTimerTimeOut);
    connect(ui->playBtn, &QPushButton::clicked, this,
        qOverload<bool>(&RIRPlayControl::onPlayBtnClicked));
    makeToolTip();
    updatePos();
    setCurrntRenderTag(PlayBtnRenderTagNone);
}

RIRPlayControl::~RIRPlayControl()
{
    delete ui;
}

void RIRPlayControl::setBtnChecked(bool checked)
{
    ui->playBtn->setChecked(checked);
    // setChecked() emits no clicked(), so state coming back from outside isn't taken for a user's
    // click.
    if (m_toolTipper)
        m_toolTipper->setMainText(checked ? tr("暂停") : tr("播放"));
}

bool RIRPlayControl::playBtnIsChecked() const
{
    return ui->playBtn->isChecked();
}

void RIRPlayControl::btnClick()
{
    // Takes the same path as a mouse click, and does nothing while the button is disabled.
    ui->playBtn->click();
}

void RIRPlayControl::setPreplay(bool preplay)
{
    m_preplay = preplay;
    ui->playBtn->setStyleSheet(preplay ? preplaySheetFrom(m_normalStyleSheet) : m_normalStyleSheet);
}

void RIRPlayControl::setCurrntRenderTag(PlayBtnRenderTag tag)
{
    QOV_LOG_INFO << "render tag:" << int(tag) << "btn isClicked:" << boolText(playBtnIsChecked());
    // Any render tag, even None, ends the count-in look.
    setPreplay(false);
    switch (tag) {
    case PlayBtnRenderTagNone:
        ui->renderTagWidget->hide();
        m_loadingTimer.stop();
        break;
    case PlayBtnRenderTagPlaying:
        // The tag also forces the button's checked state, so button and indicator agree.
        setBtnChecked(true);
        ui->renderTagWidget->show();
        m_loadingTimer.start();
        break;
    case PlayBtnRenderTagStopped:
        setBtnChecked(false);
        ui->renderTagWidget->show();
        m_loadingTimer.start();
        break;
    }
    m_renderTag = tag;
}

QPushButton *RIRPlayControl::playButton() const
{
    return ui->playBtn;
}

QWidget *RIRPlayControl::renderTagWidget() const
{
    return ui->renderTagWidget;
}

void RIRPlayControl::onLoadingTimerTimeOut()
{
    update();
    ui->renderTagWidget->setStyleSheet(
        QStringLiteral("#%1{border-image:url(:/res/Feature/Create/Assemble/Topbar/LoadingIndicator/"
                       "circle_%2.png);}")
            .arg(ui->renderTagWidget->objectName())
            .arg(m_loadingFrame));
    // The frame runs from 0 to kLoadingFrameCount - 1 and wraps. Hiding the indicator doesn't
    // reset it, so the animation resumes where it stopped.
    ++m_loadingFrame;
    if (m_loadingFrame > kLoadingFrameCount - 1)
        m_loadingFrame = 0;
}

void RIRPlayControl::onPlayBtnClicked(bool bChecked)
{
    // Qt has already toggled the button here. Clicking a stopped one gives true; the button goes
    // back to unchecked and the signal still carries true as the wanted state.
    QOV_LOG_INFO << "bChecked =" << boolText(bChecked);
    // The button shows the engine's state, which comes back through setBtnChecked.
    ui->playBtn->setChecked(!bChecked);
    // Emitted after the revert, so a listener that calls setBtnChecked() straight away has the
    // last word.
    Q_EMIT playBtnClicked(bChecked);
}

void RIRPlayControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updatePos();
}

void RIRPlayControl::makeToolTip()
{
    m_toolTipper = new CommonToolTipper(this, CommonToolTip::Instant, CommonToolTip::Below,
        tr("播放"), QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText));
}

void RIRPlayControl::updatePos()
{
    // The indicator's row spans the full width and the top 18 pixels.
    ui->widget->setGeometry(0, 0, width(), 18);
    // resize() respects the widget's size limits, so it may end up smaller than this control; the
    // move then centres it. For example, a width of 40 inside 60 gives x = 10.
    ui->playBtnWidget->resize(size());
    ui->playBtnWidget->move(
        (width() - ui->playBtnWidget->width()) / 2, (height() - ui->playBtnWidget->height()) / 2);
}
