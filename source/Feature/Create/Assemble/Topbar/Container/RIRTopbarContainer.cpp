/*
 * Connects the bar's controls to its request signals and writes the model's state back into them.
 * User input travels from a control through a lambda or slot to one signal; the setters go the
 * other way and push values into the form's widgets. Play shortcuts click the real play button, so
 * keyboard and mouse share one path, with a flag carrying Shift along it. The form must be set up
 * first, because fonts, connections and shortcuts all use its widgets.
 */
#include "Feature/Create/Assemble/Topbar/Container/RIRTopbarContainer.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeySequence>
#include <QShortcut>

#include <algorithm>
#include <cmath>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QDateTime/QDateTimeHelper.h"
#include "Base/Core/QFont/QFontHelper.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/Project.h"

#include "ui_RIRTopbarContainer.h"

namespace {

const char *boolText(bool value)
{
    return value ? "true" : "false";
}

// Far beyond any song, and small enough that the seconds still fit an int.
constexpr qint64 kMaxShownMs = qint64(2000000000) * 1000;

} // namespace

RIRTopbarContainer::RIRTopbarContainer(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::RIRTopbarContainer)
{
    ui->setupUi(this);
    // The digits keep their width while the time runs.
    ui->timeLabel->setFont(QFontHelper::tnumFont(ui->timeLabel->font(), 24, true));
    ui->msLabel->setFont(QFontHelper::tnumFont(ui->msLabel->font(), 14, false));
    // A wide font would cut the tempo's first digit where the bar runs short of room: the
    // field keeps room for its widest text, within the form's most.
    RIRTempoBpmControl *tempo = ui->tempoBpmCtrl;
    // Width of the text for the largest tempo, plus the margin on both sides and 2 pixels to
    // spare.
    const int tempoTextWidth
        = QFontMetrics(tempo->font())
              .horizontalAdvance(tempo->ValuetoString(RIRTempoBpmControl::kMaximum))
        + 2 * tempo->margin() + 2;
    // The form's own minimum and maximum bound the result, so this can widen the field's minimum
    // but never shrink it.
    tempo->setMinimumWidth(
        std::clamp(tempoTextWidth, tempo->minimumWidth(), tempo->maximumWidth()));
    initConnections();
    initShortcuts();
}

RIRTopbarContainer::~RIRTopbarContainer()
{
    // Frees the struct of pointers only; the widgets it points to are children of this widget and
    // are deleted by Qt.
    delete ui;
}

QList<QWidget *> RIRTopbarContainer::controls() const
{
    return {ui->tempoBpmCtrl, ui->tempoBpbCtrl, ui->backToBeginCtrl, ui->playCtrl, ui->recordCtrl,
        ui->metronomeCtrl, ui->loopCtrl, ui->flipPageCtrl};
}

void RIRTopbarContainer::updateTime(double ms)
{
    // NaN, infinities and negative times stay at zero. The cap is applied while the value is still
    // a double, since converting one too large for qint64 is undefined. Example: 3725042.9 becomes
    // 3725042, shown as ":042" beside 3725 seconds, that is 1:02:05.
    qint64 shownMs = 0;
    if (std::isfinite(ms) && ms > 0)
        shownMs = std::min(qint64(std::trunc(std::min(ms, double(kMaxShownMs)))), kMaxShownMs);
    ui->msLabel->setText(QStringLiteral(":%1").arg(shownMs % 1000, 3, 10, QLatin1Char('0')));
    QString clock = QDateTimeHelper::toHhMmSsFromSecs(int(shownMs / 1000));
    // H:MM:SS: the hours lose the padding zero the helper gives them.
    if (clock.startsWith(QLatin1Char('0')) && clock.indexOf(QLatin1Char(':')) == 2)
        clock.remove(0, 1);
    ui->timeLabel->setText(clock);
    // A time such as -0.5 shows zero but leaves the play button alone; only values below -1 act as
    // a reset. NaN fails this comparison too.
    if (ms < -1) {
        QOV_LOG_INFO << "reset btn click.";
        ui->msLabel->setText(QStringLiteral(":000"));
        ui->playCtrl->setBtnChecked(false);
    }
}

