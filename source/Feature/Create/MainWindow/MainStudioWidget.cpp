#include "Feature/Create/MainWindow/MainStudioWidget.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "Component/AppInfo/AppInfo.h"
#include "Component/Router/QOVRouter.h"
#include "Feature/Create/RIRAssembler.h"
#include "Test/Unit/TestManager.h"

MainStudioWidget::MainStudioWidget(QWidget *parent)
    : NavigatorWidget(parent)
{
    setWindowTitle(AppInfo::instance() ? AppInfo::instance()->appName() : QString());
    resize(1280, 800);
    // Before the editor views: they connect to the switch set that lives from now on, and
    // a new studio always starts from the default switches.
    if (TestManager *testManager = TestManager::instance())
        testManager->resetConfigs();
    m_patternToolbarContainer = new QWidget(this);
    m_patternToolbarContainer->setObjectName(QStringLiteral("patternToolbarContainer"));
    auto *toolbarLayout = new QVBoxLayout(m_patternToolbarContainer);
    toolbarLayout->setContentsMargins(0, 0, 0, 0);
    toolbarLayout->setSpacing(0);
    m_assembler = new RIRAssembler(this, m_patternToolbarContainer);
}

void MainStudioWidget::setPianoVisible(bool visible, bool recompute)
{
    m_pianoVisible = visible;
    m_pianoSplitRecomputed = visible && recompute;
    if (!visible)
        m_bottomLayout = false;
}

void MainStudioWidget::setBottomLayout()
{
    m_pianoVisible = true;
    m_bottomLayout = true;
}

MainStudioWidget::~MainStudioWidget()
{
    // The modules go while the window they were built on is still whole.
    delete m_assembler;
    m_assembler = nullptr;
}

void MainStudioWidget::closeEvent(QCloseEvent *event)
{
    NavigatorWidget::closeEvent(event);
    // Closing the studio ends the program.
    if (event->isAccepted()) {
        if (QOVRouter *router = QOVRouter::instance())
            router->askApplicationExit();
    }
}
