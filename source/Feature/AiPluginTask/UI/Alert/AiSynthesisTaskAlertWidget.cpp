/*
 * Shows a caller's text and button label on a floating card and turns a button press into
 * clickedCacel. Nothing is fetched here: the texts stay until the next makeDisplayContent. As its
 * own event filter the widget recentres itself on its events, but leaves its position alone while
 * hidden.
 */
#include "Feature/AiPluginTask/UI/Alert/AiSynthesisTaskAlertWidget.h"

#include <QLabel>
#include <QPushButton>

#include "Feature/AiPluginTask/UI/Alert/internal/TaskAlertForm.h"

AiSynthesisTaskAlertWidget::AiSynthesisTaskAlertWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<TaskAlertForm>())
{
    m_topMargin = 20;
    m_ui->setupUi(this, TaskAlertForm::Kind::Synthesis);
    taskalert::decorate(this, *m_ui);
    connect(
        m_ui->clickBtn, &QPushButton::clicked, this, &AiSynthesisTaskAlertWidget::onCancelClicked);
}

AiSynthesisTaskAlertWidget::~AiSynthesisTaskAlertWidget()
{
    // Undoes the filter that taskalert::decorate installed.
    removeEventFilter(this);
}

void AiSynthesisTaskAlertWidget::makeDisplayContent(const QString &title, const QString &buttonText)
{
    m_ui->titleLbl->setText(title);
    m_ui->titleLbl->adjustSize();
    m_ui->clickBtn->setText(buttonText);
    // Must follow both texts, since the sizes are computed from them.
    m_ui->adjustSizes(this);
}

void AiSynthesisTaskAlertWidget::setTopMargin(int margin)
{
    m_topMargin = margin;
    adjustPosiotion();
    Q_EMIT topMarginChanged(margin);
}

void AiSynthesisTaskAlertWidget::adjustPosiotion()
{
    // A margin set while hidden is only stored; an event that arrives once the card is visible
    // applies it.
    if (isVisible())
        taskalert::place(this, m_topMargin);
}

bool AiSynthesisTaskAlertWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this)
        adjustPosiotion();
    return QWidget::eventFilter(watched, event);
}

void AiSynthesisTaskAlertWidget::onCancelClicked()
{
    Q_EMIT clickedCacel();
}
