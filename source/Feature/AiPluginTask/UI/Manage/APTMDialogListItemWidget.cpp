/*
 * Shows one task as a list row: its title, and at the right either its status or, under the mouse,
 * a cancel button. setUpData binds the row to an operation, whose title and status signals rerun
 * makeDisplayContent. That method measures the status first and gives the title what is left of a
 * fixed width. The row cancels nothing itself; it emits cancelClicked with the operation.
 */
#include "Feature/AiPluginTask/UI/Manage/APTMDialogListItemWidget.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

#include "Feature/AiPluginTask/UI/AiPluginTaskUIHelper.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIOperation.h"
#include "Feature/AiPluginTask/UI/Manage/internal/TaskListRowForm.h"

namespace {

// Title and status share this width; the title gives way.
constexpr int kTextWidth = 282;

// The two sheets differ in colour alone, the dim one being white at alpha 0x4C, 76 of 255 or about
// 30%. Keep their font declarations equal: makeDisplayContent measures the label before it
// switches sheets.
const char kBrightStatusStyle[]
    = "#statusLbl{border:none;font-weight:400;font-size:13;line-height:16;color:#FFFFFF;}";
const char kDimStatusStyle[]
    = "#statusLbl{border:none;font-weight:400;font-size:13;line-height:16;color:#4CFFFFFF;}";

} // namespace

struct APTMDialogListItemWidget::Form
{
    QFrame *frame = nullptr;
    QLabel *titleLbl = nullptr;
    QLabel *statusLbl = nullptr;
    QPushButton *cancelBtn = nullptr;

    void setupUi(QWidget *row)
    {
        tasklistrow::setUpRow(row, QStringLiteral("APTMDialogListItemWidget"));
        frame = tasklistrow::addFrame(row);
        frame->setStyleSheet(
            QStringLiteral("#frame{background-color:#202226;border-bottom:1px solid #343740;}"));
        auto *layout = new QHBoxLayout(frame);
        layout->setObjectName(QStringLiteral("horizontalLayout"));
        // Left and right from the style.
        layout->setContentsMargins(-1, 0, -1, 0);
        titleLbl = tasklistrow::addLabel(frame, QStringLiteral("titleLbl"),
            QStringLiteral("#titleLbl{\nborder:none;\nfont-weight:400;\nfont-size:13;\n"
                           "line-height:16;\ncolor:#FFFFFF;\nwhite-space:nowrap;\n}"),
            QStringLiteral("name"));
        layout->addWidget(titleLbl, 0, Qt::AlignVCenter);
        // Takes up the spare width, keeping the status or the button at the right edge.
        layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        statusLbl = tasklistrow::addLabel(frame, QStringLiteral("statusLbl"),
            QString::fromLatin1(kDimStatusStyle),
            QCoreApplication::translate("APTMDialogListItemWidget", "进行中..."));
        layout->addWidget(statusLbl, 0, Qt::AlignVCenter);
        cancelBtn = new QPushButton(frame);
        cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
        cancelBtn->setStyleSheet(QStringLiteral(
            "#cancelBtn{\npadding:1px;\ncolor:#9087F6;\nborder:none;\nfont-weight:400;\n"
            "font-size:13;\nline-height:16;\n}\n\n#cancelBtn:pressed{\npadding:1px;\n"
            "color:rgba(144, 135, 246, 0.5);\nborder:none;\nfont-weight:400;\nfont-size:13;\n"
            "line-height:16;\n}"));
        cancelBtn->setText(QCoreApplication::translate("APTMDialogListItemWidget", "取消任务"));
        layout->addWidget(cancelBtn, 0, Qt::AlignVCenter);
    }
};

APTMDialogListItemWidget::APTMDialogListItemWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Form>())
{
    m_ui->setupUi(this);
    // Button and status text take turns in the same place; the row starts with the status.
    m_ui->cancelBtn->hide();
    // The operation is looked up at the click, not captured here, because setUpData binds it only
    // after construction.
    connect(m_ui->cancelBtn, &QPushButton::clicked, this,
        [this] { Q_EMIT cancelClicked(m_operation.data()); });
}

APTMDialogListItemWidget::~APTMDialogListItemWidget() = default;

void APTMDialogListItemWidget::setUpData(AiPluginTaskUIOperation *operation)
{
    if (!operation)
        return;
    // Call this once per row: each call adds connections and removes none.
    m_operation = operation;
    connect(operation, &AiPluginTaskUIOperation::titleChanged, this,
        &APTMDialogListItemWidget::makeDisplayContent);
    // A new status needs the full refresh too, as its text may be wider or narrower and so change
    // the room for the title.
    connect(operation, &AiPluginTaskUIOperation::statusChanged, this,
        &APTMDialogListItemWidget::makeDisplayContent);
    makeDisplayContent();
}

void APTMDialogListItemWidget::makeDisplayContent()
{
    if (!m_operation)
        return;
    const QString title = m_operation->title();
    const AiPluginTaskUI::OperationStatus status = m_operation->status();
    m_ui->titleLbl->setText(title);
    m_ui->titleLbl->adjustSize();
    // The text must be set and the label resized before the title is shortened, because the
    // label's width enters that calculation.
    m_ui->statusLbl->setText(AiPluginTaskUIHelper().getStatusDescription(status));
    m_ui->statusLbl->adjustSize();
    changeStyle(status == AiPluginTaskUI::Running);
    const QFontMetrics metrics(m_ui->titleLbl->font());
    // A status 60 pixels wide leaves 282-60 = 222 for the title, and a longer one ends in an
    // ellipsis. The cut starts from the operation's full title, not from the label, so a narrower
    // status later brings text back.
    m_ui->titleLbl->setText(
        metrics.elidedText(title, Qt::ElideRight, kTextWidth - m_ui->statusLbl->width()));
    // Keeps the full title readable when the label shows a shortened one.
    m_ui->titleLbl->setToolTip(title);
}

void APTMDialogListItemWidget::changeStyle(bool bright)
{
    // Replaces the label's whole sheet, which is why both constants repeat every declaration.
    m_ui->statusLbl->setStyleSheet(
        QString::fromLatin1(bright ? kBrightStatusStyle : kDimStatusStyle));
}

void APTMDialogListItemWidget::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // Relies on the order of the status enum: a status above Running gets no cancel button. A
    // value added to the enum must go on the proper side of Running.
    if (!m_operation || m_operation->status() > AiPluginTaskUI::Running)
        return;
    m_ui->cancelBtn->show();
    m_ui->statusLbl->hide();
}

void APTMDialogListItemWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // Done without looking at the status, so the row returns to its status text even if the task
    // ended while the mouse was over it.
    m_ui->cancelBtn->hide();
    m_ui->statusLbl->show();
}
