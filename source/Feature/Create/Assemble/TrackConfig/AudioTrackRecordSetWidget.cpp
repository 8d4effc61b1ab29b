/*
 * Lets the user pick a track's input channel and switch its recording and monitoring. User actions
 * leave the widget as signals and don't change the track here; the owner passes values back in
 * through the setters. The recording button also follows the track itself, through the arrangement
 * state's trackRecordChanged. The first entry of the input list means no input, and while it is
 * chosen both buttons are off and disabled.
 */
#include "Feature/Create/Assemble/TrackConfig/AudioTrackRecordSetWidget.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include "Base/Core/QStyle/QStyleHelper.h"
#include "Base/UIKit/Menu/CommonMenu.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/Assemble/TrackConfig/RIRTrackConfigModel.h"
#include "Feature/Create/Assemble/TrackConfig/TrackConfigPanel.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/RIRAssembler.h"

#include "ui_AudioTrackRecordSetWidget.h"

namespace {

const char *const kDotArmedStyle = "border-radius: 6px;background-color: #343740;";
const char *const kDotStyle = "border-radius: 6px;background-color: %1;";
constexpr int kInputNameWidth = 75;

// Style sheet rules can select on the "st" property, but Qt doesn't restyle a widget when a
// property changes, so the style is refreshed by hand.
void setSt(QWidget *owner, QWidget *target, const QString &value)
{
    target->setProperty("st", value);
    QStyleHelper::updateStyle(owner, target);
}

// The track the panel shows: that of the panel this widget sits in (in the studio, the
// track configuration model's), else the studio model's.
std::shared_ptr<BaseTrack> shownTrack(const QWidget *widget)
{
    // The nearest panel above decides, even if its track is null; the studio's model is asked only
    // when no panel is found.
    for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto *panel = qobject_cast<TrackConfigPanel *>(w))
            return panel->track();
    }
    if (MainStudioWidget *studio = CreateManager::instance()->getMainStudioWidget()) {
        if (RIRAssembler *assembler = studio->assembler()) {
            if (RIRTrackConfigModel *model = assembler->trackConfigModel())
                return model->targetTrack();
        }
    }
    return nullptr;
}

} // namespace

// Starts with no input chosen and both buttons disabled. They stay so until
// setRecordingSettingState() is called with a real channel chosen.
AudioTrackRecordSetWidget::AudioTrackRecordSetWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::AudioTrackRecordSetWidget)
    , m_noneText(tr("无"))
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    m_chosenInput = m_noneText;
    m_ui->inputNameLabel->setText(m_noneText);
    m_ui->stackedWidget->setCurrentWidget(m_ui->recordingPage);
    m_ui->monitoringBtn->setEnabled(false);
    m_ui->recordingBtn->setEnabled(false);
    m_ui->goSetBtn->setText(tr("设置音频\n 输入设备→"));

    m_recordDot = new QLabel(m_ui->recordingBtn);
    m_recordDot->setObjectName(QStringLiteral("recordDot"));
    // The 6px radius in the dot's styles is half of this size, which makes it a circle; change
    // them together.
    m_recordDot->setFixedSize(12, 12);
    m_recordDot->setStyleSheet(QString::fromLatin1(kDotArmedStyle));
    auto *dotLayout = new QVBoxLayout(m_ui->recordingBtn);
    dotLayout->setContentsMargins(0, 0, 0, 0);
    dotLayout->setSpacing(0);
    dotLayout->addWidget(m_recordDot, 0, Qt::AlignCenter);

    // The frame has no click signal connected here, so presses on it are caught in eventFilter(),
    // which opens the input menu.
    m_ui->frame11->installEventFilter(this);

    connect(m_ui->monitoringBtn, &QPushButton::clicked, this,
        &AudioTrackRecordSetWidget::onMonitoringClicked);
    connect(m_ui->recordingBtn, &QPushButton::clicked, this,
        &AudioTrackRecordSetWidget::onRecordingClicked);
    connect(m_ui->goSetBtn, &QPushButton::clicked, this, &AudioTrackRecordSetWidget::goSetClicked);

    // The arrangement state may not exist until the studio is built, so following it is put off.
    // The widget may be gone by then, hence the QPointer.
    QPointer<AudioTrackRecordSetWidget> self(this);
    CreateManager::instance()->runAfterMainStudioWidgetConstructed(this, [self]() {
        if (self)
            self->followRecordChangesOf(TrackViewState::aliveObjectIfAny());
    });
}

AudioTrackRecordSetWidget::~AudioTrackRecordSetWidget()
{
    delete m_ui;
}

// Only the number of names matters; the texts shown are numbered entries. Positions match
// channels: two names give none, "Ch 1" and "Ch 2", so channel 2 shows "Ch 2" and channel 5 falls
// back to none.
void AudioTrackRecordSetWidget::setInputNamesList(const QList<QString> &names, int channel)
{
    m_inputList.clear();
    m_inputList.append(m_noneText);
    for (int i = 1; i <= names.size(); ++i)
        m_inputList.append(QStringLiteral("Ch %1").arg(i));
    // The caller keeps the channel in range; an outside one still shows a defined entry.
    setInputNameLabel(m_inputList.value(channel, m_noneText));
}

void AudioTrackRecordSetWidget::setInputNameLabel(const QString &text)
{
    // The full text is kept because the label may show a shortened one, and later comparisons with
    // the list need the exact entry.
    m_chosenInput = text;
    const QFontMetrics metrics(m_ui->inputNameLabel->font());
    m_ui->inputNameLabel->setText(metrics.elidedText(text, Qt::ElideRight, kInputNameWidth));
}

