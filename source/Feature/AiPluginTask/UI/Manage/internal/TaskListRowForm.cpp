/*
 * Creates the shared parts of a task list row, a sized root, one frame and labels, and leaves
 * their ownership to the Qt parent passed in.
 */
#include "Feature/AiPluginTask/UI/Manage/internal/TaskListRowForm.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace tasklistrow {

void setUpRow(QWidget *row, const QString &objectName)
{
    // A name set beforehand wins, so style rules must then use that one.
    if (row->objectName().isEmpty())
        row->setObjectName(objectName);
    row->setWindowTitle(QStringLiteral("Form"));
    row->setFixedWidth(314);
}

QFrame *addFrame(QWidget *row)
{
    // Installs itself as the row's layout, so call this once per row.
    auto *layout = new QVBoxLayout(row);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(row);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    layout->addWidget(frame);
    return frame;
}

QLabel *addLabel(
    QWidget *parent, const QString &objectName, const QString &style, const QString &text)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFixedHeight(16);
    label->setStyleSheet(style);
    label->setText(text);
    return label;
}

} // namespace tasklistrow
