/*
 * Shows a dialog card with a box of output devices and reports the name the user confirms through
 * outputDeviceConfirmed. updateDeviceList fills the box from the engine, while show, open and exec
 * first pass through makeContent, which puts in the texts and sizes the card once. Title, message
 * and icon are plain properties until makeContent copies them into the labels. Both buttons end in
 * close(); confirm emits the chosen name before that.
 */
#include "Feature/Settings/AudioDeviceChangedDialog/AudioDeviceChangedDialog.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/ComboBox/CommonComboBox.h"
#include "Base/UIKit/Dialog/internal/DialogCardForm.h"
#include "Component/AudioModel/RIRAudioEngine.h"

// The kit's dialog card with a message under the title, a labelled device box and cancel /
// confirm buttons. The widgets are children of the dialog and die with it.
struct AudioDeviceChangedDialogForm : DialogCardForm
{
    void setupUi(QDialog *dialog);

    QLabel *messageLbl = nullptr;
    QFrame *comboFrame = nullptr;
    QLabel *comboLbl = nullptr;
    CommonComboBox *comboBox = nullptr;
    CommonButton *cancelBtn = nullptr;
    CommonButton *confirmBtn = nullptr;
};

namespace {

CommonButton *makeButton(QWidget *parent, const char *name)
{
    auto *button = new CommonButton(parent);
    // Named first: the button's style sheet selects by its name.
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(116, 34);
    return button;
}

} // namespace

void AudioDeviceChangedDialogForm::setupUi(QDialog *dialog)
{
    // The base form's card comes first, because everything below hangs in its contentFrame,
    // buttonframe and layouts.
    messageLbl = setupAlertCard(dialog, "AudioDeviceChangedDialog", QSize(412, 273), 8);

    comboFrame = new QFrame(contentFrame);
    comboFrame->setObjectName(QStringLiteral("comboFrame"));
    auto *comboLayout = new QHBoxLayout(comboFrame);
    comboLayout->setSpacing(14);
    comboLayout->setContentsMargins(30, 0, 30, 14);
    comboLbl = new QLabel(comboFrame);
    comboLbl->setObjectName(QStringLiteral("comboLbl"));
    comboLbl->setStyleSheet(QStringLiteral("#comboLbl{color: #FFF; font-size: 13px;}"));
    comboLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    comboLayout->addWidget(comboLbl);
    comboBox = new CommonComboBox(comboFrame);
    comboBox->setObjectName(QStringLiteral("comboBox"));
    comboBox->setFixedSize(224, 32);
    comboLayout->addWidget(comboBox);
    // Inserting at the button row's own index puts the device row right above it: with buttonframe
    // at 2, comboFrame takes 2 and the buttons move to 3.
    verticalLayout_5->insertWidget(verticalLayout_5->indexOf(buttonframe), comboFrame);

    cancelBtn = makeButton(buttonframe, "cancelBtn");
    cancelBtn->setTitle(QCoreApplication::translate("AudioDeviceChangedDialog", "取消"));
    horizontalLayout_2->addWidget(cancelBtn);
    // The expanding spacer holds cancel at the left edge and confirm at the right.
    horizontalLayout_2->addItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    confirmBtn = makeButton(buttonframe, "confirmBtn");
    confirmBtn->setTitle(QCoreApplication::translate("AudioDeviceChangedDialog", "确认"));
    horizontalLayout_2->addWidget(confirmBtn);
}

AudioDeviceChangedDialog::AudioDeviceChangedDialog(QWidget *parent)
    : NavigatorDialog(parent)
    , m_ui(new AudioDeviceChangedDialogForm)
{
    // Has to run before the connects: the button pointers are null until the form is set up.
    m_ui->setupUi(this);
    m_ui->setUpFramelessWindow(this);
    setWindowFlags(windowFlags() | Qt::Dialog | Qt::FramelessWindowHint);
    connect(
        m_ui->cancelBtn, &CommonButton::clicked, this, &AudioDeviceChangedDialog::onCancelClicked);
    connect(m_ui->confirmBtn, &CommonButton::clicked, this,
        &AudioDeviceChangedDialog::onConfirmClicked);
}

AudioDeviceChangedDialog::~AudioDeviceChangedDialog()
{
    // Frees only the struct of pointers; the widgets are still alive here, since the QWidget base
    // destructor removes the children later.
    delete m_ui;
}

