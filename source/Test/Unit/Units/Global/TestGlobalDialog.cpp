/*
 * Builds a narrow column of developer controls: toggles that write to a TestConfigs, a duration
 * field, status labels, and buttons that start jobs in other services. The constructor makes the
 * rows through two local helpers, and their order there is the order on screen. A toggle first
 * stores its value in the switch set and then has the other windows repaint, since they read the
 * switches while painting. The frame count and the audio path are read from their fields only when
 * the matching button is pressed. The bridge label has no signal behind it and is brought up to
 * date by paintEvent().
 */
#include "Test/Unit/Units/Global/TestGlobalDialog.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "Base/UIKit/ColorButton/ColorButton.h"
#include "Base/UIKit/ColorToggle/ColorToggle.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Service/QOVBridge/ConnectHostDialog.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "Component/Service/TempoDetect/TempoDetectService.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestToggleStyle.h"
#include "Test/Unit/Units/Global/FPSWidget.h"

namespace {

constexpr double kColorChangeTime = 0.05;
constexpr int kRowHeight = 22;
const QColor kAccent(0x90, 0x87, 0xF6);

// The views read the switches only when they paint: without this a switch would show
// only where something else happens to repaint.
void repaintOtherWindows(const QWidget *self)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window == self || !window->isVisible())
            continue;
        // A view's contents are its viewport's, which a repaint of the frame leaves alone.
        QList<QAbstractScrollArea *> views = window->findChildren<QAbstractScrollArea *>();
        // findChildren() returns descendants only, so a window that is itself a scroll area has to
        // be added by hand.
        if (auto *view = qobject_cast<QAbstractScrollArea *>(window))
            views.append(view);
        window->update();
        for (QAbstractScrollArea *view : views)
            view->viewport()->update();
    }
}

// Normal and hover colours are equal, so the button reacts visibly to a press but not to the
// pointer passing over it.
ColorButtonStyle buttonStyle()
{
    ColorButtonStyle style;
    style.setBackNormalColor(kAccent);
    style.setBackHoverColor(kAccent);
    style.setBackPressedColor(QColor(0x5A, 0x54, 0x9F));
    style.setTextNormalColor(Qt::white);
    style.setTextHoverColor(Qt::white);
    style.setTextPressedColor(Qt::white);
    style.setColorChangeTime(kColorChangeTime);
    return style;
}

QLabel *makeLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: rgb(255,255,255);"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

