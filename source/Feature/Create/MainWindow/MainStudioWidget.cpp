#include "Feature/Create/MainWindow/MainStudioWidget.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "Component/AppInfo/AppInfo.h"
#include "Component/Router/QOVRouter.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/MainWindow/StudioEditWidget.h"
#include "Feature/Create/RIRAssembler.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/SystemMenu/SystemMenuCenter.h"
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
    m_editWidget = new StudioEditWidget(this);
    auto *windowLayout = new QVBoxLayout(this);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->setSpacing(0);
    // The edit area's minimum sizes stay off the window, whose size is its own.
    windowLayout->setSizeConstraint(QLayout::SetNoConstraint);
    // The mixer toggle's strip, until the vision bar takes the toggle.
    auto *toggleStrip = new QWidget(this);
    toggleStrip->setObjectName(QStringLiteral("visionBarArea"));
    auto *toggleLayout = new QHBoxLayout(toggleStrip);
    toggleLayout->setContentsMargins(0, 0, 0, 0);
    toggleLayout->setSpacing(0);
    m_mixerButton = new QPushButton(tr("混音器"), toggleStrip);
    m_mixerButton->setObjectName(QStringLiteral("mixerPanelCtrl"));
    m_mixerButton->setCheckable(true);
    m_mixerButton->setFocusPolicy(Qt::NoFocus);
    toggleLayout->addWidget(m_mixerButton);
    toggleLayout->addStretch(1);
    windowLayout->addWidget(toggleStrip);
    windowLayout->addWidget(m_editWidget, 1);
    m_patternToolbarContainer = new QWidget(m_editWidget->getUi()->toolsWidget);
    m_patternToolbarContainer->setObjectName(QStringLiteral("patternToolbarContainer"));
    m_editWidget->getUi()->toolsWidget->layout()->addWidget(m_patternToolbarContainer);
    auto *toolbarLayout = new QVBoxLayout(m_patternToolbarContainer);
    toolbarLayout->setContentsMargins(0, 0, 0, 0);
    toolbarLayout->setSpacing(0);
    m_assembler = new RIRAssembler(this, m_patternToolbarContainer,
        m_editWidget->getUi()->topWidget, m_editWidget->getUi()->bottomWidget);
    addEditActions();
}

void MainStudioWidget::addEditActions()
{
    // The window holds the editing keys: they reach whichever editor holds the action focus,
    // while a focused text field keeps its own editing keys.
    if (RIRUndoStack *stack = RIRUndoStack::instance()) {
        addAction(stack->createUndoAction(this));
        addAction(stack->createRedoAction(this));
    }
    SystemMenuCenter *center = SystemMenuCenter::instance();
    if (!center)
        return;
    for (const SystemMenuAction::ActionType type :
        {SystemMenuAction::SelectAll, SystemMenuAction::Copy, SystemMenuAction::Paste,
            SystemMenuAction::Cut, SystemMenuAction::Clone, SystemMenuAction::Delete,
            SystemMenuAction::Split, SystemMenuAction::Merge}) {
        QAction *action = center->createAction(type, this);
        // A key press asks the focused area when it comes, not when the window was built.
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, [type] {
            if (SystemMenuCenter::isEnabled(type))
                SystemMenuCenter::trigger(type);
        });
        addAction(action);
    }
}

void MainStudioWidget::toggleTrackConfigPanelVisibility(bool ensureShown)
{
    if (ensureShown && m_trackConfigPanelShown)
        return;
    m_trackConfigPanelShown = !m_trackConfigPanelShown;
}

void MainStudioWidget::onProjectLoaded()
{
    // After the modules have reloaded and the project is in the arrangement.
    QTimer::singleShot(0, this, [] {
        if (TrackViewState *state = TrackViewState::aliveObjectIfAny())
            emit state->studioViewConstructCompleted();
    });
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
