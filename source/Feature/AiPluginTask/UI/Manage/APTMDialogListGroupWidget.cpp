/*
 * Shows a task group as a header row, with its name at the left and its count at the right.
 * setUpData binds the row to a group and connects both count signals to makeDisplayContent, which
 * reads name and counts from the group each time. When the group is destroyed the row drops its
 * pointer and keeps the last text.
 */
#include "Feature/AiPluginTask/UI/Manage/APTMDialogListGroupWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "Feature/AiPluginTask/UI/AiPluginTaskUIGroup.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIHelper.h"
#include "Feature/AiPluginTask/UI/Manage/internal/TaskListRowForm.h"

// Plain pointers into the row's widget tree; the Qt parents own the widgets, so freeing the Form
// deletes none of them.
struct APTMDialogListGroupWidget::Form
{
    QFrame *frame = nullptr;
    QLabel *titleLbl = nullptr;
    QLabel *statusLbl = nullptr;

    void setupUi(QWidget *row)
    {
        tasklistrow::setUpRow(row, QStringLiteral("APTMDialogListGroupWidget"));
        row->resize(314, 32);
        frame = tasklistrow::addFrame(row);
        frame->setFixedHeight(32);
        // This selector matches the labels as well, since QLabel derives from QFrame. Their own
        // sheets therefore say border:none; without it each label would draw the bottom line too.
        frame->setStyleSheet(
            QStringLiteral("QFrame{background-color:#292C32;border-bottom:1px solid #343740;}"));
        auto *layout = new QHBoxLayout(frame);
        layout->setObjectName(QStringLiteral("horizontalLayout"));
        layout->setSpacing(0);
        layout->setContentsMargins(8, 0, 14, 0);
        // The texts given to both labels are placeholders that the first makeDisplayContent
        // replaces.
        titleLbl = tasklistrow::addLabel(frame, QStringLiteral("titleLbl"),
            QStringLiteral("#titleLbl{border:none;font-weight:400;font-size:13;line-height:16;"
                           "color:#FFFFFF;}"),
            QStringLiteral("音乐分离"));
        layout->addWidget(titleLbl, 0, Qt::AlignVCenter);
        // Takes up the spare width and so pushes the count to the right edge.
        layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        statusLbl = tasklistrow::addLabel(frame, QStringLiteral("statusLbl"),
            QStringLiteral("#statusLbl{border:none;font-weight:400;font-size:13;line-height:16;"
                           "color:#FFFFFF;}"),
            QStringLiteral("1/3"));
        layout->addWidget(statusLbl, 0, Qt::AlignVCenter);
    }
};

APTMDialogListGroupWidget::APTMDialogListGroupWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Form>())
{
    m_ui->setupUi(this);
}

APTMDialogListGroupWidget::~APTMDialogListGroupWidget() = default;

void APTMDialogListGroupWidget::setUpData(AiPluginTaskUIGroup *group)
{
    if (!group)
        return;
    // Call this once per row: each call adds connections and removes none. With this row as
    // receiver, they end by themselves if the row dies before the group.
    m_group = group;
    connect(group, &AiPluginTaskUIGroup::onGoingCountChanged, this,
        &APTMDialogListGroupWidget::makeDisplayContent);
    connect(group, &AiPluginTaskUIGroup::totalCountChanged, this,
        &APTMDialogListGroupWidget::makeDisplayContent);
    // The group outlives its rows only while it has tasks; its destruction must not leave a
    // dangling pointer here.
    connect(group, &QObject::destroyed, this, [this] { m_group = nullptr; });
    // The signals report later changes only, so the present state is filled in here.
    makeDisplayContent();
}

void APTMDialogListGroupWidget::makeDisplayContent()
{
    // Covers a call before setUpData as well as one after the group has gone.
    if (!m_group)
        return;
    const AiPluginTaskUIHelper helper;
    m_ui->titleLbl->setText(helper.getGroupName(m_group->groupType()));
    m_ui->titleLbl->adjustSize();
    // One running task of three reads "1/3".
    m_ui->statusLbl->setText(
        QStringLiteral("%1/%2").arg(m_group->onGoingCount()).arg(m_group->totalCount()));
    m_ui->statusLbl->adjustSize();
}