void AudioDeviceChangedDialog::updateDeviceList(const QSet<QString> &newDevices)
{
    const RIRAudioEngine *engine = RIRAudioEngine::instance();
    // Without an engine the list is empty, and with no new devices either, preselect stays empty
    // too.
    m_deviceList = engine ? engine->allOutputAudioDeviceNames() : QList<QString>();
    m_newDevices = newDevices;
    QString preselect;
    if (!newDevices.isEmpty())
        preselect = *newDevices.constBegin();
    else if (engine)
        preselect = engine->currentOutputAudioDeviceName();
    // With devices {A, B, C} and newDevices {C}, indexOf gives 2; a name that is not listed gives
    // -1. QSet has no order, so of several new devices the preselected one is arbitrary.
    m_ui->comboBox->setStrList(m_deviceList, m_deviceList.indexOf(preselect));
}

QString AudioDeviceChangedDialog::currentDevice() const
{
    return m_ui->comboBox->currentText();
}

// Like the other setters, stores and notifies only; the labels are not touched here.
void AudioDeviceChangedDialog::setIcon(const QString &icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    Q_EMIT iconChanged();
}

void AudioDeviceChangedDialog::setIconSize(const QSize &iconSize)
{
    if (iconSize == m_iconSize)
        return;
    m_iconSize = iconSize;
    Q_EMIT iconSizeChanged();
}

void AudioDeviceChangedDialog::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

void AudioDeviceChangedDialog::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    Q_EMIT messageChanged();
}

void AudioDeviceChangedDialog::open()
{
    show();
}

int AudioDeviceChangedDialog::exec()
{
    // The content must be ready before QDialog::exec, which blocks in its own event loop until the
    // dialog is closed.
    makeContent();
    raise();
    return QDialog::exec();
}

void AudioDeviceChangedDialog::show()
{
    makeContent();
    raise();
    QDialog::show();
}

void AudioDeviceChangedDialog::onCancelClicked()
{
    close();
}

void AudioDeviceChangedDialog::onConfirmClicked()
{
    // Emitted before close(), so directly connected receivers run while the dialog and its box
    // still exist.
    Q_EMIT outputDeviceConfirmed(currentDevice());
    close();
}

void AudioDeviceChangedDialog::makeContent()
{
    if (m_contentMade)
        return;
    // From here on later calls return at once, so reopening keeps the texts and sizes of the first
    // time.
    m_contentMade = true;

    // Going through the setters emits the change signals and fills the members that the code below
    // reads.
    setIcon(QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_ask.svg"));
    setTitle(tr("检测到系统中输出设备列表有变化，"));
    setMessage(tr("是否要切换输出设备？"));
    m_ui->comboLbl->setText(tr("输出设备："));
    m_ui->cancelBtn->setStyle(CommonButton::Secondary);
    m_ui->cancelBtn->setTitle(tr("取消"));
    m_ui->confirmBtn->setStyle(CommonButton::Primary);
    m_ui->confirmBtn->setTitle(tr("确定"));

    if (!m_icon.isEmpty()) {
        m_ui->iconFrame->show();
        m_ui->iconView->setStyleSheet(
            QStringLiteral("#iconView{image: url(%1); width: %2px; height: %3px;}")
                .arg(m_icon)
                .arg(m_iconSize.width())
                .arg(m_iconSize.height()));
        m_ui->iconView->setFixedSize(m_iconSize);
        // The frame is 14 pixels taller than the icon: the default size 46 x 46 gives a height of
        // 60.
        m_ui->iconFrame->setFixedHeight(m_iconSize.height() + 14);
    } else {
        m_ui->iconFrame->hide();
    }
    // A label without text is hidden, so it takes up no room in the card's layout.
    const auto applyText = [](QLabel *label, const QString &text) {
        label->setVisible(!text.isEmpty());
        label->setText(text);
        label->adjustSize();
    };
    applyText(m_ui->titleLbl, m_title);
    applyText(m_ui->messageLbl, m_message);
    m_ui->comboFrame->adjustSize();
    // Sizes go from the inside out: labels and device row first, then the card around them, then
    // the dialog.
    m_ui->adjustCardSize();
    adjustSize();
}
