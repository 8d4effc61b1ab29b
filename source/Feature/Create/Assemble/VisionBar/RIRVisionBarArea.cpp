/*
 * Builds the bar from its form, styles it and passes calls and clicks through to the child
 * widgets. It holds no state of its own: checked states live in the buttons and texts in the
 * project state widget. Clicks on two of the toggles leave as signals, while the mixer button is
 * handed out for others to connect.
 */
#include "Feature/Create/Assemble/VisionBar/RIRVisionBarArea.h"

#include "ui_RIRVisionBarArea.h"

namespace {

// The selectors match object names from the form, so renaming a widget there silently drops its
// style.
const char *const kStyle = R"(
#dwsvbaMainWidget {
    background: rgb(32, 34, 38);
    border-top: 1px solid #343740;
    border-bottom: 1px solid #343740;
}
#controlFrame {
    background: rgb(52, 55, 64);
    border: none;
    border-right: 1px solid #343740;
}
#singerLibPanelCtrl, #trackConfigPanelCtrl, #mixerPanelCtrl {
    border: none;
    background: rgb(41, 44, 50);
}
#singerLibPanelCtrl:checked, #trackConfigPanelCtrl:checked, #mixerPanelCtrl:checked {
    border: none;
    background: rgb(144, 135, 246);
}
#trackConfigPanelCtrl {
    image: url(:/res/Feature/Create/Assemble/TrackConfig/track_control_btn.svg);
}
)";

} // namespace

RIRVisionBarArea::RIRVisionBarArea(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::RIRVisionBarArea>())
{
    m_ui->setupUi(this);
    setStyleSheet(QString::fromLatin1(kStyle));
    // Connected to clicked, not toggled: setChecked changes the look without a signal, so code
    // outside can mirror a panel's state without triggering it again.
    connect(m_ui->singerLibPanelCtrl, &QPushButton::clicked, this,
        &RIRVisionBarArea::singerLibPanelCtrlClicked);
    connect(m_ui->trackConfigPanelCtrl, &QPushButton::clicked, this,
        &RIRVisionBarArea::trackConfigPanelCtrlClicked);
}

RIRVisionBarArea::~RIRVisionBarArea() = default;

void RIRVisionBarArea::setProjName(const QString &name)
{
    m_ui->projStateWidget->setProjName(name);
}

void RIRVisionBarArea::setProjTimeDsec(const QString &desc)
{
    m_ui->projStateWidget->setTimeDesc(desc);
}

QFont RIRVisionBarArea::getProjNameFont() const
{
    return m_ui->projStateWidget->getProjNameFont();
}

QPushButton *RIRVisionBarArea::getMixerButton() const
{
    return m_ui->mixerPanelCtrl;
}

bool RIRVisionBarArea::isTrackConfigPanelCtrlChecked() const
{
    return m_ui->trackConfigPanelCtrl->isChecked();
}

void RIRVisionBarArea::clickTrackConfigPanelCtrl()
{
    // Unlike setChecked, click() also emits clicked, so listeners react as they do to the mouse.
    m_ui->trackConfigPanelCtrl->click();
}

void RIRVisionBarArea::setSingerLibPanelCtrlChecked(bool checked)
{
    m_ui->singerLibPanelCtrl->setChecked(checked);
}

QWidget *RIRVisionBarArea::getGlobalVisionWidget() const
{
    return m_ui->globalVisionWidget;
}
