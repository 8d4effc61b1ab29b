/*
 * Shows how many plug-in tasks are under way and passes a button press on as a signal. The
 * manager's two count signals both end in makeDisplayContent, which reads the counts afresh,
 * rewrites the text and refits the card. Placement runs separately: the widget filters its own
 * events and moves itself on each of them, so a resize caused by a longer text also recentres it.
 */
#include "Feature/AiPluginTask/UI/Alert/AiPluginTaskAlertWidget.h"

#include <QLabel>
#include <QPushButton>

#include "Feature/AiPluginTask/UI/AiPluginTaskUIManager.h"
#include "Feature/AiPluginTask/UI/Alert/internal/TaskAlertForm.h"

AiPluginTaskAlertWidget::AiPluginTaskAlertWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<TaskAlertForm>())
{
    m_topMargin = 20;
    m_ui->setupUi(this, TaskAlertForm::Kind::Task);
    // Needs the frame that setupUi has just created, and makes this widget its own event filter.
    taskalert::decorate(this, *m_ui);
    connect(m_ui->clickBtn, &QPushButton::clicked, this,
        &AiPluginTaskAlertWidget::onPrivateShowDialogClicked);
    // Without a manager the card is still built; it then shows 0/0 and follows no counts.
    if (AiPluginTaskUIManager *manager = AiPluginTaskUIManager::instance()) {
        connect(manager, &AiPluginTaskUIManager::totalCountChanged, this,
            &AiPluginTaskAlertWidget::onOperationTotalCountChanged);
        connect(manager, &AiPluginTaskUIManager::onGoingCountChanged, this,
            &AiPluginTaskAlertWidget::onOperationOnGoingCountChanged);
    }
    makeDisplayContent();
}

AiPluginTaskAlertWidget::~AiPluginTaskAlertWidget()
{
    // Undoes the filter that taskalert::decorate installed.
    removeEventFilter(this);
}

void AiPluginTaskAlertWidget::makeDisplayContent()
{
    const AiPluginTaskUIManager *manager = AiPluginTaskUIManager::instance();
    const int onGoing = manager ? manager->onGoingCount() : 0;
    const int total = manager ? manager->totalCount() : 0;
    // total is passed to tr() as the number that selects the plural form; the visible numbers come
    // from arg(), so 1 running of 3 fills in "1/3".
    m_ui->titleLbl->setText(tr("%1/%2 个任务进行中...", nullptr, total).arg(onGoing).arg(total));
    m_ui->titleLbl->adjustSize();
    m_ui->clickBtn->setText(tr("查看"));
    m_ui->adjustSizes(this);
}

void AiPluginTaskAlertWidget::showAlert()
{
    makeDisplayContent();
    adjustSize();
}

void AiPluginTaskAlertWidget::setTopMargin(int margin)
{
    m_topMargin = margin;
    adjustPosiotion();
    Q_EMIT topMarginChanged(margin);
}

void AiPluginTaskAlertWidget::adjustPosiotion()
{
    taskalert::place(this, m_topMargin);
}

bool AiPluginTaskAlertWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Moving sends another event back through this filter. The second pass computes the same
    // position, and a move to the current position sends nothing, so the recursion ends.
    if (watched == this)
        adjustPosiotion();
    return QWidget::eventFilter(watched, event);
}

void AiPluginTaskAlertWidget::onPrivateShowDialogClicked()
{
    Q_EMIT onShowDialogClicked();
}

void AiPluginTaskAlertWidget::onOperationTotalCountChanged()
{
    makeDisplayContent();
}

void AiPluginTaskAlertWidget::onOperationOnGoingCountChanged()
{
    makeDisplayContent();
}
