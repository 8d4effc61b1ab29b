#pragma once

#include <QString>

class QFrame;
class QLabel;
class QWidget;

// The pieces both rows of the task list are built from. GUI thread only.
namespace tasklistrow {

// Object name, title "Form", width fixed at 314.
void setUpRow(QWidget *row, const QString &objectName);
// The row's only child "frame" (styled panel, raised) in a vertical layout of spacing 0 and
// margins 0.
QFrame *addFrame(QWidget *row);
// A label of height 16 with its style and design-time text.
QLabel *addLabel(
    QWidget *parent, const QString &objectName, const QString &style, const QString &text);

} // namespace tasklistrow