TestGlobalDialog::TestGlobalDialog(TestConfigs *configs, QWidget *parent)
    : NavigatorDialog(parent)
    , m_configs(configs)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // A developer window: the router's toasts belong over the studio, not over this.
    setRouterToastEnabled(false);

    auto *layout = new QVBoxLayout(this);
    // Every row fits the 560 px the unit gives the dialog.
    layout->setContentsMargins(6, 6, 6, 6);
    // Of the 560 px, margins take 12, the 20 gaps between the 21 rows take 40, the meter 36, and
    // eight toggles and four buttons at 22 take 264. That leaves 208 for five labels and three
    // edits, 26 each, so a new row must fit into that.
    layout->setSpacing(2);
    const ColorToggleStyle togglesLook = testToggleStyle(kColorChangeTime);
    const ColorButtonStyle buttonsLook = buttonStyle();

    // Receiver is the switch set, so the toggles fall silent once resetConfigs() deletes it.
    auto addToggle = [&](const QString &text, void (TestConfigs::*setter)(bool)) {
        auto *toggle = new ColorToggle(this);
        toggle->setText(text);
        toggle->setStyle(togglesLook);
        toggle->setMinimumHeight(kRowHeight);
        // Without a switch set the toggles are still built, but they are connected to nothing.
        if (configs) {
            // Qt calls slots in the order of connection, so the setter has to be connected first:
            // the repaint must find the new value in place.
            connect(toggle, &Toggle::checkedChange, configs, setter);
            connect(toggle, &Toggle::checkedChange, configs, [this] { repaintOtherWindows(this); });
        }
        layout->addWidget(toggle);
        return toggle;
    };
    // Returns the button so that the caller can connect it. The callers use mousePress, so an
    // action starts on the press, not on the release.
    auto addButton = [&](const QString &text) {
        auto *button = new ColorButton(this);
        button->setText(text);
        button->setStyle(buttonsLook);
        button->setMinimumHeight(kRowHeight);
        layout->addWidget(button);
        return button;
    };

    auto *fps = new FPSWidget(this);
    fps->setMinimumHeight(36);
    layout->addWidget(fps);

    ColorToggle *animation = addToggle(QStringLiteral("动画"), &TestConfigs::setAnimation);
    ColorToggle *antiAliasing = addToggle(QStringLiteral("抗锯齿"), &TestConfigs::setAntiAliasing);
    ColorToggle *showPitch = addToggle(QStringLiteral("显示pitch"), &TestConfigs::setShowPitch);
    ColorToggle *showNote = addToggle(QStringLiteral("显示note"), &TestConfigs::setShowNote);
    ColorToggle *showBack = addToggle(QStringLiteral("显示背景"), &TestConfigs::setShowBack);
    ColorToggle *calculate =
        addToggle(QStringLiteral("读取波形数据"), &TestConfigs::setCalculateWaveform);
    ColorToggle *draw = addToggle(QStringLiteral("绘制波形"), &TestConfigs::setDrawWaveform);
    if (configs) {
        calculate->setChecked(configs->calculateWaveform());
        draw->setChecked(configs->drawWaveform());
    }

    // Shows that no piano roll is open until setSingPatternEditViewTime() replaces the text.
    m_pianoLabel = makeLabel(QStringLiteral("未打开钢琴窗"), this);
    layout->addWidget(m_pianoLabel);

    connect(addButton(QStringLiteral("连接宿主")), &Button::mousePress, this,
        [] { (new ConnectHostDialog())->show(); });
    connect(addButton(QStringLiteral("install vst")), &Button::mousePress, this,
        [] { QOVBridgeService::instance()->installVst(); });

    // Left empty here; the first paintEvent() fills it in.
    m_bridgeLabel = makeLabel(QString(), this);
    m_bridgeLabel->setObjectName(QStringLiteral("bridgeLabel"));
    layout->addWidget(m_bridgeLabel);

    ColorToggle *mixAnimation =
        addToggle(QStringLiteral("展开动画曲线"), &TestConfigs::setMixAnimation);

    layout->addWidget(makeLabel(QStringLiteral("展开动画时长:"), this));
    auto *durationEdit = new QLineEdit(this);
    durationEdit->setObjectName(QStringLiteral("mixAnimationTimeEdit"));
    if (configs) {
        // The text is set before the connection is made, so filling the field does not write back
        // to the switch set.
        durationEdit->setText(QString::number(configs->mixAnimationTime()));
        connect(durationEdit, &QLineEdit::textChanged, configs, [configs](const QString &text) {
            // Runs on each edit, not just at the end: typing 250 into an empty field stores 2, 25
            // and then 250. Text that is not a whole number, such as an empty field, leaves the
            // last stored value in place.
            bool ok = false;
            const int ms = text.toInt(&ok, 10);
            if (ok)
                configs->setMixAnimationTime(ms);
        });
    }
    layout->addWidget(durationEdit);

    layout->addWidget(makeLabel(QStringLiteral("渲染帧数:"), this));
    m_frameCountEdit = new QLineEdit(QStringLiteral("30"), this);
    m_frameCountEdit->setObjectName(QStringLiteral("frameCountEdit"));
    layout->addWidget(m_frameCountEdit);
    connect(addButton(QStringLiteral("渲染展开面板动画")), &Button::mousePress, this,
        &TestGlobalDialog::renderMixSingerFrames);

    layout->addWidget(makeLabel(QStringLiteral("节拍检测音频路径:"), this));
    m_tempoPathEdit = new QLineEdit(this);
    m_tempoPathEdit->setObjectName(QStringLiteral("tempoPathEdit"));
    layout->addWidget(m_tempoPathEdit);
    connect(addButton(QStringLiteral("节拍检测测试")), &Button::mousePress, this,
        &TestGlobalDialog::startTempoDetect);

    // Shows the set's current state in the toggles created above; without a set they keep their
    // own default.
    if (configs) {
        animation->setChecked(configs->animation());
        antiAliasing->setChecked(configs->antiAliasing());
        showPitch->setChecked(configs->showPitch());
        showNote->setChecked(configs->showNote());
        showBack->setChecked(configs->showBack());
        mixAnimation->setChecked(configs->mixAnimation());
    }
}

void TestGlobalDialog::setSingPatternEditViewTime(double seconds)
{
    // Six significant digits at most, without trailing zeros: 12.5 stays 12.5 and 3.14159265
    // becomes 3.14159.
    m_pianoLabel->setText(
        QStringLiteral("钢琴窗视野内时长：") + QString::number(seconds, 'g', 6) + QStringLiteral("秒"));
}

void TestGlobalDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(41, 44, 50));

    // The state is polled here, so a connection made or lost shows up at the dialog's next repaint
    // and not before.
    QOVBridgeService *bridge = QOVBridgeService::instance();
    if (bridge && bridge->isConnected())
        m_bridgeLabel->setText(QStringLiteral("已连接至宿主端口号：") + QString::number(bridge->port()));
    else
        m_bridgeLabel->setText(QStringLiteral("未连接宿主"));
}

// Passes the frame count on to the studio window. Text that is not a whole number ends the call
// silently, while a missing studio window is logged.
void TestGlobalDialog::renderMixSingerFrames()
{
    bool ok = false;
    const int frames = m_frameCountEdit->text().toInt(&ok, 10);
    if (!ok)
        return;
    MainStudioWidget *studio = CreateManager::instance()->getMainStudioWidget();
    if (!studio) {
        qWarning() << "TestGlobalDialog: no studio window to render the voice-mix panel";
        return;
    }
    studio->generateMixSingerFrame(frames);
}

// Starts a tempo detection for the current user on the path as typed. The result itself is
// ignored; the log tells only success or the error text.
void TestGlobalDialog::startTempoDetect()
{
    const QString uid = UserPlugin::instance()->getUid();
    auto *task = TempoDetectService::instance()->createTempoDetectTask(uid, m_tempoPathEdit->text());
    // Connected before handle() starts the task, so that even a finish reported during that call
    // is received. An empty error string means success.
    task->connectFinished(this, [](const TempoDetectResult &, const QString &error) {
        if (error.isEmpty())
            qDebug().noquote() << "TempoDetectTest" << "Success";
        else
            qDebug().noquote() << "TempoDetectTest" << error;
    });
    task->handle();
}