void RIRTopbarContainer::refreshInterface(double bpm, int beatsPerBar)
{
    ui->tempoBpmCtrl->setValue(bpm);
    ui->tempoBpmCtrl->updateText();
    ui->tempoBpbCtrl->setValue(beatsPerBar);
    ui->tempoBpbCtrl->updateText();
    ui->metronomeCtrl->setPointCount(beatsPerBar);
}

void RIRTopbarContainer::updateClock(int index)
{
    ui->metronomeCtrl->updateClock(index);
}

void RIRTopbarContainer::updateLoop()
{
    // Without a project the button shows unchecked.
    Project *project = Project::instance();
    ui->loopCtrl->setChecked(project && project->loop());
}

void RIRTopbarContainer::playBtnChecked(bool checked)
{
    ui->playCtrl->setBtnChecked(checked);
}

void RIRTopbarContainer::setPlayBtnPreplay(bool preplay)
{
    ui->playCtrl->setPreplay(preplay);
}

void RIRTopbarContainer::updateControlAllowed(bool allowed)
{
    // A disabled play button also ignores click(), so this blocks the play shortcuts as well as
    // the mouse.
    ui->playCtrl->setEnabled(allowed);
    ui->backToBeginCtrl->setEnabled(allowed);
    ui->loopCtrl->setEnabled(allowed);
}

void RIRTopbarContainer::setRenderTag(bool rendering, bool interrupt)
{
    QOV_LOG_INFO << "bRendering:" << boolText(rendering) << "bInterrupt:" << boolText(interrupt);
    // The interrupt flag is only logged. setCurrntRenderTag() drops the count-in look whatever the
    // tag, so a setPlayBtnPreplay(true) meant to last has to come after this call.
    PlayBtnRenderTag tag = PlayBtnRenderTagNone;
    if (rendering)
        tag = ui->playCtrl->playBtnIsChecked() ? PlayBtnRenderTagPlaying : PlayBtnRenderTagStopped;
    ui->playCtrl->setCurrntRenderTag(tag);
}

void RIRTopbarContainer::setRecordingBtnChecked(bool checked)
{
    ui->recordCtrl->setBtnChecked(checked);
}

bool RIRTopbarContainer::isMetronomeOpen() const
{
    return ui->metronomeCtrl->isChecked();
}

bool RIRTopbarContainer::isPlayBtnChecked() const
{
    return ui->playCtrl->playBtnIsChecked();
}

bool RIRTopbarContainer::isAutoPage() const
{
    return ui->flipPageCtrl->isChecked();
}

void RIRTopbarContainer::tempCancelAutoPage()
{
    // setChecked() doesn't emit clicked(), so the page button's click handler isn't run from here.
    // The flag tells that handler that the next click should resume paging.
    m_tempAutoPageCanceled = true;
    ui->flipPageCtrl->setChecked(false);
    ui->flipPageCtrl->setIsOn(false);
}

void RIRTopbarContainer::tempOpenAutoPage()
{
    m_tempAutoPageCanceled = false;
    ui->flipPageCtrl->setChecked(true);
    ui->flipPageCtrl->setIsOn(true);
}

void RIRTopbarContainer::resetViews()
{ }

void RIRTopbarContainer::onRecordingBtnClicked(bool checked)
{
    Q_EMIT requestRecording(checked);
}