// Depends on the chosen input, so call it after setInputNamesList(). setChecked() doesn't emit
// clicked, so showing the track's state here isn't reported back as a user action.
void AudioTrackRecordSetWidget::setRecordingSettingState(bool listen, bool record)
{
    if (!m_inputList.isEmpty() && m_chosenInput == m_inputList.first()) {
        turnOffBtns();
        setSt(this, m_ui->inputIndicatorLabel, QString());
        return;
    }
    m_ui->monitoringBtn->setEnabled(true);
    m_ui->recordingBtn->setEnabled(true);
    m_ui->recordingBtn->setChecked(record);
    setRecordDotArmed(record);
    m_ui->monitoringBtn->setChecked(listen);
    setMonitoringLook(listen, record);
}

void AudioTrackRecordSetWidget::turnOffBtns()
{
    m_ui->monitoringBtn->setChecked(false);
    setSt(this, m_ui->monitoringBtn, QString());
    m_ui->monitoringBtn->setEnabled(false);
    m_ui->recordingBtn->setChecked(false);
    m_ui->recordingBtn->setEnabled(false);
    m_recordDot->setStyleSheet(QString::fromLatin1(kDotArmedStyle));
}

void AudioTrackRecordSetWidget::updateInputIndicatorState(bool available)
{
    setSt(this, m_ui->inputIndicatorLabel, available ? QStringLiteral("available") : QString());
}

void AudioTrackRecordSetWidget::changePage(bool hasInputDevice)
{
    m_ui->stackedWidget->setCurrentWidget(hasInputDevice ? m_ui->recordingPage : m_ui->goSetPage);
}

// The look is updated at once, before the owner hears of the click, and takes the record state
// from the other button.
void AudioTrackRecordSetWidget::onMonitoringClicked(bool checked)
{
    setMonitoringLook(checked, m_ui->recordingBtn->isChecked());
    emit monitoringBtnClicked(checked);
}

// The dot isn't changed here. It follows in followTrackRecord() once the track's own record state
// has changed.
void AudioTrackRecordSetWidget::onRecordingClicked(bool checked)
{
    emit recordingBtnClicked(checked);
}

bool AudioTrackRecordSetWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->frame11 && event->type() == QEvent::MouseButtonPress) {
        showInputMenu();
        // Returning true ends the handling of the press, so the frame itself never sees it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AudioTrackRecordSetWidget::showInputMenu()
{
    auto *menu = new CommonMenu();
    menu->setNoReplayForWidget(m_ui->frame11);
    for (const QString &entry : std::as_const(m_inputList)) {
        QAction *action = menu->addAction(entry);
        action->setCheckable(true);
        // Compared with the full text, so the current entry is checked even when its label is
        // shortened.
        action->setChecked(entry == m_chosenInput);
    }
    QPointer<AudioTrackRecordSetWidget> self(this);
    connect(menu, &QMenu::triggered, this, [self](QAction *action) {
        if (!self)
            return;
        // Entries are unique, so the text leads back to its position, which is the channel: "Ch 2"
        // gives 2 and none gives 0. The label changes before the signal, so listeners already find
        // the new choice in place.
        const QString text = action->text();
        self->setInputNameLabel(text);
        emit self->audioInputChannelIndexChanged(int(self->m_inputList.indexOf(text)));
    });
    m_openMenu = menu;
    // The triangle keeps this look while the menu is open: exec() returns only after the menu
    // closes, and the look is then reset.
    setSt(this, m_ui->littleTriLabel, QStringLiteral("checked"));
    const QPoint pos
        = m_ui->frame11->mapToGlobal(m_ui->frame11->rect().bottomLeft()) + QPoint(0, 2);
    menu->exec(pos);
    // The menu may outlive the widget while it runs its own loop.
    if (!self)
        return;
    m_openMenu = nullptr;
    setSt(this, m_ui->littleTriLabel, QString());
}

void AudioTrackRecordSetWidget::setRecordDotArmed(bool armed)
{
    m_recordDot->setStyleSheet(QString::fromLatin1(kDotStyle).arg(
        armed ? QStringLiteral("#343740") : QStringLiteral("#202226")));
}

// Three looks: none when not listening, "alone" when only monitoring is on, and "pairing" when
// recording is on as well. A change of either state therefore has to pass through here.
void AudioTrackRecordSetWidget::setMonitoringLook(bool listen, bool record)
{
    setSt(this, m_ui->monitoringBtn,
        !listen      ? QString()
            : record ? QStringLiteral("pairing")
                     : QStringLiteral("alone"));
}

// Null is accepted and connects nothing. The unique connection keeps a repeated call for the same
// state from handling each change twice.
void AudioTrackRecordSetWidget::followRecordChangesOf(TrackViewState *state)
{
    if (state)
        connect(state, &TrackViewState::trackRecordChanged, this,
            &AudioTrackRecordSetWidget::followTrackRecord, Qt::UniqueConnection);
}

// The signal comes for any track of the arrangement, so all but the one shown are ignored. This
// keeps the button right when arming another track disarms this one.
void AudioTrackRecordSetWidget::followTrackRecord(const std::shared_ptr<BaseTrack> &track)
{
    if (!track || track != shownTrack(this))
        return;
    const bool record = track->record();
    m_ui->recordingBtn->setChecked(record);
    setRecordDotArmed(record);
    // The monitoring look depends on the record state too, but only while monitoring is on.
    if (m_ui->monitoringBtn->isChecked())
        setMonitoringLook(true, record);
}