void RIRTopbarContainer::initConnections()
{
    connect(ui->metronomeCtrl, &RIRMetronomeControl::playNodeMusic, this,
        &RIRTopbarContainer::playNodeMusic);
    connect(ui->tempoBpmCtrl, &RIRTempoBpmControl::value_changed, this,
        [this](double oldValue, double newValue) { Q_EMIT bpmChanged(oldValue, newValue); });
    connect(ui->tempoBpmCtrl, &RIRTempoBpmControl::value_commited, this,
        [this](double oldValue, double newValue) { Q_EMIT bpmCommited(oldValue, newValue); });
    connect(ui->tempoBpbCtrl, &RIRTempoBpbControl::value_changed, this,
        [this](int oldValue, int newValue) { Q_EMIT beatChanged(oldValue, newValue); });
    connect(ui->tempoBpbCtrl, &RIRTempoBpbControl::value_commited, this,
        [this](int oldValue, int newValue) { Q_EMIT beatCommited(oldValue, newValue); });
    connect(ui->playCtrl, &RIRPlayControl::playBtnClicked, this, [this](bool) {
        QOV_LOG_DEBUG << "click play Btn";
        // Either source of Shift counts: the flag covers the shortcut, the keyboard state covers a
        // mouse click. With Shift held the signal carries false.
        const bool shift = m_shortcutShiftHeld
            || QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
        Q_EMIT requestPlay(!shift);
    });
    connect(ui->recordCtrl, &RIRRecordControl::btnClicked, this,
        &RIRTopbarContainer::onRecordingBtnClicked);
    connect(ui->backToBeginCtrl, &QPushButton::clicked, this, [this]() { Q_EMIT resetValue(); });
    // clicked() arrives after a checkable button has toggled, so isChecked() is already the new
    // state.
    connect(ui->loopCtrl, &QPushButton::clicked, this,
        [this]() { Q_EMIT loopPlay(ui->loopCtrl->isChecked()); });
    // When paging isn't paused, the button's own toggle stands and its on state is left as it was.
    connect(ui->flipPageCtrl, &QPushButton::clicked, this, [this]() {
        // A click on a paused button turns auto paging on again rather than off.
        if (m_tempAutoPageCanceled)
            tempOpenAutoPage();
    });
    // If there is no engine yet at construction, the record button isn't tied to the backend later
    // either.
    if (RIRAudioEngine *engine = RIRAudioEngine::instance()) {
        connect(engine, &RIRAudioEngine::activeBackendChanged, this, [this]() {
            RIRAudioEngine *engine = RIRAudioEngine::instance();
            ui->recordCtrl->setEnabled(!(engine && engine->activeBackend()));
        });
        // The signal reports changes only, so the starting state is set by hand: recording is
        // disabled while a backend is active.
        ui->recordCtrl->setEnabled(!engine->activeBackend());
    }
}

void RIRTopbarContainer::initShortcuts()
{
    // Captured by value in both connections below, since this local is gone by the time a shortcut
    // fires.
    auto clickPlay = [this](bool shift) {
        RIRAudioEngine *engine = RIRAudioEngine::instance();
        if (!engine || !engine->canProcessPlaybackShortcut())
            return;
        // The modifier of the shortcut's own key press, which the application's modifier
        // state may not show yet while shortcuts are matched.
        m_shortcutShiftHeld = shift;
        // The click runs through to requestPlay by direct calls before btnClick() returns, so the
        // flag is read in time and can be cleared right after. Left set, it would make later mouse
        // clicks count as Shift clicks.
        ui->playCtrl->btnClick();
        m_shortcutShiftHeld = false;
    };
    // Window context lets the key work wherever the focus is in this window, not just inside the
    // bar.
    m_playShortcut = new QShortcut(QKeySequence(Qt::Key_Space), this);
    m_playShortcut->setContext(Qt::WindowShortcut);
    connect(m_playShortcut, &QShortcut::activated, this, [clickPlay]() { clickPlay(false); });
    m_shiftPlayShortcut = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Space), this);
    m_shiftPlayShortcut->setContext(Qt::WindowShortcut);
    connect(m_shiftPlayShortcut, &QShortcut::activated, this, [clickPlay]() { clickPlay(true); });

    m_recordShortcut = new QShortcut(this);
    // One shortcut with two keys: R and the 3 of the numeric keypad.
    m_recordShortcut->setKeys(
        {QKeySequence(Qt::Key_R), QKeySequence(Qt::KeypadModifier | Qt::Key_3)});
    m_recordShortcut->setContext(Qt::WindowShortcut);
    // Also while the control is disabled (the bridge drives playback): the transport model
    // decides whether a take can start, and refuses one without an input device.
    connect(m_recordShortcut, &QShortcut::activated, ui->recordCtrl, &RIRRecordControl::btnClick);
}
